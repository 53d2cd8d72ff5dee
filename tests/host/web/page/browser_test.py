#!/usr/bin/env python3
"""The web page in headless Chromium, held to the native headless run.

Each case loads the built page (build-web/site) from a server on the loopback in a fresh
Chromium, and compares what the page made with what `nightferry --headless` makes from the same
words: frames, state and sound at scripted instants; a session of real keys and mouse moves
recorded in the page and replayed natively; the picture's place; the sound's counters.

Usage: browser_test.py --site DIR --program NIGHTFERRY [unittest arguments]
Exits with 77 (skipped) when Chromium, its driver or Selenium is not installed, or the page
has not been built; ./test installs and builds them, so there they always run.
"""
import argparse
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
import headless_chromium  # noqa: E402

SkipExitCode = 77
Arguments = None

if headless_chromium.webdriver is not None:
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys


def PngParts(data):
    """A PNG's chunks by kind, its image data inflated (rows still filtered) under b"IDAT"."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    position, chunks, idat = 8, {}, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
    chunks[b"IDAT"] = zlib.decompress(idat)
    return chunks


def PngSize(data):
    """Width, height and colour type of a PNG."""
    return struct.unpack(">IIxB", PngParts(data)[b"IHDR"][:10])


def ReadPng(data):
    """Width, height, colour type, palette and the unfiltered rows of an 8-bit PNG."""
    chunks = PngParts(data)
    width, height, depth, colourType = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert depth == 8, "only 8-bit pixels"
    channels = {3: 1, 6: 4, 2: 3, 0: 1}[colourType]
    raw = chunks[b"IDAT"]
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            upLeft = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upLeft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upLeft)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else upLeft
                line[x] = (line[x] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, colourType, chunks.get(b"PLTE"), b"".join(rows)


def WavSamples(data):
    """The sample bytes of a PCM WAV, and its format chunk."""
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not a WAV"
    position, form, samples = 12, None, None
    while position + 8 <= len(data):
        kind, length = struct.unpack("<4sI", data[position:position + 8])
        if kind == b"fmt ":
            form = data[position + 8:position + 8 + length]
        elif kind == b"data":
            samples = data[position + 8:position + 8 + length]
        position += 8 + length + (length & 1)
    return form, samples


class PageTest(unittest.TestCase):
    Window = (960, 600)

    @classmethod
    def setUpClass(cls):
        cls.server = headless_chromium.Server({"/": Arguments.site, "/work/": Arguments.work})

    @classmethod
    def tearDownClass(cls):
        cls.server.Close()

    def setUp(self):
        self.chromium = headless_chromium.Browser(["--autoplay-policy=no-user-gesture-required"], self.Window)
        self.browser = self.chromium.driver
        self.folder = tempfile.mkdtemp(prefix="nightferry-page-")

    def tearDown(self):
        self.chromium.Close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def Open(self, query):
        self.browser.get(self.server.address + "/?" + query)

    def Page(self, expression):
        return self.browser.execute_script("return " + expression)

    def WaitFor(self, expression, seconds, what):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.Page(expression):
                return
            time.sleep(0.2)
        self.fail(f"{what} did not happen within {seconds} s; the console said:\n" + self.Console())

    def WaitForTheEnd(self, seconds=90):
        self.WaitFor("window.nightferry && window.nightferry.exitCode !== null", seconds, "the run's end")

    def Console(self):
        return "\n".join(entry["message"] for entry in self.browser.get_log("browser"))

    def PageFiles(self):
        """window.nightferry.files, each file's bytes."""
        encoded = self.browser.execute_script("""
            var out = {};
            for (var name in nightferry.files) {
              var bytes = nightferry.files[name], text = '';
              for (var i = 0; i < bytes.length; i += 32768)
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
              out[name] = btoa(text);
            }
            return out;""")
        return {name: base64.b64decode(value) for name, value in encoded.items()}

    def Native(self, words):
        """The native headless run with these words, in a folder of its own: its exit code and files."""
        folder = tempfile.mkdtemp(prefix="nightferry-native-", dir=self.folder)
        done = subprocess.run([Arguments.program, "--headless"] + words, cwd=folder, capture_output=True, timeout=120)
        files = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as file:
                files[name] = file.read()
        return done.returncode, files

    def AssertSamePicture(self, name, page, native):
        # The same rows filtered the same way are the same pixels; other filters may still be.
        if PngParts(page) == PngParts(native):
            return
        pagePicture, nativePicture = ReadPng(page), ReadPng(native)
        self.assertEqual(pagePicture[:4], nativePicture[:4], f"{name}: size, kind or palette")
        self.assertTrue(pagePicture[4] == nativePicture[4], f"{name}: the pixels differ")

    def AssertSameSound(self, name, page, native):
        pageForm, pageSamples = WavSamples(page)
        nativeForm, nativeSamples = WavSamples(native)
        self.assertEqual(pageForm, nativeForm, f"{name}: format")
        self.assertEqual(len(pageSamples), len(nativeSamples), f"{name}: length")
        self.assertTrue(pageSamples == nativeSamples, f"{name}: the samples differ")

    def test_FramesStateAndSoundEqualTheNativeRun(self):
        words = ["--time-of-day", "23:45:10.00", "--at", "2.5:shot=typing.png", "--at", "9:shot=scene.png",
                 "--at", "9:shot43=scene43.png", "--at", "9:state=scene.json", "--at", "mode:shot=mode{n}.png",
                 "--at", "20:key=space", "--at", "end:text=credits.txt", "--at", "end:state=end.json",
                 "--audio", "run.wav"]
        query = "autostart&" + "&".join(f"{words[i][2:]}={urllib.parse.quote(words[i + 1], safe=':={}.,')}"
                                        for i in range(0, len(words), 2))
        self.Open(query)
        # The picture while the scene runs: the largest 4:3 rectangle, centred, bars around it.
        self.WaitFor("window.nightferry && nightferry.refreshes > 700", 30, "the scene")
        place = self.Page("document.getElementById('picture').getBoundingClientRect().toJSON()")
        width, height = self.Page("[window.innerWidth, window.innerHeight]")
        self.assertAlmostEqual(place["width"] / place["height"], 4 / 3, delta=0.01)
        self.assertAlmostEqual(place["height"], height, delta=1)
        self.assertAlmostEqual(place["left"], (width - place["width"]) / 2, delta=1)
        self.assertAlmostEqual(place["top"], 0, delta=1)
        self.browser.save_screenshot(os.path.join(self.folder, "page.png"))
        with open(os.path.join(self.folder, "page.png"), "rb") as file:
            shot = ReadPng(file.read())
        self.CheckScreenshot(shot, place, width, height)
        # The sound plays through the scene, up to the key at 20 s, without a gap.
        underrunsBefore = self.Page("nightferry.underruns")
        self.WaitFor("nightferry.refreshes > 1350", 30, "the scene's 19th second")
        self.assertEqual(self.Page("nightferry.underruns"), underrunsBefore, "underruns in the scene")
        self.WaitForTheEnd()

        exitCode, native = self.Native(words)
        page = self.PageFiles()
        self.assertEqual(self.Page("nightferry.exitCode"), exitCode)
        self.assertEqual(sorted(page), sorted(native))
        state = json.loads(native["end.json"])
        self.assertEqual(self.Page("nightferry.refreshes"), state["refreshes"])
        for name in sorted(native):
            if name.endswith(".png"):
                self.AssertSamePicture(name, page[name], native[name])
            elif name.endswith(".json"):
                self.assertEqual(json.loads(page[name]), json.loads(native[name]), name)
            elif name.endswith(".wav"):
                self.AssertSameSound(name, page[name], native[name])
            else:
                self.assertEqual(page[name], native[name], name)
        # The sound played from the music's start to the end of the run.
        self.assertGreater(self.Page("nightferry.samplesPlayed"), 10 * 49716)

    def CheckScreenshot(self, shot, place, width, height):
        """The screenshot shows the picture in its place and black bars beside it."""
        shotWidth, shotHeight, colourType, _, pixels = shot
        channels = 4 if colourType == 6 else 3
        scale = shotWidth / width

        def Pixel(x, y):
            offset = (int(y * scale) * shotWidth + int(x * scale)) * channels
            return pixels[offset:offset + 3]

        for x in (place["left"] / 2, place["left"] + place["width"] + place["left"] / 2):
            for y in (height * 0.1, height * 0.5, height * 0.9):
                self.assertEqual(Pixel(x, y), b"\0\0\0", f"the bar at {x:.0f},{y:.0f}")
        inside = {Pixel(place["left"] + place["width"] * fx / 8, height * fy / 8) for fx in range(1, 8)
                  for fy in range(1, 8)}
        self.assertGreater(len(inside), 3, "the picture shows the scene's colours")

    def test_ASessionOfRealKeysAndMouseRecordedInThePageReplaysNatively(self):
        self.Open("autostart&record=session.txt&audio=live.wav&at=end:state=end.json&at=end:shot=end.png")
        self.WaitFor("window.nightferry && nightferry.refreshes > 750", 30, "the scene")
        picture = self.browser.find_element(By.ID, "picture")
        moves = ActionChains(self.browser).move_to_element(picture)
        for dx, dy in [(40, 10), (35, -20), (-60, 25), (12, 30), (-30, -45)]:
            moves = moves.move_by_offset(dx, dy).pause(0.15)
        moves.perform()
        # The page's own keys: fullscreen on and off, the numbered shots; none reaches the program.
        ActionChains(self.browser).send_keys(Keys.F11).perform()
        self.WaitFor("document.fullscreenElement !== null", 5, "fullscreen by F11")
        ActionChains(self.browser).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()
        self.WaitFor("document.fullscreenElement === null", 5, "the window again by Alt+Enter")
        ActionChains(self.browser).key_down(Keys.CONTROL).send_keys(Keys.F5).key_up(Keys.CONTROL).perform()
        ActionChains(self.browser).send_keys("x").pause(0.3).send_keys(Keys.SPACE).perform()
        self.WaitForTheEnd()
        page = self.PageFiles()
        record = page["session.txt"].decode()
        self.assertRegex(record, r"(?m)^start:time-of-day=\d\d:\d\d:\d\d\.\d\d$")
        self.assertRegex(record, r"(?m)^\d+\.\d{9}:mouse=-?\d+,-?\d+$")
        self.assertRegex(record, r"(?m)^\d+\.\d{9}:key=x\n(.*\n)*\d+\.\d{9}:key=space$")
        self.assertNotRegex(record, r"key=(f11|f5|ctrl-f5|alt-enter|enter)")
        self.assertEqual(PngSize(page["nightferry-0001.png"]), (320, 200, 3), "the shown frame, indexed")
        self.assertEqual(PngSize(page["nightferry-0001-1600x1200.png"]), (1600, 1200, 6), "and at 4:3")
        with open(os.path.join(self.folder, "session.txt"), "wb") as file:
            file.write(page["session.txt"])
        exitCode, native = self.Native(["--script", os.path.join(self.folder, "session.txt"), "--audio", "live.wav",
                                        "--at", "end:state=end.json", "--at", "end:shot=end.png"])
        self.assertEqual(self.Page("nightferry.exitCode"), exitCode)
        self.assertEqual(json.loads(page["end.json"]), json.loads(native["end.json"]))
        self.AssertSamePicture("end.png", page["end.png"], native["end.png"])
        self.AssertSameSound("live.wav", page["live.wav"], native["live.wav"])

    def test_AScriptFromTheSiteAndABadParameterAsTheCommandLineSaysIt(self):
        with open(os.path.join(Arguments.work, "keys.txt"), "w") as script:
            script.write("# a key while the banner is typed\n2:key=space\n")
        self.Open("autostart&time-of-day=01:02:03.04&script=/work/keys.txt&until=3&at=end:state=end.json")
        self.WaitForTheEnd()
        exitCode, native = self.Native(["--time-of-day", "01:02:03.04", "--script",
                                        os.path.join(Arguments.work, "keys.txt"), "--until", "3",
                                        "--at", "end:state=end.json"])
        self.assertEqual(self.Page("nightferry.exitCode"), exitCode)
        self.assertEqual(json.loads(self.PageFiles()["end.json"]), json.loads(native["end.json"]))

        for query, line in [("until=soon", "nightferry: bad option --until soon: expected a time in seconds"),
                            ("autostart&video=x.mp4", "nightferry: bad parameter video: the page takes"),
                            ("at=3:shot=no/such/folder/x.png", "nightferry: ")]:
            self.Open(query)
            self.WaitForTheEnd(20)
            self.assertEqual(self.Page("nightferry.exitCode"), 2, query)
            self.assertEqual(self.Page("nightferry.refreshes"), 0, query)
            shown = self.browser.find_element(By.ID, "prompt").text
            self.assertTrue(shown.startswith(line), f"{query}: the page says {shown!r}")
            self.assertIn(shown, self.Console(), query)


def main():
    global Arguments
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--program", required=True)
    Arguments, rest = parser.parse_known_args()
    missing = headless_chromium.Missing()
    if not os.path.exists(os.path.join(Arguments.site, "nightferry.wasm")):
        missing.append("the page (./test builds it into build-web/site)")
    if missing:
        print("skipped: no " + ", no ".join(missing))
        sys.exit(SkipExitCode)
    Arguments.work = tempfile.mkdtemp(prefix="nightferry-site-")
    try:
        result = unittest.main(argv=[sys.argv[0]] + rest, exit=False).result
    finally:
        shutil.rmtree(Arguments.work, ignore_errors=True)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()

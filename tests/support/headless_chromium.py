"""Debian's Chromium, headless, driven by Selenium, and a server on the loopback for the pages it
opens: what the web page's test and its benchmark share, so both start the browser alike."""
import functools
import http.server
import os
import posixpath
import shutil
import tempfile
import threading

Chromium = "/usr/bin/chromium"
ChromeDriver = "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
except ImportError:
    webdriver = None


def Missing():
    """What of Chromium, its driver and Selenium is not installed, in words."""
    return [what for what, there in [("Selenium (python3-selenium)", webdriver is not None),
                                     ("Chromium (chromium)", os.path.exists(Chromium)),
                                     ("ChromeDriver (chromium-driver)", os.path.exists(ChromeDriver))] if not there]


class Browser:
    """A fresh headless Chromium with a profile of its own, which goes with it."""

    def __init__(self, arguments=(), window=(960, 600)):
        self.profile = tempfile.mkdtemp(prefix="nightferry-chromium-")
        options = Options()
        options.binary_location = Chromium
        # Nothing of its own to fetch (updates, sync, suggestions), and no name but the loopback
        # resolves, so that a page that reaches elsewhere fails here instead of leaving the host.
        for argument in ["--headless=new", "--disable-gpu", "--mute-audio", f"--window-size={window[0]},{window[1]}",
                         f"--user-data-dir={self.profile}", "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--disable-quic",
                         "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", *arguments]:
            options.add_argument(argument)
        # Chromium's sandbox needs a user of its own; as root it cannot start with it.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.service = Service(ChromeDriver)
        self.driver = webdriver.Chrome(service=self.service, options=options)

    def Processes(self):
        """The browser's processes: every descendant of its driver."""
        parents = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as stat:
                        parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
                except OSError:
                    pass
        found, frontier = [], [self.service.process.pid]
        while frontier:
            parent = frontier.pop()
            children = [pid for pid, ppid in parents.items() if ppid == parent]
            found += children
            frontier += children
        return found

    def CpuSeconds(self):
        """CPU time spent so far by the browser's processes that are still there."""
        ticks = 0
        for pid in self.Processes():
            try:
                with open(f"/proc/{pid}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                ticks += sum(int(value) for value in fields[11:15])  # utime, stime, cutime, cstime
            except OSError:
                pass
        return ticks / os.sysconf("SC_CLK_TCK")

    def Close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


class Server:
    """Folders on the loopback, each under its own address prefix, on a free port, quietly."""

    def __init__(self, routes):
        ordered = sorted(routes.items(), key=lambda route: -len(route[0]))

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

            def log_message(self, format, *args):
                pass

            def translate_path(self, path):
                path = posixpath.normpath(path.split("?", 1)[0].split("#", 1)[0])
                for prefix, folder in ordered:
                    if path == prefix.rstrip("/") or path.startswith(prefix if prefix.endswith("/") else prefix + "/"):
                        rest = path[len(prefix):].lstrip("/")
                        return os.path.join(folder, *rest.split("/")) if rest else folder
                return "/nonexistent"

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory="/"))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}"

    def Close(self):
        self.server.shutdown()
        self.server.server_close()

// The page around the program (emscripten's --pre-js): the canvas, the start overlay,
// fullscreen, keys and the mouse, the sound's AudioWorklet, the files of a run, and
// window.nightferry, which tells scripts and tests how the run goes.

// Runs inside the AudioWorklet's own scope, so it sees nothing of the page: its source is handed
// over as text. The machine's sound on its way to the speakers, as the window's playback buffer
// does it: playing starts once a lead has gathered; silence that comes while nothing waits is
// not kept; when the machine falls behind, silence until a new lead has gathered (an underrun);
// when too much piles up, the oldest goes.
function nightferrySoundProcessor() {
  class NightFerrySound extends AudioWorkletProcessor {
    constructor(options) {
      super();
      this.lead = options.processorOptions.leadFrames;
      this.most = options.processorOptions.mostFrames;
      this.chunks = [];
      this.offset = 0;
      this.queued = 0;
      this.playing = false;
      this.ended = false;
      this.played = 0;
      this.underruns = 0;
      this.reportedUnderruns = 0;
      this.sinceReport = 0;
      this.port.onmessage = (event) => this.take(event.data);
    }

    take(chunk) {
      if (chunk.end) {
        this.ended = true;
        return;
      }
      if (!this.playing && this.queued === 0 && chunk.silent) return;
      this.chunks.push(chunk);
      this.queued += chunk.frames;
      while (this.queued > this.most) {
        this.queued -= this.chunks.shift().frames - this.offset;
        this.offset = 0;
      }
    }

    process(inputs, outputs) {
      const left = outputs[0][0];
      const right = outputs[0][1];
      let done = 0;
      if (!this.playing && this.queued >= this.lead) this.playing = true;
      if (this.playing) {
        while (done < left.length && this.queued > 0) {
          const chunk = this.chunks[0];
          const count = Math.min(left.length - done, chunk.frames - this.offset);
          const rightStart = chunk.frames + this.offset;
          left.set(chunk.samples.subarray(this.offset, this.offset + count), done);
          right.set(chunk.samples.subarray(rightStart, rightStart + count), done);
          done += count;
          this.offset += count;
          this.queued -= count;
          if (this.offset === chunk.frames) {
            this.chunks.shift();
            this.offset = 0;
          }
        }
        this.played += done;
        if (done < left.length) {
          this.playing = false;
          if (!this.ended) this.underruns++;
        }
      }
      left.fill(0, done);
      right.fill(0, done);
      // Each report wakes the page: a few a second, and at once when the sound broke off.
      this.sinceReport += left.length;
      if (this.sinceReport >= 12288 || this.underruns !== this.reportedUnderruns) {
        this.sinceReport = 0;
        this.reportedUnderruns = this.underruns;
        this.port.postMessage({ played: this.played, underruns: this.underruns });
      }
      return true;
    }
  }
  registerProcessor('nightferry-sound', NightFerrySound);
}

var nightferry = (window.nightferry = { files: {}, exitCode: null, samplesPlayed: 0, underruns: 0 });

Module.noInitialRun = true;

Module.page = (function () {
  var RunFolder = '/run';
  var ScriptFolder = '/scripts';
  var ChipRate = 49716;
  // The device's buffers as long as the window's: the browser's audio service and the page's
  // device thread wake half as often as for the 10 ms of 'interactive', some 3 points of a core
  // less, for about 30 ms more between the machine and the speakers.
  var DeviceFrames = 1024;
  // As the window's: one of the device's buffers and the bursts (the sound of a display frame
  // comes in one block, some 830 frames), and at most so much more before the oldest goes.
  var LeadFrames = DeviceFrames + 1536;
  var MostFrames = LeadFrames + 4096;
  // A display frame and a little more.
  var FrameSlackMs = 20;

  var parameters = new URLSearchParams(location.search);
  var autostart = parameters.has('autostart');
  var ready = false;
  var running = false;
  var started = false;
  var startWaiting = null;
  var pendingWake = null;
  var wakeQueued = false;
  var sleepTimer = 0;
  var wakeAt = 0;  // when the machine's sleep ends, on performance.now()'s clock
  var sound = null;
  var soundNode = null;
  var soundWaiting = [];
  var lineTimer = 0;
  var downloadUrls = [];

  var picture = document.getElementById('picture');
  var paintPicture = nightferryPainter(picture);
  var overlay = document.getElementById('overlay');
  var prompt = document.getElementById('prompt');
  var line = document.getElementById('line');
  var downloads = document.getElementById('files');

  // One line the program says on standard error: in the console, and on the page for a while.
  function say(text) {
    line.textContent = text;
    line.hidden = false;
    clearTimeout(lineTimer);
    if (running) lineTimer = setTimeout(function () { line.hidden = true; }, 6000);
  }
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    console.error(text);
    say(text);
  };

  function startSound() {
    if (!window.AudioContext || !window.AudioWorkletNode) {
      console.warn('nightferry: this browser has no AudioWorklet; the intro runs silent');
      return;
    }
    try {
      sound = new AudioContext({ sampleRate: ChipRate, latencyHint: DeviceFrames / ChipRate });
    } catch (error) {
      console.warn('nightferry: no sound (' + error.message + '); the intro runs silent');
      return;
    }
    var source = '(' + nightferrySoundProcessor.toString() + ')();';
    var url = URL.createObjectURL(new Blob([source], { type: 'application/javascript' }));
    sound.audioWorklet.addModule(url).then(function () {
      soundNode = new AudioWorkletNode(sound, 'nightferry-sound', {
        numberOfInputs: 0,
        outputChannelCount: [2],
        processorOptions: { leadFrames: LeadFrames, mostFrames: MostFrames },
      });
      soundNode.port.onmessage = function (event) {
        nightferry.samplesPlayed = event.data.played;
        nightferry.underruns = event.data.underruns;
      };
      soundNode.connect(sound.destination);
      soundWaiting.forEach(postSound);
      soundWaiting = [];
    }, function (error) {
      console.warn('nightferry: the sound could not start (' + error.message + '); the intro runs silent');
      sound = null;
    });
    // Without a gesture the browser may hold the sound back until there is one.
    if (sound.state === 'suspended') {
      var resume = function () { sound.resume(); };
      document.addEventListener('pointerdown', resume, { once: true });
      document.addEventListener('keydown', resume, { once: true });
    }
  }

  function postSound(chunk) {
    soundNode.port.postMessage(chunk, chunk.end ? [] : [chunk.samples.buffer]);
  }

  function start() {
    var wakeUp = startWaiting;
    startWaiting = null;
    overlay.hidden = true;
    running = true;
    started = true;
    startSound();
    wakeUp();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  function keyState(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState('CapsLock') ? 8 : 0) | (event.getModifierState('NumLock') ? 16 : 0) |
      (event.repeat ? 32 : 0);
  }

  document.addEventListener('keydown', function (event) {
    if (!ready) return;
    if (startWaiting) {
      event.preventDefault();
      start();
      return;
    }
    // 0: not the page's, 1: taken, 2: fullscreen (which a page must ask for itself). Called
    // directly: ccall, while the program sleeps, would answer with a promise of the run's end.
    var stack = stackSave();
    var use = Module._nightferry_key(allocateUTF8OnStack(event.code), keyState(event));
    stackRestore(stack);
    if (use === 0) return;
    event.preventDefault();
    if (use === 2 && !event.repeat) toggleFullscreen();
  });

  overlay.addEventListener('click', function () {
    if (startWaiting) start();
  });
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  document.addEventListener('mousemove', function (event) {
    if (!running || (event.target !== picture && document.pointerLockElement !== picture)) return;
    Module._nightferry_motion(Math.round(event.movementX), Math.round(event.movementY), picture.clientWidth,
      picture.clientHeight);
  });
  picture.addEventListener('click', function () {
    if (running && document.pointerLockElement !== picture && picture.requestPointerLock) {
      try {
        var asked = picture.requestPointerLock();
        if (asked && asked.catch) asked.catch(function () {});
      } catch (error) {
        // Where the browser does not allow it, the pointer moves the mouse over the picture only.
      }
    }
  });

  function paint() {
    if (pendingWake && !wakeQueued && performance.now() >= wakeAt) Module.page.endSleep();
    if (ready) {
      var ratio = window.devicePixelRatio || 1;
      Module._nightferry_paint(Math.round(window.innerWidth * ratio), Math.round(window.innerHeight * ratio));
    }
    requestAnimationFrame(paint);
  }
  requestAnimationFrame(paint);

  function fileLink(name, bytes) {
    var url = URL.createObjectURL(new Blob([bytes]));
    downloadUrls.push(url);
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = name;
    return link;
  }

  // The address's parameters as NAME=VALUE words for the program; a script named by its address
  // is fetched first and handed over as a file.
  async function wordsForProgram() {
    var words = [];
    var entries = Array.from(parameters.entries());
    for (var i = 0; i < entries.length; i++) {
      var name = entries[i][0];
      var value = entries[i][1];
      if (name === 'script' && value) {
        var file = ScriptFolder + '/' + (value.split('/').pop() || 'script');
        try {
          var response = await fetch(value);
          if (!response.ok) throw new Error('HTTP ' + response.status);
          FS.writeFile(file, new Uint8Array(await response.arrayBuffer()));
        } catch (error) {
          console.error('nightferry: cannot fetch the script ' + value + ': ' + error.message);
        }
        value = file;
      }
      words.push(name + '=' + value);
    }
    return words;
  }

  Module.onRuntimeInitialized = function () {
    FS.mkdir(RunFolder);
    FS.mkdir(ScriptFolder);
    FS.chdir(RunFolder);
    Object.defineProperty(nightferry, 'refreshes', {
      enumerable: true,
      get: function () { return Module._nightferry_refreshes(); },
    });
    ready = true;
    wordsForProgram().then(function (words) { Module.callMain(words); });
  };

  return {
    // A shown page wakes the machine at the first display frame that reaches the sleep's end, right
    // before painting it: the refreshes it runs then would show no sooner, and the page is not
    // woken once more for each. Should frames stop coming (a page out of sight, such as an
    // <iframe> scrolled away), a timer wakes it a little later; in a hidden page, at the end.
    sleep: function (milliseconds, wakeUp) {
      pendingWake = wakeUp;
      wakeAt = performance.now() + milliseconds;
      // Timers count whole milliseconds: one that ends short of the wake-up time would only
      // be followed by another sleep for the rest.
      sleepTimer = setTimeout(this.endSleep, Math.ceil(milliseconds) + (document.hidden ? 0 : FrameSlackMs));
    },
    endSleep: function () {
      wakeQueued = false;
      var wakeUp = pendingWake;
      if (!wakeUp) return;
      pendingWake = null;
      clearTimeout(sleepTimer);
      wakeUp();
    },
    // Called from inside the program's code: the sleep ends once the browser is back in its loop.
    wake: function () {
      if (!pendingWake || wakeQueued) return;
      wakeQueued = true;
      queueMicrotask(this.endSleep);
    },
    waitForStart: function (wakeUp) {
      startWaiting = wakeUp;
      if (autostart) {
        start();
      } else {
        prompt.textContent = 'Click or press a key to start';
      }
    },
    show: function (pixels, width, height, x, y, pictureWidth, pictureHeight, factorAcross, factorDown) {
      paintPicture(new ImageData(pixels, width, height), x, y, pictureWidth, pictureHeight, factorAcross, factorDown);
      picture.hidden = false;
    },
    // `left` and `right` look into the program's memory, which it reuses: they are copied, the
    // left channel, then the right, into one buffer (each buffer handed over costs the message more).
    play: function (left, right, silent) {
      if (!sound) return;
      var chunk = { samples: new Float32Array(left.length * 2), frames: left.length, silent: silent };
      chunk.samples.set(left);
      chunk.samples.set(right, left.length);
      if (soundNode) {
        postSound(chunk);
      } else {
        soundWaiting.push(chunk);
      }
    },
    publishFiles: function () {
      var files = {};
      downloadUrls.forEach(URL.revokeObjectURL);
      downloadUrls = [];
      downloads.textContent = '';
      FS.readdir(RunFolder).forEach(function (name) {
        var path = RunFolder + '/' + name;
        // Hidden names are captures still being written.
        if (name[0] === '.' || !FS.isFile(FS.stat(path).mode)) return;
        files[name] = FS.readFile(path);
        downloads.appendChild(fileLink(name, files[name]));
      });
      nightferry.files = files;
    },
    end: function (exitCode) {
      nightferry.exitCode = exitCode;
      running = false;
      if (soundNode) postSound({ end: true });
      if (document.pointerLockElement) document.exitPointerLock();
      if (!started) {
        // Nothing ran: the line that says why stays in the overlay's place.
        prompt.textContent = line.textContent;
        line.hidden = true;
      } else {
        say('The intro ended with exit code ' + exitCode + '.');
      }
    },
  };
})();

// The browser's side of Browser.h: each call is handed to the page (page.js), which keeps the
// state; the two that put the program aside are Asyncify's.
mergeInto(LibraryManager.library, {
  nightferry_sleep__deps: ['$Asyncify'],
  nightferry_sleep: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.sleep(milliseconds, wakeUp);
    });
  },
  nightferry_wake: function () {
    Module.page.wake();
  },
  nightferry_wait_for_start__deps: ['$Asyncify'],
  nightferry_wait_for_start: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.waitForStart(wakeUp);
    });
  },
  nightferry_show: function (rgba, width, height, x, y, pictureWidth, pictureHeight, factorAcross, factorDown) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.page.show(pixels, width, height, x, y, pictureWidth, pictureHeight, factorAcross, factorDown);
  },
  nightferry_play: function (left, right, frames, silent) {
    var leftFrom = left >> 2, rightFrom = right >> 2;
    Module.page.play(HEAPF32.subarray(leftFrom, leftFrom + frames), HEAPF32.subarray(rightFrom, rightFrom + frames),
                     silent !== 0);
  },
  nightferry_publish_files: function () {
    Module.page.publishFiles();
  },
  nightferry_end: function (exitCode) {
    Module.page.end(exitCode);
  },
});

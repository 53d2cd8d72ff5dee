// The picture's painter, which the page (an emscripten --pre-js before page.js) and the page
// benchmark's paint-only page share: a frame of RGBA pixels enlarged by whole factors, then
// filtered down into a canvas of the picture's own device pixels, placed in the page. The
// filtering is done here because a canvas the compositor has to scale costs the browser twice
// as much, every frame.
function nightferryPainter(picture) {
  var pictureContext = picture.getContext('2d', { alpha: false });
  var screen = document.createElement('canvas');
  var screenContext = screen.getContext('2d', { alpha: false });
  var enlarged = document.createElement('canvas');
  var enlargedContext = enlarged.getContext('2d', { alpha: false });

  // `x`, `y` and the picture's size are in device pixels.
  return function (image, x, y, pictureWidth, pictureHeight, factorAcross, factorDown) {
    if (screen.width !== image.width || screen.height !== image.height) {
      screen.width = image.width;
      screen.height = image.height;
    }
    screenContext.putImageData(image, 0, 0);
    if (enlarged.width !== image.width * factorAcross || enlarged.height !== image.height * factorDown) {
      enlarged.width = image.width * factorAcross;
      enlarged.height = image.height * factorDown;
    }
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(screen, 0, 0, enlarged.width, enlarged.height);
    if (picture.width !== pictureWidth || picture.height !== pictureHeight) {
      picture.width = pictureWidth;
      picture.height = pictureHeight;
    }
    pictureContext.imageSmoothingEnabled = true;
    pictureContext.imageSmoothingQuality = 'low';
    pictureContext.drawImage(enlarged, 0, 0, pictureWidth, pictureHeight);
    var ratio = window.devicePixelRatio || 1;
    picture.style.left = x / ratio + 'px';
    picture.style.top = y / ratio + 'px';
    picture.style.width = pictureWidth / ratio + 'px';
    picture.style.height = pictureHeight / ratio + 'px';
  };
}

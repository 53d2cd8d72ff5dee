/*
 * Renders a frame to RGBA only when a change was flagged, and hands the kept pixels to the browser
 * again when just the viewport differs.
 */
#include "PagePicture.h"

#include "Browser.h"
#include "host/picture/Renderer.h"

namespace host {

namespace {
// The longest side a canvas may have in the browsers we know of.
constexpr int MaxCanvasSide = 8192;
}  // namespace

void PagePicture::Show(const pc::Frame& displayed, Size viewport) {
  bool fresh = changed;
  if (fresh) {
    changed = false;
    shown = displayed;
    shownOnce = true;
    RenderFrame(shown, screen);
  }
  // A resize before the first frame draws nothing; that frame later brings its own viewport.
  if (shownOnce && (fresh || viewport != shownViewport)) {
    shownViewport = viewport;
    Draw();
  }
}

void PagePicture::Draw() {
  Rect picture = PictureRect(shownViewport);
  Size factors = PrescaleFactors({screen.width, screen.height}, {picture.width, picture.height}, MaxCanvasSide);
  nightferry_show(screen.rgba.data(), screen.width, screen.height, picture.x, picture.y, picture.width, picture.height,
                  factors.width, factors.height);
}

}  // namespace host

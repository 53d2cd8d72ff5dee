#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// A virtual X server of its own for a test, 1280 x 1024, on a free display that it picks
// itself; DISPLAY names it while it lives. Throws std::runtime_error when it cannot start.
class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

 private:
  pid_t pid = -1;
};

// The standard output of an xdotool command, on the display that DISPLAY names.
std::string XdoTool(const std::vector<std::string>& arguments);
// The xdotool id of the first window whose title holds `title`, once there is one; throws when
// none appears within a minute.
std::string WaitForWindowTitled(const std::string& title);
// A window's title, by its xdotool id.
std::string WindowTitle(const std::string& window);

// Resizes the top-level window with that title as a window manager would; false when there
// is no such window. Xlib is loaded at run time, so that the tests need no X headers.
bool ResizeWindowTitled(const std::string& title, int width, int height);

}  // namespace testing_support

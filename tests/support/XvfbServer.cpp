/*
 * Runs a private X display for a test and drives the windows on it. The constructor forks Xvfb,
 * learns its display number through a pipe and puts it in DISPLAY, where the xdotool helpers and
 * the Xlib code find it; the destructor unsets the variable and ends the server. DISPLAY belongs
 * to the whole process, so two servers alive at once would overwrite each other's value.
 */
#include "support/XvfbServer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/ChildProcess.h"

namespace testing_support {

namespace {
// Limits the wait for each byte of the display number, not the start as a whole.
constexpr int StartTimeoutMs = 20'000;
}

XvfbServer::XvfbServer() {
  // Made without O_CLOEXEC, since the write end has to stay open across the exec for Xvfb to write
  // to it.
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("no pipe for Xvfb");
  pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork for Xvfb");
  if (pid == 0) {
    close(channel[0]);
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    std::string fd = std::to_string(channel[1]);
    // -noreset: a server that resets when its last client leaves turns the next one away.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this copy closed, a child that exits early ends the stream, and the loop below stops at
  // once instead of waiting for the timeout.
  close(channel[1]);
  // Xvfb writes the number of the display it took once it accepts clients.
  std::string number;
  pollfd ready{channel[0], POLLIN, 0};
  while (poll(&ready, 1, StartTimeoutMs) == 1) {
    char c = 0;
    // The number ends at the newline: "99\n" leaves "99", and DISPLAY becomes ":99".
    if (read(channel[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(channel[0]);
  if (number.empty()) {
    // The destructor does not run for a constructor that throws, so the child is killed and reaped
    // here.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

XvfbServer::~XvfbServer() {
  unsetenv("DISPLAY");
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

bool ResizeWindowTitled(const std::string& title, int width, int height) {
  using Display = void;
  using Window = unsigned long;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (xlib == nullptr) return false;
  auto symbol = [xlib](const char* name) { return dlsym(xlib, name); };
  auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(symbol("XOpenDisplay"));
  auto rootWindow = reinterpret_cast<Window (*)(Display*)>(symbol("XDefaultRootWindow"));
  auto queryTree =
      reinterpret_cast<int (*)(Display*, Window, Window*, Window*, Window**, unsigned*)>(symbol("XQueryTree"));
  auto fetchName = reinterpret_cast<int (*)(Display*, Window, char**)>(symbol("XFetchName"));
  auto resizeWindow = reinterpret_cast<int (*)(Display*, Window, unsigned, unsigned)>(symbol("XResizeWindow"));
  auto sync = reinterpret_cast<int (*)(Display*, int)>(symbol("XSync"));
  auto release = reinterpret_cast<int (*)(void*)>(symbol("XFree"));
  auto closeDisplay = reinterpret_cast<int (*)(Display*)>(symbol("XCloseDisplay"));
  bool resized = false;
  if (Display* display = openDisplay(nullptr)) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Lists only the direct children of the root window. The title must match in full, unlike in
    // the xdotool search, which accepts a part of it.
    if (queryTree(display, rootWindow(display), &root, &parent, &children, &count) != 0) {
      for (unsigned i = 0; i < count && !resized; ++i) {
        char* name = nullptr;
        if (fetchName(display, children[i], &name) != 0 && name != nullptr) {
          if (title == name) {
            resizeWindow(display, children[i], static_cast<unsigned>(width), static_cast<unsigned>(height));
            resized = true;
          }
          // Xlib allocated the name, as it did the list of children, so both go back through
          // XFree.
          release(name);
        }
      }
      if (children != nullptr) release(children);
    }
    // Xlib buffers its requests; this waits until the server has handled the resize.
    sync(display, 0);
    closeDisplay(display);
  }
  dlclose(xlib);
  return resized;
}

std::string XdoTool(const std::vector<std::string>& arguments) { return RunTool("xdotool", arguments).out; }

std::string WaitForWindowTitled(const std::string& title) {
  // xdotool's own wait has no end: a program that never opens its window would hold the test.
  std::string windows = RunTool("timeout", {"60", "xdotool", "search", "--sync", "--name", title}).out;
  // After 60 s `timeout` ends the search, which leaves no output.
  if (windows.empty()) throw std::runtime_error("no window titled \"" + title + "\" appeared within 60 s");
  return windows.substr(0, windows.find('\n'));
}

std::string WindowTitle(const std::string& window) {
  std::string title = XdoTool({"getwindowname", window});
  // Drops the newline that xdotool prints; without one, find returns npos and the text stays
  // whole.
  return title.substr(0, title.find('\n'));
}

}  // namespace testing_support

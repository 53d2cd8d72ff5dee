#pragma once
#include <string>

namespace host {

// What the video's libraries say goes into the capture's one line, never onto standard error
// as lines of their own. FFmpeg's log is taken through its callback. x264 prints some errors
// itself, those it meets outside its encoder's log (a failed allocation, in its open or when it
// makes a frame), so its calls run with standard error caught.

// From now on FFmpeg's log is kept, not printed.
void TakeLibraryLog();
// The last error the libraries said since the last call, e.g. "x264: malloc of size 10903488
// failed"; empty when they said none.
std::string TakeLibraryError();

// Standard error caught while any of these lives, in any thread. The lines x264 printed are
// kept for TakeLibraryError; any other line goes on to standard error when the last one ends.
class StandardErrorCaught {
 public:
  StandardErrorCaught();
  ~StandardErrorCaught();
  StandardErrorCaught(const StandardErrorCaught&) = delete;
  StandardErrorCaught& operator=(const StandardErrorCaught&) = delete;
};

// A library call's result, the call made with standard error caught.
template <typename Call>
auto WithStandardErrorCaught(Call call) {
  StandardErrorCaught caught;
  return call();
}

}  // namespace host

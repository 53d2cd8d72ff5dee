// The video's libraries never speak on standard error themselves: what they say goes into the
// program's one line about the capture.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <sstream>

#include "support/ChildProcess.h"
#include "support/Files.h"

namespace {

// Under ever larger limits of address space, the video fails wherever its encoders run out:
// in the open or at a frame, in FFmpeg or inside x264, which prints its own errors. Every line
// is the program's, and x264's words reach it.
TEST(LibraryLines, UnderAnAddressSpaceLimitEveryLineIsTheProgramsOwn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run within a limit of address space";
#endif
  testing_support::TempFolder folder;
  int x264Said = 0;
  for (rlim_t megabytes = 200; megabytes <= 460; megabytes += 20) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    testing_support::ToolRun ran =
        testing_support::RunTool(testing_support::ProgramPath(), {"--headless", "--until", "0.5", "--video", "run.mp4"},
                                 {.folder = folder.Path(), .prepare = [megabytes] {
                                    rlimit limit{megabytes << 20, megabytes << 20};
                                    return setrlimit(RLIMIT_AS, &limit) == 0;
                                  }});
    std::istringstream lines(ran.errors);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(line.rfind("nightferry: ", 0), 0u) << line;
      if (line.find("cannot write run.mp4: ") != std::string::npos && line.find("(x264: ") != std::string::npos) {
        ++x264Said;
      }
    }
  }
  EXPECT_GT(x264Said, 0) << "no limit made x264 fail: the range of limits needs to move";
}

}  // namespace

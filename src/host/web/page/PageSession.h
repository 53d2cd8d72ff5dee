#pragma once
#include <cstdint>

#include "PagePicture.h"
#include "PageRun.h"

namespace host {

// What the page's events reach between the program's sleeps: the canvas, and the run while the
// program runs.
struct PageSession {
  PagePicture picture;
  PageRun* run = nullptr;                // none before the start and after the end
  std::uint64_t refreshesOfLastRun = 0;  // once the run is over
};

PageSession& ThePageSession();

}  // namespace host

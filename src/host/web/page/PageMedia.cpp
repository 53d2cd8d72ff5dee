// The page carries no video encoders (FFmpeg's are not built for it), and its parameters ask for
// no video; a video asked for all the same is refused with one line, as a missing module is.
#include <stdexcept>

#include "host/capture/MediaWriter.h"

namespace host {

std::unique_ptr<MediaWriter> OpenMediaWriter(const std::string&, const std::string&, bool) {
  throw std::runtime_error("the page writes no video");
}

}  // namespace host

#pragma once
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "OplLog.h"
#include "pc/Opl2Chip.h"

namespace host {

// The register log of a run, in one file or several (each in the format its name asks for):
// from construction on the chip logs its writes; Finish writes the files, each of which takes
// its name only then (AtomicFile.h). A capture not finished leaves nothing behind. The
// constructor throws std::runtime_error with a one-line reason.
class OplCapture {
 public:
  OplCapture(const std::vector<std::filesystem::path>& paths, pc::Opl2Chip& loggedChip);
  ~OplCapture();
  OplCapture(const OplCapture&) = delete;
  OplCapture& operator=(const OplCapture&) = delete;

  // Everything the chip was written before `endSample`. Returns the one-line reason of each file
  // that could not be written; the others are written all the same.
  std::vector<std::string> Finish(std::int64_t endSample);
  // Everything it was written so far, the writes of the last sample rendered included.
  std::vector<std::string> Finish();

 private:
  struct LogFile {
    explicit LogFile(const std::filesystem::path& path);
    OplLogFormat format;
    AtomicFile file;
  };
  std::list<LogFile> files;
  pc::Opl2Chip& chip;
};

}  // namespace host

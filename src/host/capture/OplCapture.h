#pragma once
#include <cstdint>
#include <filesystem>

#include "AtomicFile.h"
#include "OplLog.h"
#include "pc/Opl2Chip.h"

namespace host {

// The register log of a run: from construction on the chip logs its writes; Finish writes the
// file, which takes its name only then (AtomicFile.h). A capture not finished leaves nothing
// behind. Both throw std::runtime_error with a one-line reason.
class OplCapture {
 public:
  OplCapture(const std::filesystem::path& path, pc::Opl2Chip& loggedChip);
  ~OplCapture();
  OplCapture(const OplCapture&) = delete;
  OplCapture& operator=(const OplCapture&) = delete;

  // Everything the chip was written before `endSample`.
  void Finish(std::int64_t endSample);
  // Everything it was written so far, the writes of the last sample rendered included.
  void Finish();

 private:
  OplLogFormat format;
  AtomicFile file;
  pc::Opl2Chip& chip;
};

}  // namespace host

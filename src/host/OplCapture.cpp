#include <unistd.h>

#include <stdexcept>
#include <string>

#include "OplLog.h"

namespace host {

OplCapture::OplCapture(const std::filesystem::path& path, pc::Opl2Chip& chip) : path(path), chip(chip) {
  std::optional<OplLogFormat> wanted = OplLogFormatFor(path);
  if (!wanted) throw std::runtime_error("an OPL log is FILE.vgm or FILE.dro, not " + path.string());
  format = *wanted;
  // Made at once, so that a capture that cannot be written stops the run before it starts.
  partPath = path;
  partPath += ".part-" + std::to_string(::getpid());
  part = std::fopen(partPath.c_str(), "wb");
  if (part == nullptr) throw std::runtime_error("cannot write " + path.string());
  chip.EnableLog(true);
}

OplCapture::~OplCapture() {
  chip.EnableLog(false);
  if (part == nullptr) return;
  std::fclose(part);
  std::error_code ignored;
  std::filesystem::remove(partPath, ignored);
}

void OplCapture::Finish(std::int64_t endSample) {
  chip.EnableLog(false);
  std::vector<pc::OplWrite> writes = WritesOf(chip.TakeLog(), endSample);
  std::vector<std::uint8_t> bytes =
      format == OplLogFormat::Vgm ? EncodeVgm(writes, endSample, SongTitle) : EncodeDro(writes, endSample);
  bool failed = std::fwrite(bytes.data(), 1, bytes.size(), part) != bytes.size();
  failed |= std::fclose(part) != 0;
  part = nullptr;
  std::error_code renamed;
  if (!failed) std::filesystem::rename(partPath, path, renamed);
  if (failed || renamed) {
    std::filesystem::remove(partPath, renamed);
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace host

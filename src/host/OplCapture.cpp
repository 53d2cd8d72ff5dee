/*
 * Logs the writes to an OPL chip and saves them as VGM or DRO. Logging lasts from construction to
 * Finish, which encodes the log in memory, writes it to the part file and calls Complete only if
 * that succeeded.
 */
#include <stdexcept>

#include "OplLog.h"

namespace host {

namespace {
OplLogFormat FormatFor(const std::filesystem::path& path) {
  std::optional<OplLogFormat> format = OplLogFormatFor(path);
  if (!format) throw std::runtime_error("an OPL log is FILE.vgm or FILE.dro, not " + path.string());
  return *format;
}
}  // namespace

OplCapture::OplCapture(const std::filesystem::path& path, pc::Opl2Chip& chip)
    : path(path), file(path), format(FormatFor(path)), chip(chip) {
  // Made at once, so that a capture that cannot be written stops the run before it starts.
  part = std::fopen(file.Part().c_str(), "wb");
  if (part == nullptr) throw std::runtime_error("cannot write " + path.string());
  chip.EnableLog(true);
}

OplCapture::~OplCapture() {
  chip.EnableLog(false);
  if (part != nullptr) std::fclose(part);
}

void OplCapture::Finish(std::int64_t endSample) {
  chip.EnableLog(false);
  std::vector<pc::OplWrite> writes = WritesOf(chip.TakeLog(), endSample);
  std::vector<std::uint8_t> bytes =
      format == OplLogFormat::Vgm ? EncodeVgm(writes, endSample, SongTitle) : EncodeDro(writes, endSample);
  bool failed = std::fwrite(bytes.data(), 1, bytes.size(), part) != bytes.size();
  // The file is closed even after a short write, and the result counts because buffered bytes may
  // fail only now.
  failed |= std::fclose(part) != 0;
  // Cleared before the throw, so that the destructor does not close it again.
  part = nullptr;
  if (failed) throw std::runtime_error("cannot write " + path.string());
  file.Complete();
}

}  // namespace host

#include <stdexcept>

#include "OplCapture.h"

namespace host {

namespace {
OplLogFormat FormatFor(const std::filesystem::path& path) {
  std::optional<OplLogFormat> format = OplLogFormatFor(path);
  if (!format) throw std::runtime_error("an OPL log is FILE.vgm or FILE.dro, not " + path.string());
  return *format;
}
}  // namespace

OplCapture::OplCapture(const std::filesystem::path& path, pc::Opl2Chip& loggedChip)
    : format(FormatFor(path)), file(path), chip(loggedChip) {
  chip.EnableLog(true);
}

OplCapture::~OplCapture() { chip.EnableLog(false); }

// The last writes fall on the last sample rendered; one more sample holds them.
void OplCapture::Finish() { Finish(chip.SamplesRendered() + 1); }

void OplCapture::Finish(std::int64_t endSample) {
  chip.EnableLog(false);
  std::vector<pc::OplWrite> writes = WritesOf(chip.TakeLog(), endSample);
  file.Write(format == OplLogFormat::Vgm ? EncodeVgm(writes, endSample, SongTitle) : EncodeDro(writes, endSample));
  file.Commit();
}

}  // namespace host

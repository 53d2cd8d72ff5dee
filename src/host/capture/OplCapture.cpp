/*
 * Writes one chip's register log to one or more files: construction prepares them and starts the
 * logging; Finish stops it, takes the log once and encodes it for each file.
 */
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

// The format is initialised first, so a name of neither kind throws before its file is made.
OplCapture::LogFile::LogFile(const std::filesystem::path& path) : format(FormatFor(path)), file(path) {}

OplCapture::OplCapture(const std::vector<std::filesystem::path>& paths, pc::Opl2Chip& loggedChip) : chip(loggedChip) {
  for (const std::filesystem::path& path : paths) files.emplace_back(path);
  // Last, since a constructor that throws runs no destructor to turn the log off again.
  chip.EnableLog(true);
}

OplCapture::~OplCapture() { chip.EnableLog(false); }

// The last writes fall on the last sample rendered; one more sample holds them.
std::vector<std::string> OplCapture::Finish() { return Finish(chip.SamplesRendered() + 1); }

std::vector<std::string> OplCapture::Finish(std::int64_t endSample) {
  chip.EnableLog(false);
  std::vector<pc::OplWrite> writes = WritesOf(chip.TakeLog(), endSample);
  std::vector<std::string> failures;
  for (LogFile& log : files) {
    // The try covers Commit too, so a file that fails to take its name is also reported.
    try {
      log.file.Write(log.format == OplLogFormat::Vgm ? EncodeVgm(writes, endSample, SongTitle)
                                                     : EncodeDro(writes, endSample));
      log.file.Commit();
    } catch (const std::runtime_error& error) {
      failures.emplace_back(error.what());
    }
  }
  return failures;
}

}  // namespace host

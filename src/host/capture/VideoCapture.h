#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "AtomicFile.h"
#include "VideoFrames.h"
#include "pc/Frame.h"
#include "pc/Time.h"

namespace host {

class MediaWriter;

// Records a run, picture and sound, from the frames the machine latches and the chip's samples,
// as the file's name asks:
// - .mp4, to share: H.264 High (yuv420p) at a constant 60 frames a second, each frame what the
//   screen showed at that 1/60 s, and AAC-LC stereo at 48 kHz; the index before the data.
// - .mkv, to archive, lossless: FFV1 with one frame per refresh at its own time, and FLAC at
//   the chip's 49,716 Hz.
// Both at 1600 x 1200, the picture of AspectPictureRenderer. The file takes its name only when
// Finish completes it (AtomicFile.h). Throws std::runtime_error
// with one line when it cannot be written.
class VideoCapture {
 public:
  // `shownAtStart` is what the screen shows at `origin`, the instant of the run's timeline that the
  // video counts its time from: 0 for a video of the whole run. Times given later are the run's.
  VideoCapture(const std::filesystem::path& path, const pc::Frame& shownAtStart, pc::Nanoseconds origin = 0);
  ~VideoCapture();
  VideoCapture(const VideoCapture&) = delete;
  VideoCapture& operator=(const VideoCapture&) = delete;

  // A frame latched at `time`: the screen shows it until the next one; `changed` as the machine
  // says (VideoFrames.h).
  void AddFrame(const pc::Frame& frame, pc::Nanoseconds time, bool changed);
  // The chip's stereo samples, in order from the origin.
  void AddAudio(std::span<const std::int16_t> stereo);
  // The run ended at `end`.
  void Finish(pc::Nanoseconds end);

  const AtomicFile& File() const { return file; }

 private:
  AtomicFile file;  // the video module writes it by its temporary name
  std::unique_ptr<MediaWriter> media;
  VideoFrames frames;
  pc::Nanoseconds origin;
};

}  // namespace host

#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "host/picture/Image.h"

namespace host {

// A video file being written, picture and sound. The encoders live in a module of their own
// (FFmpeg and the libraries it pulls in), loaded by the first capture, so that a run that
// records no video never maps them.
class MediaWriter {
 public:
  virtual ~MediaWriter() = default;
  // One frame from `time` for `duration`, in the file's picture time base (1/60 s for a
  // constant rate, else nanoseconds): the 4:3 picture, RGBA at AspectPictureSize.
  virtual void SendPicture(const RgbaImage& picture, std::int64_t time, std::int64_t duration) = 0;
  // The same for a 320 x 200 graphics screen, as colour numbers with their palette: its 4:3
  // picture is the screen enlarged exactly 5 times across and 6 times down.
  virtual void SendGraphics(const IndexedImage& screen, std::int64_t time, std::int64_t duration) = 0;
  // The last picture again.
  virtual void SendSame(std::int64_t time, std::int64_t duration) = 0;
  // The chip's stereo samples, in order.
  virtual void SendSound(std::span<const std::int16_t> stereo) = 0;
  // Flushes the encoders and completes the file.
  virtual void Finish() = 0;
};

// Opens `url` (FFmpeg's: file:PATH, or pipe:DESCRIPTOR for a stream) for the capture shown as
// `shownName`: .mp4 at a constant 60 frames a second when `constantRate`, else lossless .mkv.
// Throws std::runtime_error with one line when the module cannot be loaded or the file cannot
// be opened.
std::unique_ptr<MediaWriter> OpenMediaWriter(const std::string& url, const std::string& shownName, bool constantRate);

// The frame rate of a constant-rate capture.
inline constexpr int SharedFrameRate = 60;

// The module's one entry point, looked up by this name; it returns an owned writer.
using MediaWriterOpener = MediaWriter* (*)(const std::string& url, const std::string& shownName, bool constantRate);
inline constexpr const char* MediaWriterOpenerName = "NightferryOpenMediaWriter";

}  // namespace host

#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/capture/MediaWriter.h"
#include "AloneCoders.h"
#include "EncoderThread.h"
#include "FfmpegOwners.h"
#include "PictureConversion.h"
#include "host/picture/PictureLayout.h"

namespace host {

// One picture stream and one sound stream written with FFmpeg's libraries, so that the same
// input gives the same file byte for byte: bit-exact flags everywhere, fixed thread counts, no
// dates and no library versions in the container, only the tags the format gives. Pictures are
// converted on the caller's thread; the encoding and writing follow on a thread of their own, in
// the order of the calls, pictures that stand alone coded several at once beside it
// (AloneCoders.h). Throws std::runtime_error with one line naming `name` when something
// cannot be encoded or written (from a later call, when the encoding thread met it).
class MediaFile final : public MediaWriter {
 public:
  using Options = std::vector<std::pair<const char*, const char*>>;
  struct Picture {
    const char* codec;
    AVPixelFormat pixelFormat;
    AVRational timeBase;    // of the timestamps given to SendPicture
    AVRational frameRate;   // {0, 1} when frames come at times of their own
    AVRational streamRate;  // the rate the stream names to players and converters
    int threads;
    Options options;
    // Every frame coded on its own, with nothing kept from one to the next (all key frames): an
    // unchanged picture gives the bytes of the last packet, which then go again unencoded, and
    // `coders` encoders code pictures at once, each with `threads` threads.
    bool framesAlone;
    int coders;
  };
  struct Sound {
    const char* codec;
    AVSampleFormat sampleFormat;
    int sampleRate;
    int bitRate;  // 0 for a lossless codec
  };
  struct Format {
    const char* container;
    Picture picture;
    Sound sound;
    Options muxerOptions;
    Options tags;  // the file's own: its title, the program that made it
  };

  MediaFile(const std::string& url, const std::string& name, const Format& format, Size size, int inputSampleRate);
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;

  // One frame from `time` for `duration`, both in the picture's time base.
  void SendPicture(const RgbaImage& picture, std::int64_t time, std::int64_t duration) override;
  void SendGraphics(const IndexedImage& screen, std::int64_t time, std::int64_t duration) override;
  void SendSame(std::int64_t time, std::int64_t duration) override;
  // Stereo 16-bit samples at the input rate, resampled to the sound stream's rate as they come.
  void SendSound(std::span<const std::int16_t> stereo) override;
  // Flushes the encoders and completes the file.
  void Finish() override;

 private:
  struct Stream {
    OwnedEncoder encoder;
    AVStream* stream = nullptr;  // the output's
  };
  void Open(const std::string& url, const Format& settings, Size size, int inputSampleRate);
  // An opened encoder of the pictures.
  OwnedEncoder OpenPictureEncoder(const AVCodec* codec, const Picture& picture, Size size) const;
  // A picture no job and no encoder holds, to convert into.
  AVFrame* WritablePicture();
  // Hands the last picture to the encoder; `unchanged`: it was sent before.
  void EncodeLast(std::int64_t time, std::int64_t duration, bool unchanged);
  // The encoding thread: the last picture's packet again for `time`, when frames stand alone and
  // the encoder has given out every packet.
  bool RepeatLastPacket(std::int64_t time, std::int64_t duration);
  // The encoding thread: a picture's packet from the coders into the file.
  void WriteCoded(OwnedPacket coded, std::int64_t duration);
  // The packet in hand, into the file.
  void WritePacket(Stream& stream);
  // The one line for a failure of this file.
  std::runtime_error Failure(const std::string& reason) const;
  void Check(int result) const;
  int SoundFrameSize() const;
  void SetFlags(AVCodecContext& context) const;
  void OpenEncoder(AVCodecContext& context, const AVCodec* codec, AVDictionary** options) const;
  void AddStream(Stream& stream);
  void Encode(Stream& stream, const AVFrame* frame);
  void Resample(const std::uint8_t** input, int frames);
  void EncodeFifo(bool all);

  std::string shownName;
  OwnedOutput format;
  Stream video, audio;
  std::optional<PictureConversion> conversion;
  AVPixelFormat pictureFormat = AV_PIX_FMT_NONE;
  Size pictureSize;
  std::vector<OwnedFrame> pictures;  // converted on the caller's thread, in flight to the encoder
  std::size_t picturesInFlight = 0;  // at most, while the encoders hold all others: one being
                                     // converted, one spare and those being coded
  AVFrame* lastPicture = nullptr;    // one of them
  OwnedResampler resampler;
  OwnedFifo fifo;
  OwnedFrame audioFrame;
  OwnedPacket packet;
  bool framesAlone = false;
  OwnedPacket lastVideoPacket;                     // in the encoder's time base
  std::optional<AloneCoders> coders;               // where frames stand alone
  bool pictureCoded = false;                       // by them, so far
  int picturesInEncoder = 0;                       // sent to the video encoder and not yet out as packets
  std::int64_t soundSamples = 0;                   // sent to the sound encoder so far
  std::map<std::int64_t, std::int64_t> durations;  // of the pictures in the encoder, by time
  std::vector<std::uint8_t*> resampled;            // each channel's start in the block
  OwnedSamples resampledBlock;
  int resampledCapacity = 0;
  std::optional<EncoderThread> encoder;  // last: its jobs use the rest
};

}  // namespace host

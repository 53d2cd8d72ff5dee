/*
 * Inspects media files in three ways. ReadMedia demuxes and decodes one video and one audio
 * stream, gathering their properties, frame times, peak level and the pictures asked for.
 * MediaDifference compares two files packet by packet without decoding, then by tags, then by raw
 * bytes. Both draw packets from PacketReader, whose error must be looked at before its other
 * methods are called. TopLevelBoxes does without FFmpeg and walks the box headers itself.
 */
#include "MediaReader.h"

#include "support/Files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace testing_support {

namespace {

// Owns its codec context. avcodec_free_context accepts a null one, so a Decoder that was never
// opened can go out of scope too.
struct Decoder {
  AVCodecContext* context = nullptr;
  int index = -1;
  ~Decoder() { avcodec_free_context(&context); }
};

bool OpenDecoder(AVFormatContext* format, AVMediaType type, Decoder& decoder) {
  decoder.index = av_find_best_stream(format, type, -1, -1, nullptr, 0);
  if (decoder.index < 0) return false;
  AVStream* stream = format->streams[decoder.index];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  decoder.context = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(decoder.context, stream->codecpar);
  decoder.context->thread_count = 1;
  decoder.context->pkt_timebase = stream->time_base;
  return avcodec_open2(decoder.context, codec, nullptr) == 0;
}

std::vector<std::uint8_t> ToRgba(const AVFrame* frame) {
  SwsContext* convert = sws_getContext(
      frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
      AV_PIX_FMT_RGBA, SWS_POINT | SWS_BITEXACT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  // swscale assumes BT.601 coefficients unless told otherwise, which would shift the colours of a
  // BT.709 picture. The source range follows the frame, the output is full range, and 0, 1 << 16,
  // 1 << 16 leave brightness, contrast and saturation unchanged.
  if (frame->colorspace == AVCOL_SPC_BT709) {
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(convert, bt709, frame->color_range == AVCOL_RANGE_JPEG, bt709, 1, 0, 1 << 16, 1 << 16);
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(frame->width) * frame->height * 4);
  std::uint8_t* planes[1] = {rgba.data()};
  int pitches[1] = {frame->width * 4};
  sws_scale(convert, frame->data, frame->linesize, 0, frame->height, planes, pitches);
  sws_freeContext(convert);
  return rgba;
}

// Scans every sample of every channel, scaling 16-bit ones so that -32768 gives 1.0. A sample
// format other than the three below counts as silence.
double PeakOf(const AVFrame* frame) {
  double peak = 0;
  auto format = static_cast<AVSampleFormat>(frame->format);
  int channels = frame->ch_layout.nb_channels;
  for (int channel = 0; channel < channels; ++channel) {
    for (int i = 0; i < frame->nb_samples; ++i) {
      double value = 0;
      if (format == AV_SAMPLE_FMT_FLTP) {
        value = reinterpret_cast<const float*>(frame->extended_data[channel])[i];
      } else if (format == AV_SAMPLE_FMT_S16) {
        // Interleaved samples share one plane: in stereo, sample 3 of channel 1 is at 3 * 2 + 1 =
        // 7. The planar formats have a plane for each channel instead.
        value = reinterpret_cast<const std::int16_t*>(frame->data[0])[i * channels + channel] / 32768.0;
      } else if (format == AV_SAMPLE_FMT_S16P) {
        value = reinterpret_cast<const std::int16_t*>(frame->extended_data[channel])[i] / 32768.0;
      }
      peak = std::max(peak, std::abs(value));
    }
  }
  return peak;
}

// A demuxer that reads one packet at a time; `error` says why the file cannot be opened.
class PacketReader {
 public:
  explicit PacketReader(const std::filesystem::path& path) : packet(av_packet_alloc()) {
    // The explicit protocol keeps a colon in the path from being taken for the end of a protocol
    // name.
    std::string url = "file:" + path.string();
    if (avformat_open_input(&format, url.c_str(), nullptr, nullptr) != 0) error = "cannot open " + path.string();
  }
  ~PacketReader() {
    av_packet_free(&packet);
    avformat_close_input(&format);
  }
  PacketReader(const PacketReader&) = delete;
  PacketReader& operator=(const PacketReader&) = delete;

  // The next packet, or nullptr at the end.
  const AVPacket* Next() {
    // Releases the previous packet's data, so a returned pointer holds good only until the next
    // call.
    av_packet_unref(packet);
    return av_read_frame(format, packet) == 0 ? packet : nullptr;
  }
  // The packet's stream and start, e.g. "video at 6.850 s".
  std::string Place(const AVPacket& at) const {
    const AVStream* stream = format->streams[at.stream_index];
    const char* type = av_get_media_type_string(stream->codecpar->codec_type);
    char place[80];
    std::snprintf(place, sizeof place, "%s at %.3f s", type != nullptr ? type : "data",
                  at.pts == AV_NOPTS_VALUE ? 0.0 : at.pts * av_q2d(stream->time_base));
    return place;
  }

  // The file's own tags, as "key=value" in their order.
  std::string Tags() const {
    std::string tags;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the last one found
    // continues after it until null ends the loop.
    for (const AVDictionaryEntry* tag = nullptr;
         (tag = av_dict_get(format->metadata, "", tag, AV_DICT_IGNORE_SUFFIX));) {
      tags += std::string(tags.empty() ? "" : ", ") + tag->key + "=" + tag->value;
    }
    return "[" + tags + "]";
  }

  AVFormatContext* Format() const { return format; }

  std::string error;

 private:
  AVFormatContext* format = nullptr;
  AVPacket* packet;
};

bool SamePacket(const AVPacket& one, const AVPacket& other) {
  // The sizes are compared before the bytes, so std::equal never reads past the end of a shorter
  // packet.
  return one.stream_index == other.stream_index && one.pts == other.pts && one.dts == other.dts &&
         one.duration == other.duration && one.size == other.size &&
         std::equal(one.data, one.data + one.size, other.data);
}

}  // namespace

MediaContents ReadMedia(const std::filesystem::path& path, const std::vector<double>& pictureTimes) {
  MediaContents contents;
  PacketReader reader(path);
  if (!reader.error.empty()) {
    contents.error = reader.error;
    return contents;
  }
  AVFormatContext* format = reader.Format();
  // Reads ahead to fill in stream details the header lacks; FFmpeg keeps the packets it reads
  // here, and Next still returns them.
  avformat_find_stream_info(format, nullptr);
  contents.durationSeconds = format->duration == AV_NOPTS_VALUE ? 0 : format->duration / double(AV_TIME_BASE);
  for (auto [key, value] : {std::pair{"title", &contents.title}, std::pair{"comment", &contents.comment}}) {
    const AVDictionaryEntry* tag = av_dict_get(format->metadata, key, nullptr, 0);
    if (tag != nullptr) *value = tag->value;
  }
  Decoder video, audio;
  if (!OpenDecoder(format, AVMEDIA_TYPE_VIDEO, video) || !OpenDecoder(format, AVMEDIA_TYPE_AUDIO, audio)) {
    contents.error = "a stream is missing or cannot be decoded";
    return contents;
  }
  AVStream* videoStream = format->streams[video.index];
  AVStream* audioStream = format->streams[audio.index];
  contents.video.codec = avcodec_get_name(videoStream->codecpar->codec_id);
  const char* profile = avcodec_profile_name(videoStream->codecpar->codec_id, videoStream->codecpar->profile);
  contents.video.profile = profile != nullptr ? profile : "";
  const char* pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(videoStream->codecpar->format));
  contents.video.pixelFormat = pixelFormat != nullptr ? pixelFormat : "";
  contents.video.width = videoStream->codecpar->width;
  contents.video.height = videoStream->codecpar->height;
  if (videoStream->avg_frame_rate.den != 0) contents.video.frameRate = av_q2d(videoStream->avg_frame_rate);
  contents.audio.codec = avcodec_get_name(audioStream->codecpar->codec_id);
  profile = avcodec_profile_name(audioStream->codecpar->codec_id, audioStream->codecpar->profile);
  contents.audio.profile = profile != nullptr ? profile : "";
  contents.audio.sampleRate = audioStream->codecpar->sample_rate;
  contents.audio.channels = audioStream->codecpar->ch_layout.nb_channels;
  if (audioStream->duration != AV_NOPTS_VALUE) {
    contents.audio.durationSeconds = audioStream->duration * av_q2d(audioStream->time_base);
  }

  AVFrame* frame = av_frame_alloc();
  std::vector<std::uint8_t> pending;  // the picture shown until the next frame's time
  std::size_t nextPicture = 0;
  // Takes all the frames a decoder has ready. Audio adds to the sample count and peak; a video
  // frame first settles the asked times before its own start, then becomes the pending picture.
  auto takeFrames = [&](Decoder& decoder) {
    while (avcodec_receive_frame(decoder.context, frame) == 0) {
      if (&decoder == &audio) {
        contents.audio.samples += frame->nb_samples;
        contents.audio.peak = std::max(contents.audio.peak, PeakOf(frame));
        continue;
      }
      double time = frame->best_effort_timestamp * av_q2d(videoStream->time_base);
      // With frames at 0, 0.5 and 1.0, asking for 0.7 gives the 0.5 picture once 1.0 arrives,
      // while asking for 0.5 waits until the frame at 0.5 is itself pending. A time before the
      // first frame finds pending empty and gets that first frame later.
      while (nextPicture < pictureTimes.size() && pictureTimes[nextPicture] < time && !pending.empty()) {
        contents.pictures.push_back(pending);
        ++nextPicture;
      }
      contents.video.frameTimes.push_back(time);
      if (nextPicture < pictureTimes.size()) pending = ToRgba(frame);
    }
  };
  while (const AVPacket* packet = reader.Next()) {
    Decoder& decoder = packet->stream_index == video.index ? video : audio;
    if (packet->stream_index == video.index || packet->stream_index == audio.index) {
      // Draining after each packet leaves the decoder free to accept the next one. A refused
      // packet is noted and reading goes on, so later contents are still gathered.
      if (avcodec_send_packet(decoder.context, packet) != 0) contents.error = "a packet does not decode";
      takeFrames(decoder);
    }
  }
  // A null packet tells a decoder that its input has ended, and it then hands out the frames it
  // held back.
  for (Decoder* decoder : {&video, &audio}) {
    avcodec_send_packet(decoder->context, nullptr);
    takeFrames(*decoder);
  }
  // Times at or after the last frame have no later frame to settle them, so they get that last
  // picture.
  while (nextPicture < pictureTimes.size() && !pending.empty()) {
    contents.pictures.push_back(pending);
    ++nextPicture;
  }
  av_frame_free(&frame);
  return contents;
}

// Both files advance in step and the first difference ends the comparison. A file that cannot be
// opened yields its error text, so that case never looks like equality.
std::string MediaDifference(const std::filesystem::path& one, const std::filesystem::path& other) {
  PacketReader first(one), second(other);
  if (!first.error.empty() || !second.error.empty()) return first.error.empty() ? second.error : first.error;
  for (int index = 0;; ++index) {
    const AVPacket* mine = first.Next();
    const AVPacket* theirs = second.Next();
    if (mine == nullptr && theirs == nullptr) break;
    std::string at = "packet " + std::to_string(index) + ": ";
    if (mine == nullptr || theirs == nullptr) {
      const std::filesystem::path& shorter = mine == nullptr ? one : other;
      return at + shorter.filename().string() + " has no more, the other has " +
             (mine == nullptr ? second.Place(*theirs) : first.Place(*mine));
    }
    if (!SamePacket(*mine, *theirs)) {
      return at + first.Place(*mine) + ", " + std::to_string(mine->size) + " bytes, beside " + second.Place(*theirs) +
             ", " + std::to_string(theirs->size) + " bytes";
    }
  }
  if (std::string tags = first.Tags(), theirTags = second.Tags(); tags != theirTags) {
    return "every packet is the same, the tags are not: " + tags + " beside " + theirTags;
  }
  return ReadFile(one) == ReadFile(other) ? "" : "every packet and tag is the same, the containers are not";
}

std::vector<std::string> TopLevelBoxes(const std::filesystem::path& path) {
  std::vector<std::string> boxes;
  std::ifstream file(path, std::ios::binary);
  for (;;) {
    unsigned char header[8];
    if (!file.read(reinterpret_cast<char*>(header), 8)) break;
    // The header is a big-endian 32-bit size, then a four-character type; the size counts the
    // header itself, so a box of 24 bytes has 16 left to skip.
    std::uint64_t size = std::uint64_t{header[0]} << 24 | header[1] << 16 | header[2] << 8 | header[3];
    boxes.emplace_back(reinterpret_cast<char*>(header + 4), 4);
    // Size 1 means that a 64-bit size follows the type. Sixteen bytes have been read by then, so
    // size - 16 remain.
    if (size == 1) {
      unsigned char large[8];
      if (!file.read(reinterpret_cast<char*>(large), 8)) break;
      size = 0;
      for (unsigned char byte : large) size = size << 8 | byte;
      file.seekg(static_cast<std::streamoff>(size - 16), std::ios::cur);
    } else if (size < 8) {
      // Size 0 marks a box that runs to the end of the file, so nothing can follow it; its name is
      // already listed.
      break;
    } else {
      file.seekg(static_cast<std::streamoff>(size - 8), std::ios::cur);
    }
  }
  return boxes;
}

}  // namespace testing_support

/*
 * Turns pictures and stereo samples into one muxed file. The constructor sets up the whole output,
 * header included, before the encoding thread starts; from then on the caller's thread converts
 * pictures and posts jobs, and the jobs alone touch the muxer, the packets, the fifo and
 * `durations`. Pictures go through the video encoder in Encode or, where frames stand alone,
 * through the coders, whose futures are awaited in the order of the calls. Finish has to be the
 * last call, since it flushes the encoders and closes the file.
 */
#include "MediaFile.h"

#include "LibraryLog.h"

#include <algorithm>
#include <future>
#include <memory>
#include <stdexcept>

namespace host {

namespace {

std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// The caller frees the result. No options give null, which FFmpeg takes as an empty dictionary.
AVDictionary* Dictionary(const MediaFile::Options& options) {
  AVDictionary* dictionary = nullptr;
  for (const auto& [key, value] : options) av_dict_set(&dictionary, key, value, 0);
  return dictionary;
}

const AVChannelLayout Stereo = AV_CHANNEL_LAYOUT_STEREO;
// For a sound encoder that takes frames of any length.
constexpr int AnySoundFrameSize = 4096;

// A reference of its own to a picture, for a job to hold while it waits and encodes.
using PictureReference = std::shared_ptr<AVFrame>;
// The clone shares the pixels but has its own fields, such as pts. While it lives,
// av_frame_is_writable is false for the original, which is how WritablePicture knows that a
// picture is in use. Null when out of memory.
PictureReference ReferenceTo(const AVFrame* picture) {
  return PictureReference(av_frame_clone(picture), [](AVFrame* frame) { av_frame_free(&frame); });
}

}  // namespace

void OutputFreer::operator()(AVFormatContext* output) const {
  // Null when the file was never opened, or when Finish has closed it already.
  if (output->pb != nullptr) avio_closep(&output->pb);
  avformat_free_context(output);
}

MediaFile::MediaFile(const std::string& url, const std::string& name, const Format& settings, Size size,
                     int inputSampleRate)
    : shownName(name) {
  Open(url, settings, size, inputSampleRate);
  // Started only once Open has succeeded, so no job meets a half-made file.
  encoder.emplace();
}

void MediaFile::Open(const std::string& url, const Format& settings, Size size, int inputSampleRate) {
  const Picture& picture = settings.picture;
  const Sound& sound = settings.sound;
  // The libraries report failures through their results; what they say goes into that line.
  TakeLibraryLog();
  AVFormatContext* output = nullptr;
  Check(avformat_alloc_output_context2(&output, nullptr, settings.container, url.c_str()));
  format.reset(output);
  format->flags |= AVFMT_FLAG_BITEXACT;

  const AVCodec* videoCodec = avcodec_find_encoder_by_name(picture.codec);
  const AVCodec* audioCodec = avcodec_find_encoder_by_name(sound.codec);
  if (videoCodec == nullptr || audioCodec == nullptr) {
    throw Failure(std::string("no ") + (videoCodec ? sound.codec : picture.codec) + " encoder in this FFmpeg");
  }
  video.encoder = OpenPictureEncoder(videoCodec, picture, size);
  AddStream(video);
  video.stream->avg_frame_rate = video.stream->r_frame_rate = picture.streamRate;
  // The encoder opened above only gives the stream its parameters here. With `coders` at 2, two
  // more are opened with the same settings, so their packets fit the header written from the
  // first.
  if (picture.framesAlone) {
    std::vector<OwnedEncoder> encoders;
    for (int made = 0; made < picture.coders; ++made) encoders.push_back(OpenPictureEncoder(videoCodec, picture, size));
    coders.emplace(std::move(encoders), [this](int result) { Check(result); });
  }

  audio.encoder.reset(avcodec_alloc_context3(audioCodec));
  audio.encoder->sample_fmt = sound.sampleFormat;
  audio.encoder->sample_rate = sound.sampleRate;
  audio.encoder->time_base = {1, sound.sampleRate};
  audio.encoder->bit_rate = sound.bitRate;
  audio.encoder->thread_count = 1;
  Check(av_channel_layout_copy(&audio.encoder->ch_layout, &Stereo));
  SetFlags(*audio.encoder);
  OpenEncoder(*audio.encoder, audioCodec, nullptr);
  AddStream(audio);

  AVChannelLayout stereo = Stereo;  // the resampler's set-up takes it as modifiable
  SwrContext* madeResampler = nullptr;
  Check(swr_alloc_set_opts2(&madeResampler, &stereo, sound.sampleFormat, sound.sampleRate, &stereo, AV_SAMPLE_FMT_S16,
                            inputSampleRate, 0, nullptr));
  resampler.reset(madeResampler);
  Check(swr_init(resampler.get()));
  // The encoder's frame size is known only after it was opened. This is just a starting size: the
  // fifo grows when more is written.
  fifo.reset(av_audio_fifo_alloc(sound.sampleFormat, 2, SoundFrameSize()));
  try {
    conversion.emplace(picture.pixelFormat, size);
  } catch (const std::runtime_error& error) {
    throw Failure(error.what());
  }

  pictureFormat = picture.pixelFormat;
  pictureSize = size;
  audioFrame.reset(av_frame_alloc());
  packet.reset(av_packet_alloc());
  lastVideoPacket.reset(av_packet_alloc());
  if (packet == nullptr || lastVideoPacket == nullptr) Check(AVERROR(ENOMEM));
  framesAlone = picture.framesAlone;
  // That makes 3 for a single encoder, and 4 for two coders.
  picturesInFlight = 2 + static_cast<std::size_t>(framesAlone ? picture.coders : 1);

  for (const auto& [key, value] : settings.tags) Check(av_dict_set(&format->metadata, key, value, 0));
  Check(avio_open(&format->pb, url.c_str(), AVIO_FLAG_WRITE));
  AVDictionary* muxing = Dictionary(settings.muxerOptions);
  int written = avformat_write_header(format.get(), &muxing);
  // Freed before the check, which may throw.
  av_dict_free(&muxing);
  Check(written);
}

int MediaFile::SoundFrameSize() const {
  return audio.encoder->frame_size > 0 ? audio.encoder->frame_size : AnySoundFrameSize;
}

std::runtime_error MediaFile::Failure(const std::string& reason) const {
  return std::runtime_error("cannot write " + shownName + ": " + reason);
}

// Results of zero or more pass, so calls that return a count can be checked too. A failure also
// takes the libraries' last message, which clears it, and adds it in brackets.
void MediaFile::Check(int result) const {
  if (result >= 0) return;
  std::string said = TakeLibraryError();
  throw Failure(ErrorText(result) + (said.empty() ? "" : " (" + said + ")"));
}

OwnedEncoder MediaFile::OpenPictureEncoder(const AVCodec* codec, const Picture& picture, Size size) const {
  OwnedEncoder opened(avcodec_alloc_context3(codec));
  if (opened == nullptr) Check(AVERROR(ENOMEM));
  opened->width = size.width;
  opened->height = size.height;
  opened->pix_fmt = picture.pixelFormat;
  opened->time_base = picture.timeBase;
  opened->framerate = picture.frameRate;
  opened->sample_aspect_ratio = {1, 1};
  opened->thread_count = picture.threads;
  // YUV has to say how it was made from RGB, or players guess. The conversion must produce what
  // these tags name: BT.709 in limited range.
  if (picture.pixelFormat == AV_PIX_FMT_YUV420P) {
    opened->color_range = AVCOL_RANGE_MPEG;
    opened->colorspace = AVCOL_SPC_BT709;
    opened->color_primaries = AVCOL_PRI_BT709;
    opened->color_trc = AVCOL_TRC_BT709;
  }
  SetFlags(*opened);
  AVDictionary* options = Dictionary(picture.options);
  try {
    OpenEncoder(*opened, codec, &options);
  } catch (...) {
    av_dict_free(&options);
    throw;
  }
  int unknownOptions = av_dict_count(options);  // the encoder takes away those it knows
  av_dict_free(&options);
  // An option left over was not applied, and the file would silently be coded with other settings
  // than the format asks for.
  if (unknownOptions != 0) {
    throw Failure(std::string(picture.codec) + " lacks an option");
  }
  return opened;
}

void MediaFile::SetFlags(AVCodecContext& context) const {
  context.flags |= AV_CODEC_FLAG_BITEXACT;
  // Containers such as mp4 keep the codec's headers once for the whole file instead of in the
  // packets. The encoder reads this flag when it opens, so it must be set before.
  if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

void MediaFile::OpenEncoder(AVCodecContext& context, const AVCodec* codec, AVDictionary** options) const {
  Check(WithStandardErrorCaught([&] { return avcodec_open2(&context, codec, options); }));
}

// Needs an encoder already opened: its headers, copied here with the other parameters, exist only
// from then on.
void MediaFile::AddStream(Stream& stream) {
  stream.stream = avformat_new_stream(format.get(), nullptr);
  if (stream.stream == nullptr) Check(AVERROR(ENOMEM));
  stream.stream->time_base = stream.encoder->time_base;
  Check(avcodec_parameters_from_context(stream.stream->codecpar, stream.encoder.get()));
}

// Sends one frame, or null to flush, then takes out every packet that is ready. EAGAIN means that
// the encoder wants more input first, AVERROR_EOF that the flush is complete. Emptying it each
// time also keeps the next send from being refused.
void MediaFile::Encode(Stream& stream, const AVFrame* frame) {
  Check(WithStandardErrorCaught([&] { return avcodec_send_frame(stream.encoder.get(), frame); }));
  if (&stream == &video && frame != nullptr) ++picturesInEncoder;
  for (;;) {
    int received = WithStandardErrorCaught([&] { return avcodec_receive_packet(stream.encoder.get(), packet.get()); });
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
    Check(received);
    if (&stream == &video) {
      --picturesInEncoder;
      // Packets can come out later than their pictures and in another order, so the duration is
      // found by timestamp and not by turn.
      auto known = durations.find(packet->pts);
      if (known != durations.end()) {
        packet->duration = known->second;
        durations.erase(known);
      }
      if (framesAlone) {
        av_packet_unref(lastVideoPacket.get());
        Check(av_packet_ref(lastVideoPacket.get(), packet.get()));
      }
    }
    WritePacket(stream);
  }
}

void MediaFile::WritePacket(Stream& stream) {
  // The muxer may have chosen its own time base when the header was written. From nanoseconds to
  // milliseconds, for instance, a pts of 16,700,000 becomes 17.
  av_packet_rescale_ts(packet.get(), stream.encoder->time_base, stream.stream->time_base);
  packet->stream_index = stream.stream->index;
  // Takes over the packet's reference and leaves `packet` blank for the next use.
  Check(av_interleaved_write_frame(format.get(), packet.get()));
}

// Returns false, with nothing written, when there is no packet to repeat or the encoder still
// holds pictures, whose packets would have to come first. The new packet shares the old one's
// data; only its times differ.
bool MediaFile::RepeatLastPacket(std::int64_t time, std::int64_t duration) {
  if (!framesAlone || picturesInEncoder != 0 || lastVideoPacket->data == nullptr) return false;
  Check(av_packet_ref(packet.get(), lastVideoPacket.get()));
  packet->pts = packet->dts = time;
  packet->duration = duration;
  WritePacket(video);
  return true;
}

void MediaFile::WriteCoded(OwnedPacket coded, std::int64_t duration) {
  av_packet_unref(packet.get());
  av_packet_move_ref(packet.get(), coded.get());
  packet->duration = duration;
  av_packet_unref(lastVideoPacket.get());
  // Kept before WritePacket, which rescales the times and gives the packet away.
  Check(av_packet_ref(lastVideoPacket.get(), packet.get()));
  WritePacket(video);
}

AVFrame* MediaFile::WritablePicture() {
  for (;;) {
    // Read before the search: if a job ends and frees a picture during it, the count has already
    // passed `done` and WaitPast returns at once instead of sleeping through the change.
    std::uint64_t done = encoder->Done();
    for (const OwnedFrame& picture : pictures) {
      if (av_frame_is_writable(picture.get())) return picture.get();
    }
    // One more while few are in flight, or when the encoder keeps them all with no job left.
    if (pictures.size() < picturesInFlight || encoder->Idle()) {
      // The vector may move its owners when it grows, but not the frames, so `lastPicture` stays
      // valid.
      AVFrame* picture = pictures.emplace_back(av_frame_alloc()).get();
      if (picture == nullptr) Check(AVERROR(ENOMEM));
      picture->format = pictureFormat;
      picture->width = pictureSize.width;
      picture->height = pictureSize.height;
      Check(av_frame_get_buffer(picture, 0));
      return picture;
    }
    encoder->WaitPast(done);
  }
}

void MediaFile::SendPicture(const RgbaImage& picture, std::int64_t time, std::int64_t duration) {
  lastPicture = WritablePicture();
  conversion->Convert(picture, *lastPicture);
  EncodeLast(time, duration, false);
}

void MediaFile::SendGraphics(const IndexedImage& screen, std::int64_t time, std::int64_t duration) {
  lastPicture = WritablePicture();
  try {
    conversion->ConvertGraphics(screen, *lastPicture);
  } catch (const std::runtime_error& error) {
    // The conversion's error does not name the file; Failure adds it.
    throw Failure(error.what());
  }
  EncodeLast(time, duration, false);
}

void MediaFile::SendSame(std::int64_t time, std::int64_t duration) { EncodeLast(time, duration, true); }

// Needs a picture sent before, as `lastPicture` is null until then. With coders, an unchanged
// picture posts only a repeat; otherwise the picture is coded by them or, without coders, by the
// video encoder.
void MediaFile::EncodeLast(std::int64_t time, std::int64_t duration, bool unchanged) {
  if (coders && unchanged && pictureCoded) {
    // The result can be ignored: the job that stored the first packet was posted earlier, and had
    // it failed, this one would not run.
    encoder->Post([this, time, duration] { RepeatLastPacket(time, duration); });
    return;
  }
  PictureReference picture = ReferenceTo(lastPicture);
  if (picture == nullptr) Check(AVERROR(ENOMEM));
  picture->pts = time;
  if (coders) {
    pictureCoded = true;
    auto coded = std::make_shared<std::future<OwnedPacket>>(coders->Code(std::move(picture)));
    // The coders may finish in any order, but each job waits for its own packet, so the file keeps
    // the order of the calls. The future is shared because a job must be copyable.
    encoder->Post([this, coded, duration] { WriteCoded(coded->get(), duration); });
    return;
  }
  encoder->Post([this, picture, time, duration, unchanged] {
    if (unchanged && RepeatLastPacket(time, duration)) return;
    // Stored before encoding, since the packet may come out within this very call.
    durations[time] = duration;
    Encode(video, picture.get());
  });
}

void MediaFile::SendSound(std::span<const std::int16_t> stereo) {
  if (stereo.empty()) return;
  // Copied, as the caller's samples need not outlive the call. Left and right alternate, so 960
  // values are 480 frames.
  encoder->Post([this, samples = std::vector<std::int16_t>(stereo.begin(), stereo.end())] {
    const std::uint8_t* input[1] = {reinterpret_cast<const std::uint8_t*>(samples.data())};
    Resample(input, static_cast<int>(samples.size() / 2));
    EncodeFifo(false);
  });
}

// Without input, takes out what the resampler still holds.
void MediaFile::Resample(const std::uint8_t** input, int frames) {
  // An upper bound that includes what the resampler holds from before. The block only ever grows,
  // so most calls can reuse it.
  int wanted = swr_get_out_samples(resampler.get(), frames);
  if (wanted > resampledCapacity) {
    resampledBlock.reset();
    resampled.assign(2, nullptr);
    int linesize = 0;
    Check(av_samples_alloc(resampled.data(), &linesize, 2, wanted, audio.encoder->sample_fmt, 0));
    // Both channels lie in one allocation that begins at the first pointer, so freeing that one
    // frees all.
    resampledBlock.reset(resampled[0]);
    resampledCapacity = wanted;
  }
  int made = swr_convert(resampler.get(), resampled.data(), resampledCapacity, input, frames);
  Check(made);
  if (made > 0 && av_audio_fifo_write(fifo.get(), reinterpret_cast<void**>(resampled.data()), made) < made) {
    Check(AVERROR(ENOMEM));
  }
}

// Whole encoder frames from the fifo; with `all`, the short rest too.
void MediaFile::EncodeFifo(bool all) {
  // With AAC's frames of 1024 and 2500 samples waiting, two frames go out and 452 samples stay for
  // the next call; with `all`, they go as a short third frame.
  int frameSize = SoundFrameSize();
  while (av_audio_fifo_size(fifo.get()) >= frameSize || (all && av_audio_fifo_size(fifo.get()) > 0)) {
    // A new buffer each time, because the encoder may still hold the last one.
    av_frame_unref(audioFrame.get());
    audioFrame->nb_samples = std::min(frameSize, av_audio_fifo_size(fifo.get()));
    audioFrame->format = audio.encoder->sample_fmt;
    audioFrame->sample_rate = audio.encoder->sample_rate;
    Check(av_channel_layout_copy(&audioFrame->ch_layout, &Stereo));
    Check(av_frame_get_buffer(audioFrame.get(), 0));
    av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(audioFrame->data), audioFrame->nb_samples);
    // The time base is one sample, so the timestamps are the running count: 0, 1024, 2048.
    audioFrame->pts = soundSamples;
    soundSamples += audioFrame->nb_samples;
    Encode(audio, audioFrame.get());
  }
}

// The order matters: the resampler's remainder has to reach the fifo before the short last frame
// is cut, the sound encoder is flushed after that frame, and the trailer follows the last packet.
void MediaFile::Finish() {
  encoder->Post([this] {
    Encode(video, nullptr);
    Resample(nullptr, 0);
    EncodeFifo(true);
    Encode(audio, nullptr);
    Check(av_write_trailer(format.get()));
    // Checked because buffered data may fail to be written only here. It also clears `pb`, so
    // OutputFreer does not close it again.
    Check(avio_closep(&format->pb));
  });
  // Waits for the file to be complete and throws what a job threw, which no later call would
  // report.
  encoder->Drain();
}

}  // namespace host

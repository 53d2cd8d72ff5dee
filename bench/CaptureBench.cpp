// How fast a capture of a whole run goes: seconds of the run written per second of host time
// (run under `taskset -c 0,1` for a 2-core machine), and the capture's wall time beside the
// ffmpeg command-line tool (Debian's ffmpeg) encoding the very pictures the capture encodes,
// taken from the same run in the encoder's own pixel format, with the same settings and the
// run's sound from a WAV, both in the same run of the benchmark.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
}

#include "driver/MainSequence.h"
#include "host/capture/MediaWriter.h"
#include "host/capture/VideoFrames.h"
#include "host/capture/media/CaptureFormats.h"
#include "host/capture/media/PictureConversion.h"
#include "host/headless/Headless.h"
#include "host/picture/AspectPicture.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "pc/Services.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

using MachineStep = std::function<void(pc::Machine&)>;

// The loading screen, 11 s of the scene and the credits to the program's exit: about 28 s.
// Runs it headless with `extra` options; `atStart` and `atEnd` see the machine as the program
// starts and ends. Returns the emulated seconds run, or a negative number when the run failed.
double RunWholeIntro(const std::vector<std::string>& extra, const MachineStep& atStart = {},
                     const MachineStep& atEnd = {}) {
  std::vector<std::string> arguments = {"--headless", "--time-of-day", "12:00:00.00", "--at", "20:key=space"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  double runSeconds = 0;
  auto ended = [&](pc::Machine& machine) {
    runSeconds = static_cast<double>(machine.Now()) / pc::NanosecondsPerSecond;
    if (atEnd) atEnd(machine);
  };
  int exitCode = host::RunHeadless(host::ParseOptions(arguments).options,
                                   [&] {
                                     pc::Machine& machine = pc::CurrentMachine();
                                     if (atStart) atStart(machine);
                                     try {
                                       driver::RunIntro();
                                     } catch (...) {
                                       ended(machine);
                                       throw;
                                     }
                                     ended(machine);
                                   },
                                   {});
  return exitCode == 0 ? runSeconds : -1;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

fs::path ScratchFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("nightferry-" + name + "-" + std::to_string(getpid()));
  fs::create_directories(folder);
  return folder;
}

void CaptureFullRun(benchmark::State& state, const char* extension) {
  fs::path folder = ScratchFolder("capture-bench");
  fs::path file = folder / (std::string("run") + extension);
  double runSeconds = 0;
  for (auto _ : state) {
    double seconds = RunWholeIntro({"--video", file.string()});
    if (seconds < 0) {
      state.SkipWithError("the capture failed");
      break;
    }
    runSeconds += seconds;
  }
  if (fs::exists(file)) state.counters["bytes"] = static_cast<double>(fs::file_size(file));
  fs::remove_all(folder);
  state.counters["run_s_per_host_s"] = benchmark::Counter(runSeconds, benchmark::Counter::kIsRate);
}

void CaptureMp4(benchmark::State& state) { CaptureFullRun(state, ".mp4"); }
void CaptureMkv(benchmark::State& state) { CaptureFullRun(state, ".mkv"); }
BENCHMARK(CaptureMp4)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(CaptureMkv)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// Writes all of `pieces` to `fd`; false when the reader went away.
bool WriteFully(int fd, std::vector<iovec>& pieces) {
  std::size_t next = 0;
  while (next < pieces.size()) {
    int count = static_cast<int>(std::min<std::size_t>(pieces.size() - next, IOV_MAX));
    ssize_t written = writev(fd, &pieces[next], count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    auto left = static_cast<std::size_t>(written);
    while (next < pieces.size() && left >= pieces[next].iov_len) left -= pieces[next++].iov_len;
    if (left > 0) {
      pieces[next].iov_base = static_cast<char*>(pieces[next].iov_base) + left;
      pieces[next].iov_len -= left;
    }
  }
  return true;
}

// Every picture a capture hands its encoder, converted as the capture converts it. A whole run
// of them raw would take gigabytes; each distinct row is kept once, and the pictures replay as
// raw frames from those rows.
class PictureDump final : public host::MediaWriter {
 public:
  explicit PictureDump(AVPixelFormat format) : conversion(format, host::AspectPictureSize), frame(av_frame_alloc()) {
    frame->format = format;
    frame->width = host::AspectPictureSize.width;
    frame->height = host::AspectPictureSize.height;
    if (av_frame_get_buffer(frame, 0) < 0) throw std::runtime_error("no memory for a picture");
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(format);
    for (int plane = 0; plane < av_pix_fmt_count_planes(format); ++plane) {
      bool chroma = plane > 0 && (layout->flags & AV_PIX_FMT_FLAG_RGB) == 0;
      planes.push_back({av_image_get_linesize(format, frame->width, plane),
                        chroma ? AV_CEIL_RSHIFT(frame->height, layout->log2_chroma_h) : frame->height});
    }
  }
  ~PictureDump() override { av_frame_free(&frame); }

  void SendPicture(const host::RgbaImage& picture, std::int64_t, std::int64_t) override {
    conversion.Convert(picture, *frame);
    Keep();
  }
  void SendGraphics(const host::IndexedImage& screen, std::int64_t, std::int64_t) override {
    conversion.ConvertGraphics(screen, *frame);
    Keep();
  }
  void SendSame(std::int64_t, std::int64_t) override { order.push_back(distinct.size() - 1); }
  // The run's WAV carries the sound.
  void SendSound(std::span<const std::int16_t>) override {}
  void Finish() override {}

  std::size_t Pictures() const { return order.size(); }

  // Writes every picture in order to `fd` as raw frames; false when the reader went away.
  bool WriteAll(int fd) const {
    std::vector<iovec> pieces;
    for (std::size_t index : order) {
      pieces.clear();
      for (const std::string* row : distinct[index]) pieces.push_back({const_cast<char*>(row->data()), row->size()});
      if (!WriteFully(fd, pieces)) return false;
    }
    return true;
  }

 private:
  // The converted picture, row by row, as the next in order.
  void Keep() {
    std::vector<const std::string*>& rows = distinct.emplace_back();
    for (std::size_t plane = 0; plane < planes.size(); ++plane) {
      for (int y = 0; y < planes[plane].rows; ++y) {
        const char* row = reinterpret_cast<const char*>(frame->data[plane] + y * frame->linesize[plane]);
        rows.push_back(&*store.emplace(row, static_cast<std::size_t>(planes[plane].rowBytes)).first);
      }
    }
    order.push_back(distinct.size() - 1);
  }

  struct Plane {
    int rowBytes;
    int rows;
  };
  host::PictureConversion conversion;
  AVFrame* frame;
  std::vector<Plane> planes;
  std::unordered_set<std::string> store;
  std::vector<std::vector<const std::string*>> distinct;
  std::vector<std::size_t> order;
};

// The ffmpeg command line that encodes raw pictures from its standard input and the sound of
// `wav` as `format` says, into `output`.
std::vector<std::string> FfmpegArguments(const host::MediaFile::Format& format, const fs::path& wav,
                                         const fs::path& output) {
  const host::MediaFile::Picture& picture = format.picture;
  const host::MediaFile::Sound& sound = format.sound;
  // A capture at frames of their own times is one frame a refresh; the rate costs nothing.
  std::string rate = picture.frameRate.num != 0
                         ? std::to_string(picture.frameRate.num) + "/" + std::to_string(picture.frameRate.den)
                         : "70.086";
  std::string size =
      std::to_string(host::AspectPictureSize.width) + "x" + std::to_string(host::AspectPictureSize.height);
  std::vector<std::string> arguments = {
      "-nostdin",    "-y",       "-loglevel",  "error",
      "-f",          "rawvideo", "-pix_fmt",   av_get_pix_fmt_name(picture.pixelFormat),
      "-video_size", size,       "-framerate", rate};
  if (picture.pixelFormat == AV_PIX_FMT_YUV420P) {
    arguments.insert(arguments.end(), {"-color_range", "tv", "-colorspace", "bt709", "-color_primaries", "bt709",
                                       "-color_trc", "bt709"});
  }
  arguments.insert(arguments.end(), {"-i", "pipe:0", "-i", wav.string(), "-map", "0:v", "-map", "1:a", "-c:v",
                                     picture.codec, "-threads:v", std::to_string(picture.threads)});
  for (const auto& [key, value] : picture.options) {
    arguments.insert(arguments.end(), {std::string("-") + key + ":v", value});
  }
  arguments.insert(arguments.end(), {"-c:a", sound.codec, "-threads:a", "1", "-ar", std::to_string(sound.sampleRate),
                                     "-sample_fmt", av_get_sample_fmt_name(sound.sampleFormat)});
  if (sound.bitRate != 0) arguments.insert(arguments.end(), {"-b:a", std::to_string(sound.bitRate)});
  for (const auto& [key, value] : format.muxerOptions) {
    arguments.insert(arguments.end(), {std::string("-") + key, value});
  }
  arguments.insert(arguments.end(), {"-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-f",
                                     format.container, output.string()});
  return arguments;
}

// Runs ffmpeg on the dumped pictures fed through a pipe; returns its wall time, or a negative
// number when it failed (`errors` says why).
double RunFfmpeg(const PictureDump& dump, const std::vector<std::string>& arguments, std::string& errors) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);  // fewer wake-ups for pictures of megabytes
  auto start = std::chrono::steady_clock::now();
  testing_support::Child ffmpeg("ffmpeg", arguments, {.input = ends[0]});
  close(ends[0]);
  std::thread feeder([&dump, in = ends[1]] {
    dump.WriteAll(in);
    close(in);
  });
  testing_support::ToolRun run = ffmpeg.Wait();
  double seconds = SecondsSince(start);
  feeder.join();
  errors = run.errors;
  return run.exitCode == 0 ? seconds : -1;
}

// A whole run's capture, and ffmpeg encoding the same pictures and sound with the same
// settings: the wall time of each, the best of the iterations, and their ratio.
void CaptureBesideFfmpeg(benchmark::State& state, const char* extension, const host::MediaFile::Format& format) {
  if (!testing_support::OnPath("ffmpeg")) {
    state.SkipWithError("ffmpeg is not installed (Debian package ffmpeg)");
    return;
  }
  signal(SIGPIPE, SIG_IGN);  // a pipe whose reader failed says so by its error instead
  fs::path folder = ScratchFolder("ffmpeg-bench");
  fs::path wav = folder / "run.wav";
  PictureDump dump(format.picture.pixelFormat);
  std::optional<host::VideoFrames> frames;
  bool constantRate = format.picture.frameRate.num != 0;
  double runSeconds = RunWholeIntro(
      {"--audio", wav.string()},
      [&](pc::Machine& machine) {
        // As a capture starts: the screen the run found, then every latched frame.
        pc::Frame start;
        machine.Video().Latch(machine.Refreshes() - 1, start);
        frames.emplace(dump, constantRate, start);
        machine.SetFrameSink(
            [&](const pc::Frame& frame, bool changed) { frames->AddFrame(frame, machine.Now(), changed); });
      },
      [&](pc::Machine& machine) { frames->Finish(machine.Now()); });
  fs::path ours = folder / (std::string("ours") + extension);
  std::vector<std::string> arguments = FfmpegArguments(format, wav, folder / (std::string("ffmpeg") + extension));
  double oursBest = 0, ffmpegBest = 0;
  for (auto _ : state) {
    if (runSeconds < 0) {
      state.SkipWithError("the run failed");
      break;
    }
    auto start = std::chrono::steady_clock::now();
    if (RunWholeIntro({"--video", ours.string()}) < 0) {
      state.SkipWithError("the capture failed");
      break;
    }
    double oursSeconds = SecondsSince(start);
    std::string errors;
    double ffmpegSeconds = RunFfmpeg(dump, arguments, errors);
    if (ffmpegSeconds < 0) {
      state.SkipWithError(("ffmpeg failed: " + errors).c_str());
      break;
    }
    oursBest = oursBest == 0 ? oursSeconds : std::min(oursBest, oursSeconds);
    ffmpegBest = ffmpegBest == 0 ? ffmpegSeconds : std::min(ffmpegBest, ffmpegSeconds);
  }
  fs::remove_all(folder);
  state.counters["pictures"] = static_cast<double>(dump.Pictures());
  state.counters["ours_s"] = oursBest;
  state.counters["ffmpeg_s"] = ffmpegBest;
  if (ffmpegBest > 0) state.counters["ours_per_ffmpeg"] = oursBest / ffmpegBest;
}

void CaptureMp4BesideFfmpeg(benchmark::State& state) { CaptureBesideFfmpeg(state, ".mp4", host::SharedFormat()); }
void CaptureMkvBesideFfmpeg(benchmark::State& state) { CaptureBesideFfmpeg(state, ".mkv", host::ArchiveFormat()); }
BENCHMARK(CaptureMp4BesideFfmpeg)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(CaptureMkvBesideFfmpeg)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace

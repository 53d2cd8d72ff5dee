/*
 * Feeds a machine's frames, sound and input to the captures of a run, and keeps a failing capture
 * from stopping the rest. The constructor opens the files and then installs the sinks; from there
 * output passes through Feed to RunStep, which turns an error into a dropped capture and a flag
 * that EndRun puts into the exit code. Requests for a live video may come from other threads, wait
 * under a mutex and are taken up at the next frame. The order is construction, RunProgram, EndRun.
 */
#include "CaptureHub.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "host/message/ErrorLine.h"

namespace host {

// `outlets` is already moved from when `actions` is built, so the shot function is taken from
// `frontEnd`; this relies on the order in which the members are declared. The captures are opened
// before any sink is set, so that when one throws, the machine holds no sink into a half-built
// hub.
CaptureHub::CaptureHub(pc::Machine& target, const HostOptions& options, const pc::TimeOfDay& startTime,
                       ProgramDescriber describeProgram, FrontEndOutlets outlets)
    : machine(target),
      frontEnd(std::move(outlets)),
      actions(machine, std::move(describeProgram), frontEnd.shots,
              [this](const std::function<void()>& step) { RunStep(step, false); }) {
  for (const std::filesystem::path& path : options.audioFiles) {
    wavs.emplace_back(path, static_cast<int>(pc::OplSampleRate));
  }
  if (!options.videoFiles.empty()) {
    // The screen as the run found it, the start screen included, until the first refresh.
    pc::Frame start;
    machine.Video().Latch(machine.Refreshes() - 1, start);
    for (const std::filesystem::path& path : options.videoFiles) videos.emplace_back(path, start);
    progress.emplace(options.until);
  }
  if (!options.oplFiles.empty()) opl.emplace(options.oplFiles, machine.Chip());
  if (options.record) record.emplace_back(*options.record, startTime, options.cursor);

  if (frontEnd.frames || !videos.empty() || frontEnd.liveVideos) {
    machine.SetFrameSink([this](const pc::Frame& frame, bool changed) {
      if (frontEnd.frames) frontEnd.frames(frame, changed);
      // Requests are taken before the frame is fed: a video that starts here gets this frame, one
      // that ends here does not.
      if (liveVideoAsked.load(std::memory_order_acquire)) TakeLiveVideoRequest(frame);
      Feed(videos, [&](VideoCapture& video) { video.AddFrame(frame, machine.Now(), changed); });
      FeedLiveVideo([&](VideoCapture& video) { video.AddFrame(frame, machine.Now(), changed); });
      if (progress && !videos.empty()) progress->Show(machine.Now());
    });
  }
  if (frontEnd.sound || !wavs.empty() || !videos.empty() || frontEnd.liveVideos) {
    machine.SetAudioSink([this](std::span<const std::int16_t> samples) {
      if (frontEnd.sound) frontEnd.sound(samples);
      Feed(wavs, [&](WavWriter& wav) { wav.Append(samples); });
      Feed(videos, [&](VideoCapture& video) { video.AddAudio(samples); });
      FeedLiveVideo([&](VideoCapture& video) { video.AddAudio(samples); });
    });
  }
  if (!record.empty()) {
    machine.SetInputObserver([this](pc::Nanoseconds time, const pc::InputEvent& event) {
      Feed(record, [&](SessionRecord& lines) { lines.Write(time, event); });
    });
  }
  actions.Arm(options.actions);
}

CaptureHub::~CaptureHub() {
  machine.SetFrameSink({});
  machine.SetAudioSink({});
  machine.SetInputObserver({});
}

template <typename Capture, typename Step>
void CaptureHub::Feed(std::list<Capture>& captures, Step step) {
  for (auto capture = captures.begin(); capture != captures.end();) {
    // The flag keeps a failing video from reaching StopVideosOn, which erases from the very list
    // walked here and could leave `capture` dangling.
    if (RunStep([&] { step(*capture); }, std::is_same_v<Capture, VideoCapture>)) {
      ++capture;
    } else {
      capture = captures.erase(capture);  // and its temporary with it
    }
  }
}

bool CaptureHub::RunStep(const std::function<void()>& step, bool ofAVideo) {
  try {
    step();
    return true;
  } catch (const DiskFull& full) {
    // When another capture meets a full disk, the videos on it are dropped and the step runs again
    // from its start, so a step must bear repeating. With no video there, it fails at once.
    if (ofAVideo || !StopVideosOn(full.disk)) return Failed(full.what());
  } catch (const std::runtime_error& error) {
    return Failed(error.what());
  }
  try {
    step();
    return true;
  } catch (const std::runtime_error& error) {
    return Failed(error.what());
  }
}

bool CaptureHub::Failed(std::string_view line) {
  captureFailed = true;
  Say(line);
  return false;
}

bool CaptureHub::StopVideosOn(dev_t disk) {
  bool stopped = false, wasLive = !liveVideo.empty();
  for (std::list<VideoCapture>* list : {&videos, &liveVideo}) {
    for (auto video = list->begin(); video != list->end();) {
      if (video->File().Disk() != disk) {
        ++video;
        continue;
      }
      // A video given up for room counts as a failed capture even if the second try then succeeds.
      Failed(video->File().FailureLine(std::strerror(ENOSPC)));
      video = list->erase(video);
      stopped = true;
    }
  }
  if (wasLive && liveVideo.empty()) LiveVideoDropped();
  return stopped;
}

template <typename Capture, typename Step>
void CaptureHub::Complete(std::list<Capture>& captures, Step step) {
  Feed(captures, step);
  captures.clear();
}

void CaptureHub::StartLiveVideo(const std::filesystem::path& path) {
  std::lock_guard lock(liveVideoMutex);
  liveVideoStart = path;
  liveVideoEnd = false;
  liveVideoWanted.store(true, std::memory_order_release);
  liveVideoAsked.store(true, std::memory_order_release);
}

void CaptureHub::EndLiveVideo() {
  std::lock_guard lock(liveVideoMutex);
  // A start that no frame has taken up yet is withdrawn, and no file is made for it.
  liveVideoStart.reset();
  liveVideoEnd = true;
  liveVideoWanted.store(false, std::memory_order_release);
  liveVideoAsked.store(true, std::memory_order_release);
}

void CaptureHub::TakeLiveVideoRequest(const pc::Frame& frame) {
  std::optional<std::filesystem::path> start;
  bool end = false;
  {
    // The request is only moved out under the lock. The work below must run without it, because
    // LiveVideoDropped takes the same mutex and would deadlock. With the flag cleared inside the
    // lock, a request made just afterwards is kept for the next refresh.
    std::lock_guard lock(liveVideoMutex);
    liveVideoAsked.store(false, std::memory_order_relaxed);
    start = std::exchange(liveVideoStart, std::nullopt);
    end = std::exchange(liveVideoEnd, false);
  }
  if (end && !liveVideo.empty()) FinishLiveVideo();
  if (!start || !liveVideo.empty()) return;
  // The sound so far was handed over just before this refresh: the video's sound starts here too.
  if (RunStep([&] { liveVideo.emplace_back(*start, frame, machine.Now()); }, true)) {
    liveVideoPath = *start;
    Say("recording " + liveVideoPath.filename().string());
  } else {
    LiveVideoDropped();
  }
}

template <typename Step>
void CaptureHub::FeedLiveVideo(Step step) {
  // Without this check, having no live video would look the same as having just lost it.
  if (liveVideo.empty()) return;
  Feed(liveVideo, step);
  if (liveVideo.empty()) LiveVideoDropped();
}

void CaptureHub::FinishLiveVideo() {
  bool saved = false;
  Complete(liveVideo, [&](VideoCapture& video) {
    video.Finish(machine.Now());
    // Reached only when Finish did not throw; the list is emptied either way, so it cannot tell.
    saved = true;
  });
  if (saved) Say("saved " + liveVideoPath.filename().string());
}

void CaptureHub::LiveVideoDropped() {
  std::lock_guard lock(liveVideoMutex);
  if (!liveVideoStart) liveVideoWanted.store(false, std::memory_order_release);
}

void CaptureHub::Say(std::string_view line) {
  if (progress) progress->End();
  SayError(line);
}

int CaptureHub::RunProgram(const Program& program) {
  Feed(record, [](SessionRecord& lines) { lines.Start(); });
  return RunToEnd([&] {
    // However the program ends, the progress line ends first, before any line about it.
    struct EndProgress {
      std::optional<ProgressLine>& line;
      // A destructor, so that it also runs when the program leaves by an exception.
      ~EndProgress() {
        if (line) line->End();
      }
    } endProgress{progress};
    program();
  });
}

int CaptureHub::EndRun(int programExitCode, const std::function<bool()>& stoppedFromOutside) {
  // Comes first, while the captures are still open to any sound it hands to the audio sink.
  machine.SyncAudio();
  Complete(wavs, [](WavWriter& wav) { wav.Close(); });
  Complete(videos, [this](VideoCapture& video) { video.Finish(machine.Now()); });
  if (!liveVideo.empty()) FinishLiveVideo();
  Complete(record, [](SessionRecord& lines) { lines.Close(); });
  if (opl) {
    for (const std::string& failure : opl->Finish()) Failed(failure);
    opl.reset();
  }
  progress.reset();
  // A run stopped from outside ends there: what it was asked to capture at the end is not its end.
  try {
    // The videos are closed by now, so an end action that meets a full disk finds none to stop and
    // fails without a second try.
    if (!stoppedFromOutside()) actions.RunEndActions();
  } catch (const pc::ProgramEnded&) {
    // A stop from outside while the end's actions ran: the program had ended, its code stands.
  }
  // The flag is read last, so that failures of the end actions count too.
  return RunExitCode(programExitCode, captureFailed);
}

}  // namespace host

#include "CaptureHub.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "host/message/ErrorLine.h"

namespace host {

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

  if (frontEnd.frames || !videos.empty()) {
    machine.SetFrameSink([this](const pc::Frame& frame) {
      if (frontEnd.frames) frontEnd.frames(frame);
      Feed(videos, [&](VideoCapture& video) { video.AddFrame(frame, machine.Now()); });
      if (progress && !videos.empty()) progress->Show(machine.Now());
    });
  }
  if (frontEnd.sound || !wavs.empty() || !videos.empty()) {
    machine.SetAudioSink([this](std::span<const std::int16_t> samples) {
      if (frontEnd.sound) frontEnd.sound(samples);
      Feed(wavs, [&](WavWriter& wav) { wav.Append(samples); });
      Feed(videos, [&](VideoCapture& video) { video.AddAudio(samples); });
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
  bool stopped = false;
  for (auto video = videos.begin(); video != videos.end();) {
    if (video->File().Disk() != disk) {
      ++video;
      continue;
    }
    Failed(video->File().FailureLine(std::strerror(ENOSPC)));
    video = videos.erase(video);
    stopped = true;
  }
  return stopped;
}

template <typename Capture, typename Step>
void CaptureHub::Complete(std::list<Capture>& captures, Step step) {
  Feed(captures, step);
  captures.clear();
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
      ~EndProgress() {
        if (line) line->End();
      }
    } endProgress{progress};
    program();
  });
}

int CaptureHub::EndRun(int programExitCode, const std::function<bool()>& stoppedFromOutside) {
  machine.SyncAudio();
  Complete(wavs, [](WavWriter& wav) { wav.Close(); });
  Complete(videos, [this](VideoCapture& video) { video.Finish(machine.Now()); });
  Complete(record, [](SessionRecord& lines) { lines.Close(); });
  if (opl) {
    for (const std::string& failure : opl->Finish()) Failed(failure);
    opl.reset();
  }
  progress.reset();
  // A run stopped from outside ends there: what it was asked to capture at the end is not its end.
  try {
    if (!stoppedFromOutside()) actions.RunEndActions();
  } catch (const pc::ProgramEnded&) {
    // A stop from outside while the end's actions ran: the program had ended, its code stands.
  }
  return RunExitCode(programExitCode, captureFailed);
}

}  // namespace host

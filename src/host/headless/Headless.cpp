#include "Headless.h"

#include <list>
#include <optional>
#include <stdexcept>

#include "host/capture/OplCapture.h"
#include "host/capture/VideoCapture.h"
#include "host/capture/Wav.h"
#include "host/message/ErrorLine.h"
#include "host/run/Actions.h"
#include "host/run/MachineSetup.h"
#include "host/run/ProgressLine.h"
#include "host/run/StartScreen.h"
#include "host/run/StopSignals.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"

namespace host {

int RunHeadless(const HostOptions& options, const Program& program, const ProgramDescriber& describeProgram) {
  if (!CaptureTargetsWritable(options)) return BadCaptureExitCode;
  pc::Machine machine(MachineOptionsFor(options, pc::ClockKind::Emulated, StartTimeOfDay(options.timeOfDay)));
  PrepareStartScreen(machine, options.cursor);
  pc::CurrentMachineScope inUse(machine);
  StopSignals signals([&machine](int signal) { machine.RequestStop(StopExitCode(signal)); });

  try {
    // Lists: a writer never moves once it is made.
    std::list<WavWriter> wavs;
    for (const std::filesystem::path& path : options.audioFiles)
      wavs.emplace_back(path, static_cast<int>(pc::OplSampleRate));
    std::list<VideoCapture> videos;
    std::optional<ProgressLine> progress;
    if (!options.videoFiles.empty()) {
      // The screen as the run found it, the start screen included, until the first refresh.
      pc::Frame start;
      machine.Video().Latch(machine.Refreshes() - 1, start);
      for (const std::filesystem::path& path : options.videoFiles) videos.emplace_back(path, start);
      progress.emplace(options.until);
      machine.SetFrameSink([&](const pc::Frame& frame) {
        for (VideoCapture& video : videos) video.AddFrame(frame, machine.Now());
        progress->Show(machine.Now());
      });
    }
    if (!wavs.empty() || !videos.empty()) {
      machine.SetAudioSink([&wavs, &videos](std::span<const std::int16_t> samples) {
        for (WavWriter& wav : wavs) wav.Append(samples);
        for (VideoCapture& video : videos) video.AddAudio(samples);
      });
    }
    std::optional<OplCapture> opl;
    if (!options.oplFiles.empty()) opl.emplace(options.oplFiles, machine.Chip());
    ActionRunner actions(machine, describeProgram);
    actions.Arm(options.actions);
    int exitCode = RunToEnd([&] {
      // However the program ends, the progress line ends first, before any line about it.
      struct EndProgress {
        std::optional<ProgressLine>& line;
        ~EndProgress() {
          if (line) line->End();
        }
      } endProgress{progress};
      program();
    });
    machine.SyncAudio();
    // Each capture is completed however the run ended, a signal included; one that cannot be
    // says so and the others are still completed.
    bool captureFailed = false;
    for (WavWriter& wav : wavs) captureFailed |= !CompleteCapture([&] { wav.Close(); });
    for (VideoCapture& video : videos) captureFailed |= !CompleteCapture([&] { video.Finish(machine.Now()); });
    if (opl) captureFailed |= ReportFailures(opl->Finish());
    // A run stopped by a signal ends there: what it was asked to capture at the end is not its end.
    if (signals.Caught() == 0) actions.RunEndActions();
    return RunExitCode(exitCode, captureFailed || actions.CaptureFailed());
  } catch (const std::runtime_error& error) {
    SayError(error.what());
    return 1;
  }
}

}  // namespace host

#include "Headless.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "Actions.h"
#include "Captures.h"
#include "ProgressLine.h"
#include "OplLog.h"
#include "StartScreen.h"
#include "VideoCapture.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"

namespace host {

int RunHeadless(const HostOptions& options, const Program& program, const ProgramDescriber& describeProgram) {
  pc::MachineOptions machineOptions;
  machineOptions.clock = pc::ClockKind::Emulated;
  machineOptions.startTime = StartTimeOfDay(options.timeOfDay);
  machineOptions.limit = options.until.value_or(pc::NeverNs);
  pc::Machine machine(machineOptions);
  PrepareStartScreen(machine, options.cursor);
  pc::CurrentMachineScope inUse(machine);

  try {
    std::optional<WavWriter> wav;
    if (options.audio) wav.emplace(*options.audio, static_cast<int>(pc::OplSampleRate));
    std::optional<VideoCapture> video;
    std::optional<ProgressLine> progress;
    if (options.video) {
      // The screen as the run found it, the start screen included, until the first refresh.
      pc::Frame start;
      machine.Video().Latch(machine.Refreshes() - 1, start);
      video.emplace(*options.video, start);
      progress.emplace(options.until);
      machine.SetFrameSink([&](const pc::Frame& frame) {
        video->AddFrame(frame, machine.Now());
        progress->Show(machine.Now());
      });
    }
    if (wav || video) {
      machine.SetAudioSink([&wav, &video](std::span<const std::int16_t> samples) {
        if (wav) wav->Append(samples);
        if (video) video->AddAudio(samples);
      });
    }
    std::optional<OplCapture> opl;
    if (options.opl) opl.emplace(*options.opl, machine.Chip());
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
    if (wav) wav->Close();
    if (video) video->Finish(machine.Now());
    // The program's last writes fall on the last sample; one more sample holds them.
    if (opl) opl->Finish(machine.Chip().SamplesRendered() + 1);
    actions.RunEndActions();
    return exitCode;
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "nightferry: %s\n", error.what());
    return 1;
  }
}

}  // namespace host

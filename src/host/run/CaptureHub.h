#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <span>
#include <string_view>

#include "Actions.h"
#include "Options.h"
#include "ProgramEnd.h"
#include "ProgressLine.h"
#include "SessionRecord.h"
#include "StateDump.h"
#include "host/capture/OplCapture.h"
#include "host/capture/VideoCapture.h"
#include "host/capture/Wav.h"
#include "pc/Machine.h"

namespace host {

// What a front end does itself with the machine's output, besides capturing it; each may be empty.
struct FrontEndOutlets {
  std::function<void(const pc::Frame&)> frames;              // every latched frame, e.g. to a window
  std::function<void(std::span<const std::int16_t>)> sound;  // every stereo sample, e.g. to a sound device
  ActionRunner::ShotTaker shots;                             // shot= of what it shows; empty: the latched frame
};

// Everything a run writes as it goes, for every front end: the WAV, the video, the OPL log, the
// session record, and the scripted actions with their shots; and the rules of a run's end. It
// hands the machine its sinks, so both front ends capture alike.
//
// A capture that fails during the run stops alone: one line on standard error, its temporary
// removed and nothing under its name (the record keeps its whole lines), while the run and the
// other captures go on. The exit code is then the program's own, or 1 where that is 0. On a
// full disk the videos written there, which are what fills a disk, stop first: the capture that
// met the full disk tries once more in the room they leave.
class CaptureHub {
 public:
  // Opens every capture the options ask for, once the machine shows its start screen; throws
  // std::runtime_error with one line when one cannot be opened.
  CaptureHub(pc::Machine& machine, const HostOptions& options, const pc::TimeOfDay& startTime,
             ProgramDescriber describeProgram, FrontEndOutlets outlets = {});
  ~CaptureHub();
  CaptureHub(const CaptureHub&) = delete;
  CaptureHub& operator=(const CaptureHub&) = delete;

  // The program's thread: runs the program to its end (RunToEnd) and returns its exit code.
  int RunProgram(const Program& program);
  // The program's thread, after RunProgram: completes every capture, however the program ended;
  // then, unless the run was stopped from outside, carries out the actions of the end. Returns
  // the process's exit code.
  int EndRun(int programExitCode, const std::function<bool()>& stoppedFromOutside);

 private:
  void Say(std::string_view line);
  // Runs one step of a capture; false, after its line, when it failed.
  bool RunStep(const std::function<void()>& step, bool ofAVideo);
  bool Failed(std::string_view line);
  // Stops the videos written on that disk; false when there are none.
  bool StopVideosOn(dev_t disk);
  // Runs `step` on each capture still going; one that fails is dropped.
  template <typename Capture, typename Step>
  void Feed(std::list<Capture>& captures, Step step);
  // Feeds the captures their last step; they are over then, whole or dropped.
  template <typename Capture, typename Step>
  void Complete(std::list<Capture>& captures, Step step);

  pc::Machine& machine;
  FrontEndOutlets frontEnd;
  std::optional<ProgressLine> progress;
  // Lists: a capture never moves once it is made.
  std::list<WavWriter> wavs;
  std::list<VideoCapture> videos;
  std::optional<OplCapture> opl;    // one log of the chip for all its files
  std::list<SessionRecord> record;  // none or one
  ActionRunner actions;
  bool captureFailed = false;
};

}  // namespace host

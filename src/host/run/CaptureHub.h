#pragma once
#include <cstdint>
#include <functional>
#include <atomic>
#include <list>
#include <mutex>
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
  pc::Machine::FrameSink frames;                             // every latched frame, e.g. to a window
  std::function<void(std::span<const std::int16_t>)> sound;  // every stereo sample, e.g. to a sound device
  ActionRunner::ShotTaker shots;                             // shot= of what it shows; empty: the latched frame
  bool liveVideos = false;  // whether the front end starts videos during the run (StartLiveVideo)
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

  // Any thread, with FrontEndOutlets' liveVideos: a video of the run from the next refresh on,
  // as --video writes one but with its time counted from that refresh; EndLiveVideo ends it at
  // the refresh after and puts it in place. Each names the file in one line on standard error;
  // one that fails is a failed capture of the run. One such video at a time.
  void StartLiveVideo(const std::filesystem::path& path);
  void EndLiveVideo();
  // Any thread: whether a live video is asked for and has not failed.
  bool LiveVideoWanted() const { return liveVideoWanted.load(std::memory_order_acquire); }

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
  // The program's thread, at a refresh: starts or ends the live video asked for.
  void TakeLiveVideoRequest(const pc::Frame& frame);
  template <typename Step>
  void FeedLiveVideo(Step step);
  // Completes the live video and names it.
  void FinishLiveVideo();
  // The live video failed: it is no longer wanted, unless a new one was asked for meanwhile.
  void LiveVideoDropped();

  pc::Machine& machine;
  FrontEndOutlets frontEnd;
  std::optional<ProgressLine> progress;
  // Lists: a capture never moves once it is made.
  std::list<WavWriter> wavs;
  std::list<VideoCapture> videos;
  std::list<VideoCapture> liveVideo;  // none or one
  std::filesystem::path liveVideoPath;
  std::optional<OplCapture> opl;    // one log of the chip for all its files
  std::list<SessionRecord> record;  // none or one
  ActionRunner actions;
  bool captureFailed = false;
  // What the front end asked of the live video, for the next refresh: a file to start, or an end.
  std::mutex liveVideoMutex;
  std::optional<std::filesystem::path> liveVideoStart;
  bool liveVideoEnd = false;
  std::atomic<bool> liveVideoAsked{false};
  std::atomic<bool> liveVideoWanted{false};
};

}  // namespace host

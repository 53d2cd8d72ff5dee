#pragma once
#include <optional>

#include "PagePicture.h"
#include "host/capture/NumberedShots.h"
#include "host/run/CaptureHub.h"
#include "host/run/Options.h"
#include "host/run/PointerMotion.h"
#include "host/run/ProgramEnd.h"
#include "host/web/PageKeys.h"
#include "host/web/PageSound.h"
#include "pc/Machine.h"

namespace host {

// One run of the program in the page, on the real clock as in the window: the program's waits
// sleep on the browser's timer, and between them the page's events come in here. The picture
// goes to the canvas at the display's pace, the sound to the AudioWorklet as the machine makes
// it, and the run's files, written by the capture hub, stay in the page's folder.
class PageRun {
 public:
  // Opens the run's files; throws std::runtime_error with one line when one cannot be written.
  PageRun(const HostOptions& options, const pc::TimeOfDay& startTime, const ProgramDescriber& describeProgram,
          PagePicture& picture);

  // Returns the exit code, after the run's files are complete.
  int Run(const Program& program);

  // What a key on the page does.
  enum class KeyUse { NotOurs, Taken, ToggleFullscreen };
  KeyUse Press(const PageKeyPress& key);
  // Pointer motion in page pixels over a picture `span` page pixels wide and high.
  void Move(int dx, int dy, Size span);
  // At the display's refresh: the frame the display shows now goes to the canvas.
  void Paint(Size viewport) { picture.Show(machine.DisplayedFrame(), viewport); }
  std::uint64_t Refreshes() const { return machine.Refreshes(); }
  // After the run, however it ended: the last of its sound goes to the page.
  void SendLastSound() { sound.Send(true); }

 private:
  PageSound sound;  // before the machine, whose waits send it
  pc::Machine machine;
  std::optional<CaptureHub> captures;  // once the start screen is set
  NumberedShots numberedShots;
  PagePicture& picture;
  MotionToUnits motionX, motionY;
};

}  // namespace host

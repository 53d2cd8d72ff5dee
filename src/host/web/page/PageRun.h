#pragma once
#include <memory>
#include <optional>

#include "host/capture/NumberedShots.h"
#include "host/capture/Wav.h"
#include "PagePicture.h"
#include "host/run/Actions.h"
#include "host/run/Options.h"
#include "host/run/PointerMotion.h"
#include "host/run/ProgramEnd.h"
#include "host/run/SessionRecord.h"
#include "host/web/PageKeys.h"
#include "pc/Machine.h"

namespace host {

// One run of the program in the page, on the real clock as in the window: the program's waits
// sleep on the browser's timer, and between them the page's events come in here. The picture
// goes to the canvas at the display's pace, the sound to the AudioWorklet as the machine makes
// it, and the files of the run stay in the page's folder.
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

 private:
  std::optional<SessionRecord> record;
  std::optional<WavWriter> wav;
  pc::Machine machine;
  ActionRunner actions;
  NumberedShots numberedShots;
  PagePicture& picture;
  MotionToUnits motionX, motionY;
};

}  // namespace host

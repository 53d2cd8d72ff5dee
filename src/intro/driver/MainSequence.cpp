#include "MainSequence.h"

#include <algorithm>

#include "Graphics.h"
#include "bgi/Graph.h"
#include "crt/Console.h"
#include "crt/Runtime.h"
#include "hsc/TimerPlayer.h"
#include "music/Music.h"
#include "music/Song.h"
#include "pc/CursorShape.h"
#include "pc/Services.h"
#include "scene/FrameLoop.h"
#include "scene/SceneMemory.h"
#include "toolkit/Credits.h"
#include "toolkit/Typewriter.h"
#include "toolkit/VgaHelpers.h"

namespace driver {

namespace {

// A banner line: from column 1 of the cursor's row, spinner in random colours, light grey.
void TypeBanner(std::string_view text, std::int16_t delayMs) {
  toolkit::TypeText(text, 1, static_cast<std::uint8_t>(crt::WhereY()),
                    {.randomSpinColours = true, .spinner = true, .colour = 7, .delayMs = delayMs});
}

void EmptyKeyboard() {
  while (crt::KeyPressed()) crt::ReadKey();  // an extended key's second read comes round too
}

}  // namespace

void StartUp() {
  crt::StartRuntime();
  ScenePalette.fill(0);
  scene::ClearSceneGlobals();
  music::ClearMusicGlobals();
  crt::StartConsole();
  bgi::StartGraphKernel();
  toolkit::InitToolkit();
}

void EnterSceneMode() {
  StartGraphics();
  ApplyScenePalette();
  std::copy_n(scene::ScenePicture.begin() + scene::PicturePaletteOffset, ScenePalette.size(), ScenePalette.begin());
}

void RunIntro() {
  StartUp();
  crt::WriteLn();
  toolkit::SetCursorShape(pc::cursor::OffBit, 0);  // no cursor
  TypeBanner("L0ADiNG! W8 or ... Die?...", 150);
  crt::WriteLn();
  TypeBanner("CoMMeNT: TRY 2 MoVe uR MouSe WHeN THe iNTRo WoRKS!", 100);
  crt::GotoXY(15, 13);
  music::StageSong();
  crt::Write("..");
  EnterSceneMode();
  EmptyKeyboard();
  do {
    ApplyScenePalette();
    scene::RunScene();
  } while (!crt::KeyPressed());
  toolkit::ShowCredits();
  // No key was waiting after the fade: the program ends in graphics mode. The player's tick
  // must not outlive the program, so it is stopped on this way out too.
  music::StopMusic();
  pc::Terminate(0);
}

void DescribeProgramState(pc::StateReport& report) {
  scene::DescribeScene(report);
  music::DescribeSong(report);
  hsc::DescribePlayer(report);
}

}  // namespace driver

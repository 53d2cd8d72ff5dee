#include "MainSequence.h"

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "pc/Services.h"
#include "toolkit/Typewriter.h"
#include "toolkit/VgaHelpers.h"

namespace driver {

namespace {

// Before the program's own code: the runtime clears the globals, then the console and the
// graphics kernel set themselves up, then the toolkit.
void StartUp() {
  crt::StartRuntime();
  crt::StartConsole();
  toolkit::InitToolkit();
}

// A banner line: from column 1 of the cursor's row, spinner in random colours, light grey.
void TypeBanner(std::string_view text, std::int16_t delayMs) {
  toolkit::TypeText(text, 1, static_cast<std::uint8_t>(crt::WhereY()), true, false, true, 7, delayMs);
}

}  // namespace

void RunIntro() {
  StartUp();
  crt::WriteLn();
  toolkit::SetCursorShape(0x20, 0);
  TypeBanner("L0ADiNG! W8 or ... Die?...", 150);
  crt::WriteLn();
  TypeBanner("CoMMeNT: TRY 2 MoVe uR MouSe WHeN THe iNTRo WoRKS!", 100);
  crt::GotoXY(15, 13);
  pc::Terminate(0);
}

}  // namespace driver

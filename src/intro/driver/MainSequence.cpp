#include "MainSequence.h"

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "pc/Services.h"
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

}  // namespace

void RunIntro() {
  StartUp();
  crt::WriteLn();
  toolkit::SetCursorShape(0x20, 0);
  crt::WriteLn();
  crt::GotoXY(15, 13);
  pc::Terminate(0);
}

}  // namespace driver

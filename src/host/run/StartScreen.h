#pragma once
#include <optional>

#include "Options.h"
#include "pc/Machine.h"

namespace host {

// What the text screen holds before the program starts: a DOS prompt line with the cursor
// below it, or a blank screen with the cursor where a test wants it.
void PrepareStartScreen(pc::Machine& machine, const std::optional<StartCursor>& cursor);

}  // namespace host

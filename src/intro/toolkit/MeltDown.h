#pragma once

namespace toolkit {

// Runs the graphics screen down: from the bottom row up, each row is copied into every row
// beneath it, straight into video memory and unpaced.
void MeltDown();

}  // namespace toolkit

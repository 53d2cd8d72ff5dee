#pragma once
#include <filesystem>

#include "pc/Frame.h"

namespace host {

// The screen as the card holds it, indexed with the DAC's palette (shot=); and as a 4:3 monitor
// shows it, 1600 x 1200 (shot43=). Whole files or none (AtomicFile.h); std::runtime_error with
// a one-line reason when one cannot be written.
void SaveScreenShot(const std::filesystem::path& path, const pc::Frame& frame);
void SaveAspectShot(const std::filesystem::path& path, const pc::Frame& frame);

}  // namespace host

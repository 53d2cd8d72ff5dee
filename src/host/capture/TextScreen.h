#pragma once
#include <filesystem>
#include <string>

#include "pc/Frame.h"

namespace host {

// The 80 x 25 text screen as UTF-8, code page 437 mapped to Unicode, 25 lines.
std::string TextScreenAsUtf8(const pc::Frame& frame);
// A whole file or none (AtomicFile.h); std::runtime_error with a one-line reason.
void SaveText(const std::filesystem::path& path, const std::string& text);

}  // namespace host

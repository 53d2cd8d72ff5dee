#pragma once
#include <filesystem>
#include <string>

namespace host {

// What a capture is named: a file whose name ends in its format's extension (in any case), or
// standard output, "-", for a format that can be written as a stream. A capture that comes in
// more than one format names the format before the "-": mkv:-, vgm:-, dro:-.
enum class CaptureKind { Sound, Video, OplLog, Picture, Text, State };

// Why `name` cannot name a capture of that kind, as the end of an error line; empty when it can.
std::string WhyNotACaptureName(CaptureKind kind, const std::string& name);

// Whether the name is standard output: "-", or a format and "-".
bool IsStandardOutput(const std::filesystem::path& name);

// The extension of the format a name asks for, in lower case with its dot: ".mkv" for "run.MKV"
// and for "mkv:-"; empty for "-".
std::string FormatExtension(const std::filesystem::path& name);

}  // namespace host

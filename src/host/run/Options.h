#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/Keyboard.h"
#include "pc/Machine.h"

namespace host {

// One `--at WHEN:ACTION` of the command line.
struct ScriptedAction {
  enum class When { AtTime, AtModeChange, AtEnd } when = When::AtTime;
  pc::Nanoseconds time = 0;
  enum class Kind { Key, Mouse, Shot, AspectShot, Text, State } kind = Kind::Key;
  bool IsCapture() const { return kind != Kind::Key && kind != Kind::Mouse; }
  pc::KeyStroke key;
  int dx = 0, dy = 0;
  std::filesystem::path file;
};

struct StartCursor {
  int column = 1, row = 1;
  bool operator==(const StartCursor&) const = default;
};

// Who draws the window: chosen by what the host has, or asked for.
enum class RendererChoice { Auto, Software, Gpu };

struct HostOptions {
  bool headless = false;
  std::optional<pc::TimeOfDay> timeOfDay;
  std::optional<StartCursor> cursor;
  std::optional<pc::Nanoseconds> until;
  std::vector<ScriptedAction> actions;
  // Each capture option may be given again: every file is written.
  std::vector<std::filesystem::path> audioFiles;  // FILE.wav
  std::vector<std::filesystem::path> videoFiles;  // FILE.mp4 or FILE.mkv
  std::vector<std::filesystem::path> oplFiles;    // the chip's register log, FILE.vgm or FILE.dro
  std::optional<std::filesystem::path> record;
  bool fullscreen = false;
  int scale = 0;                           // 0: the largest 4:3 window that fits
  std::optional<RendererChoice> renderer;  // none: chosen by what the host has
  std::optional<int> volume;               // the window's sound device, in percent; none: full
  bool verbose = false;
  bool help = false;
  bool version = false;
};

// Either the options, or one line that names the bad option and says what is wrong with it.
struct ParsedOptions {
  HostOptions options;
  std::string error;
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);
// Applies the words of one `--at` (a line of a script has the same words) to the options:
// WHEN:ACTION, or start:time-of-day=HH:MM:SS.CC and start:cursor=COL,ROW for the start options,
// each of which a run has once, whichever form gives it. Returns why the words are bad, or
// nothing.
std::string ApplyAtWords(std::string_view words, HostOptions& options);
const char* UsageText();

}  // namespace host

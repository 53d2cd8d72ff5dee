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
};

// Who draws the window: chosen by what the host has, or asked for.
enum class RendererChoice { Auto, Software, Gpu };

struct HostOptions {
  bool headless = false;
  std::optional<pc::TimeOfDay> timeOfDay;
  std::optional<StartCursor> cursor;
  std::optional<pc::Nanoseconds> until;
  std::vector<ScriptedAction> actions;
  std::optional<std::filesystem::path> audio;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> video;  // .mp4 or .mkv
  std::optional<std::filesystem::path> opl;    // the chip's register log, FILE.vgm or FILE.dro
  bool fullscreen = false;
  int scale = 0;  // 0: the largest 4:3 window that fits
  RendererChoice renderer = RendererChoice::Auto;
  bool verbose = false;
  bool help = false;
};

// Either the options, or one line that names the bad option and says what is wrong with it.
struct ParsedOptions {
  HostOptions options;
  std::string error;
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);
// Applies the words of one `--at` (a line of a script has the same words) to the options:
// WHEN:ACTION, or start:time-of-day=HH:MM:SS.CC and start:cursor=COL,ROW for the start options.
// Returns why the words are bad, or nothing.
std::string ApplyAtWords(std::string_view words, HostOptions& options);
const char* UsageText();

}  // namespace host

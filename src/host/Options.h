#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pc/Keyboard.h"
#include "pc/Machine.h"

namespace host {

// One `--at WHEN:ACTION` of the command line.
struct ScriptedAction {
  enum class When { AtTime, AtModeChange, AtEnd } when = When::AtTime;
  pc::Nanoseconds time = 0;
  enum class Kind { Key, Mouse, Shot, Text, State } kind = Kind::Key;
  bool IsCapture() const { return kind == Kind::Shot || kind == Kind::Text || kind == Kind::State; }
  pc::KeyStroke key;
  int dx = 0, dy = 0;
  std::filesystem::path file;
};

struct StartCursor {
  int column = 1, row = 1;
};

struct HostOptions {
  bool headless = false;
  std::optional<pc::TimeOfDay> timeOfDay;
  std::optional<StartCursor> cursor;
  std::optional<pc::Nanoseconds> until;
  std::vector<ScriptedAction> actions;
  std::optional<std::filesystem::path> audio;
  bool fullscreen = false;
  int scale = 0;  // 0: the largest 4:3 window that fits
  bool help = false;
};

// Either the options, or one line that names the bad option and says what is wrong with it.
struct ParsedOptions {
  HostOptions options;
  std::string error;
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);
const char* UsageText();

}  // namespace host

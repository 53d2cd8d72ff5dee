#include "Options.h"

#include <algorithm>
#include <charconv>

#include "ScriptFile.h"
#include "host/capture/OplLog.h"
#include "host/message/Quoted.h"
#include "pc/UsKeyboard.h"

namespace host {

namespace {

// The longest a quoted option or value gets in an error line.
constexpr std::size_t LongestQuotedValue = 60;

bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc{} && result.ptr == end;
}

bool ParsePair(std::string_view text, int& first, int& second) {
  std::size_t comma = text.find(',');
  return comma != std::string_view::npos && ParseInt(text.substr(0, comma), first) &&
         ParseInt(text.substr(comma + 1), second);
}

// Seconds with an optional decimal fraction, as nanoseconds: read digit by digit, so that the
// nanoseconds a record writes come back exactly. Digits past the ninth decimal are dropped.
bool ParseSeconds(std::string_view text, pc::Nanoseconds& time) {
  std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() && fraction.empty()) return false;
  if (!digits(whole) || !digits(fraction) || whole.size() > 9) return false;
  pc::Nanoseconds seconds = 0, nanoseconds = 0;
  for (char c : whole) seconds = seconds * 10 + (c - '0');
  for (std::size_t i = 0; i < 9; ++i) nanoseconds = nanoseconds * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  time = seconds * pc::NanosecondsPerSecond + nanoseconds;
  return true;
}

bool ParseTimeOfDay(std::string_view text, pc::TimeOfDay& time) {
  // HH:MM:SS.CC
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return false;
  return ParseInt(text.substr(0, 2), time.hours) && ParseInt(text.substr(3, 2), time.minutes) &&
         ParseInt(text.substr(6, 2), time.seconds) && ParseInt(text.substr(9, 2), time.hundredths) && time.hours < 24 &&
         time.minutes < 60 && time.seconds < 60 && time.hours >= 0 && time.minutes >= 0 && time.seconds >= 0 &&
         time.hundredths >= 0;
}

bool ParseCursor(std::string_view text, StartCursor& cursor) {
  return ParsePair(text, cursor.column, cursor.row) && cursor.column >= 1 && cursor.column <= pc::TextColumns &&
         cursor.row >= 1 && cursor.row <= pc::TextRows;
}

constexpr const char* TimeOfDayForm = "expected HH:MM:SS.CC";
constexpr const char* CursorForm = "expected COL,ROW within 1..80, 1..25";

// What a record writes first: the options that set the machine up before the program starts.
std::string ParseStartOption(std::string_view what, HostOptions& options) {
  std::size_t equals = what.find('=');
  std::string_view kind = what.substr(0, equals);
  std::string_view value = equals == std::string_view::npos ? std::string_view{} : what.substr(equals + 1);
  if (kind == "time-of-day") {
    pc::TimeOfDay time;
    if (!ParseTimeOfDay(value, time)) return TimeOfDayForm;
    options.timeOfDay = time;
    return {};
  }
  if (kind == "cursor") {
    StartCursor cursor;
    if (!ParseCursor(value, cursor)) return CursorForm;
    options.cursor = cursor;
    return {};
  }
  return "at start only time-of-day= and cursor= are set";
}

std::string ParseAction(std::string_view text, ScriptedAction& action) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return "expected WHEN:ACTION";
  std::string_view when = text.substr(0, colon);
  std::string_view what = text.substr(colon + 1);
  if (when == "end") {
    action.when = ScriptedAction::When::AtEnd;
  } else if (when == "mode") {
    action.when = ScriptedAction::When::AtModeChange;
  } else if (!ParseSeconds(when, action.time)) {
    return "'" + Quoted(when, LongestQuotedValue) + "' is not a time in seconds, 'mode' or 'end'";
  }
  std::size_t equals = what.find('=');
  if (equals == std::string_view::npos) return "expected ACTION=VALUE after the time";
  std::string_view kind = what.substr(0, equals);
  std::string_view value = what.substr(equals + 1);
  if (kind == "key") {
    action.kind = ScriptedAction::Kind::Key;
    std::optional<pc::KeyStroke> stroke = pc::KeyStrokeNamed(value);
    if (!stroke) return "unknown key '" + Quoted(value, LongestQuotedValue) + "'";
    action.key = *stroke;
    return {};
  }
  if (kind == "mouse") {
    action.kind = ScriptedAction::Kind::Mouse;
    if (!ParsePair(value, action.dx, action.dy)) return "expected mouse=DX,DY";
    return {};
  }
  static const std::pair<std::string_view, ScriptedAction::Kind> FileActions[] = {
      {"shot", ScriptedAction::Kind::Shot},
      {"shot43", ScriptedAction::Kind::AspectShot},
      {"text", ScriptedAction::Kind::Text},
      {"state", ScriptedAction::Kind::State}};
  auto named = std::find_if(std::begin(FileActions), std::end(FileActions),
                            [kind](const auto& entry) { return entry.first == kind; });
  if (named == std::end(FileActions)) return "unknown action '" + Quoted(kind, LongestQuotedValue) + "'";
  if (value.empty()) return "a file name is missing after " + std::string(kind) + "=";
  action.kind = named->second;
  action.file = std::string(value);
  return {};
}

}  // namespace

std::string ApplyAtWords(std::string_view words, HostOptions& options) {
  constexpr std::string_view Start = "start:";
  if (words.substr(0, Start.size()) == Start) return ParseStartOption(words.substr(Start.size()), options);
  ScriptedAction action;
  std::string reason = ParseAction(words, action);
  if (reason.empty()) options.actions.push_back(action);
  return reason;
}

const char* UsageText() {
  return "usage: nightferry [--headless] [options]\n"
         "  (no option)              the intro in a window, with sound\n"
         "  --headless               on an emulated clock, as fast as the host allows\n"
         "  --time-of-day HH:MM:SS.CC  the DOS clock at the start (the random seed)\n"
         "  --cursor COL,ROW         start on a blank screen with the cursor there\n"
         "  --until SECONDS          end a program still running then (exit code 124)\n"
         "  --at WHEN:ACTION         WHEN: seconds, 'mode' (before each mode change; {n} in a\n"
         "                           file name counts them) or 'end'; ACTION: key=NAME,\n"
         "                           mouse=DX,DY, shot=FILE.png, shot43=FILE.png (1600 x 1200),\n"
         "                           text=FILE.txt, state=FILE.json;\n"
         "                           or start:time-of-day=HH:MM:SS.CC, start:cursor=COL,ROW\n"
         "  --script FILE            --at words, one a line ('#' comments, blank lines)\n"
         "  --record FILE            window: write the start options and every key and mouse\n"
         "                           motion as it reaches the program, as a script\n"
         "  --audio FILE.wav         record the sound of the whole run\n"
         "  --video FILE.mp4|.mkv    headless: record picture and sound of the whole run\n"
         "  --opl FILE.vgm|FILE.dro  log every write to the OPL2 chip, with its time\n"
         "  --fullscreen, --scale N  window: start fullscreen, or N times 320 x 240\n"
         "  --renderer auto|software|gpu  window: who draws it (auto: a GPU if there is one)\n"
         "  --verbose                say on standard error how the window is drawn\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  HostOptions& options = parsed.options;
  auto fail = [&parsed](const std::string& option, const std::string& reason) {
    parsed.error = "nightferry: bad option " + Quoted(option, LongestQuotedValue) + ": " + reason;
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) return false;
      out = arguments[++i];
      return true;
    };
    std::string argument;
    if (option == "--headless") {
      options.headless = true;
    } else if (option == "--fullscreen") {
      options.fullscreen = true;
    } else if (option == "--verbose") {
      options.verbose = true;
    } else if (option == "--renderer") {
      if (!value(argument)) argument.clear();
      if (argument == "auto") {
        options.renderer = RendererChoice::Auto;
      } else if (argument == "software") {
        options.renderer = RendererChoice::Software;
      } else if (argument == "gpu") {
        options.renderer = RendererChoice::Gpu;
      } else {
        return fail(option, "expected auto, software or gpu");
      }
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--time-of-day") {
      pc::TimeOfDay time;
      if (!value(argument) || !ParseTimeOfDay(argument, time)) return fail(option, TimeOfDayForm);
      options.timeOfDay = time;
    } else if (option == "--cursor") {
      StartCursor cursor;
      if (!value(argument) || !ParseCursor(argument, cursor)) return fail(option, CursorForm);
      options.cursor = cursor;
    } else if (option == "--until") {
      pc::Nanoseconds time = 0;
      if (!value(argument) || !ParseSeconds(argument, time)) return fail(option, "expected a time in seconds");
      options.until = time;
    } else if (option == "--at") {
      if (!value(argument)) return fail(option, "expected WHEN:ACTION");
      std::string reason = ApplyAtWords(argument, options);
      if (!reason.empty()) return fail(option + " " + argument, reason);
    } else if (option == "--script") {
      if (!value(argument) || argument.empty()) return fail(option, "expected a file name");
      parsed.error = ReadScript(argument, options);
      if (!parsed.error.empty()) return parsed;
    } else if (option == "--audio" || option == "--record") {
      if (!value(argument) || argument.empty()) return fail(option, "expected a file name");
      (option == "--audio" ? options.audio : options.record) = argument;
    } else if (option == "--video") {
      if (!value(argument) || !(argument.ends_with(".mp4") || argument.ends_with(".mkv"))) {
        return fail(option, "expected a file name ending in .mp4 or .mkv");
      }
      options.video = argument;
    } else if (option == "--opl") {
      if (!value(argument) || !OplLogFormatFor(argument)) return fail(option, "expected FILE.vgm or FILE.dro");
      options.opl = argument;
    } else if (option == "--scale") {
      if (!value(argument) || !ParseInt(argument, options.scale) || options.scale < 1 || options.scale > 16) {
        return fail(option, "expected a whole number from 1 to 16");
      }
    } else {
      return fail(option, "unknown option");
    }
  }
  if (options.record && options.headless) return fail("--record", "is for the window, not --headless");
  if (options.video && !options.headless) return fail("--video", "records only with --headless");
  if (options.headless && (options.fullscreen || options.scale != 0)) {
    return fail(options.fullscreen ? "--fullscreen" : "--scale", "is for the window, not --headless");
  }
  return parsed;
}

}  // namespace host

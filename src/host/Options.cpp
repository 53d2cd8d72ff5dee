/*
 * Turns the command line into HostOptions, or into one line naming the first bad option.
 * ParseOptions walks the arguments once, from left to right; the small parsers above it accept a
 * text only when all of it fits, and report failure by false or, for an --at action, by a reason
 * that is not empty. The first failure ends the walk, and the options read up to then go back
 * along with the error, so a caller must look at the error first. Conflicts between options are
 * checked after the walk, so that their order does not matter.
 */
#include "Options.h"

#include <charconv>
#include <cmath>

#include "Shortened.h"
#include "pc/UsKeyboard.h"

namespace host {

namespace {

// The longest a quoted option or value gets in an error line.
std::string Shortened(std::string_view text) { return host::Shortened(text, 60); }

// from_chars skips no spaces and takes no plus sign, and stopping before the end counts as
// failure: '-5' gives -5, while '+5', ' 5' and '12x' are refused. So is a number that does not fit
// an int.
bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc{} && result.ptr == end;
}

// Splits at the first comma, so '3,4,5' fails on the '4,5' left for the second number. The first
// may already be stored when the second fails.
bool ParsePair(std::string_view text, int& first, int& second) {
  std::size_t comma = text.find(',');
  return comma != std::string_view::npos && ParseInt(text.substr(0, comma), first) &&
         ParseInt(text.substr(comma + 1), second);
}

// Seconds with an optional fraction, as nanoseconds.
bool ParseSeconds(std::string_view text, pc::Nanoseconds& time) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, seconds);
  // The form !(seconds >= 0) refuses NaN, which from_chars accepts, along with negative times. The
  // upper limit keeps the product within 64 bits: 1e9 seconds are 1e18 nanoseconds, and a signed
  // 64-bit integer holds about 9.2e18.
  if (text.empty() || result.ec != std::errc{} || result.ptr != end || !(seconds >= 0) || seconds > 1e9) return false;
  time = static_cast<pc::Nanoseconds>(std::llround(seconds * 1e9));
  return true;
}

bool ParseTimeOfDay(std::string_view text, pc::TimeOfDay& time) {
  // HH:MM:SS.CC
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return false;
  // The fixed length and separators leave two characters for each field, so hundredths cannot
  // exceed 99 and need no upper check. The checks for negatives matter, because ParseInt accepts
  // '-1', which is also two characters.
  return ParseInt(text.substr(0, 2), time.hours) && ParseInt(text.substr(3, 2), time.minutes) &&
         ParseInt(text.substr(6, 2), time.seconds) && ParseInt(text.substr(9, 2), time.hundredths) &&
         time.hours < 24 && time.minutes < 60 && time.seconds < 60 && time.hours >= 0 && time.minutes >= 0 &&
         time.seconds >= 0 && time.hundredths >= 0;
}

// Returns an empty string when the action is good, else the reason. '2.5:shot=a.png' gives time
// 2500000000, kind Shot and file a.png, while when keeps its default, AtTime. Only the first colon
// and the first equals sign after it split the text, so a file name may contain both.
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
    return "'" + Shortened(when) + "' is not a time in seconds, 'mode' or 'end'";
  }
  std::size_t equals = what.find('=');
  if (equals == std::string_view::npos) return "expected ACTION=VALUE after the time";
  std::string_view kind = what.substr(0, equals);
  std::string_view value = what.substr(equals + 1);
  if (kind == "key") {
    action.kind = ScriptedAction::Kind::Key;
    if (value == "ctrl-break") {
      action.key = pc::CtrlBreakKeyStroke;
      return {};
    }
    std::optional<pc::PcKey> key = pc::PcKeyNamed(value);
    std::optional<pc::KeyStroke> stroke = key ? pc::BiosKeyStroke(*key, {}) : std::nullopt;
    // An unknown name and a key without a BIOS keystroke end in the same message.
    if (!stroke) return "unknown key '" + Shortened(value) + "'";
    action.key = *stroke;
    return {};
  }
  if (kind == "mouse") {
    action.kind = ScriptedAction::Kind::Mouse;
    if (!ParsePair(value, action.dx, action.dy)) return "expected mouse=DX,DY";
    return {};
  }
  if (kind != "shot" && kind != "text" && kind != "state") return "unknown action '" + Shortened(kind) + "'";
  if (value.empty()) return "a file name is missing after " + std::string(kind) + "=";
  action.kind = kind == "shot" ? ScriptedAction::Kind::Shot
                : kind == "text" ? ScriptedAction::Kind::Text : ScriptedAction::Kind::State;
  action.file = std::string(value);
  return {};
}

}  // namespace

const char* UsageText() {
  return "usage: nightferry [--headless] [options]\n"
         "  (no option)              the intro in a window, with sound\n"
         "  --headless               on an emulated clock, as fast as the host allows\n"
         "  --time-of-day HH:MM:SS.CC  the DOS clock at the start (the random seed)\n"
         "  --cursor COL,ROW         start on a blank screen with the cursor there\n"
         "  --until SECONDS          end a program still running then (exit code 124)\n"
         "  --at WHEN:ACTION         WHEN: seconds, 'mode' (before each mode change; {n} in a\n"
         "                           file name counts them) or 'end'; ACTION: key=NAME,\n"
         "                           mouse=DX,DY, shot=FILE.png, text=FILE.txt, state=FILE.json\n"
         "  --audio FILE.wav         headless: record the sound of the whole run\n"
         "  --fullscreen, --scale N  window: start fullscreen, or N times 320 x 240\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  HostOptions& options = parsed.options;
  auto fail = [&parsed](const std::string& option, const std::string& reason) {
    parsed.error = "nightferry: bad option " + Shortened(option) + ": " + reason;
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Takes the next argument, whatever it looks like, and moves i past it so that the loop does
    // not read it as an option. False at the end of the list.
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
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--time-of-day") {
      pc::TimeOfDay time;
      if (!value(argument) || !ParseTimeOfDay(argument, time)) return fail(option, "expected HH:MM:SS.CC");
      options.timeOfDay = time;
    } else if (option == "--cursor") {
      StartCursor cursor;
      if (!value(argument) || !ParsePair(argument, cursor.column, cursor.row) || cursor.column < 1 ||
          cursor.column > pc::TextColumns || cursor.row < 1 || cursor.row > pc::TextRows) {
        return fail(option, "expected COL,ROW within 1..80, 1..25");
      }
      options.cursor = cursor;
    } else if (option == "--until") {
      pc::Nanoseconds time = 0;
      if (!value(argument) || !ParseSeconds(argument, time)) return fail(option, "expected a time in seconds");
      options.until = time;
    } else if (option == "--at") {
      ScriptedAction action;
      if (!value(argument)) return fail(option, "expected WHEN:ACTION");
      std::string reason = ParseAction(argument, action);
      if (!reason.empty()) return fail(option + " " + argument, reason);
      // --at may be repeated and its actions keep their order; for the other options that take a
      // value, the last one given wins.
      options.actions.push_back(action);
    } else if (option == "--audio") {
      if (!value(argument) || argument.empty()) return fail(option, "expected a file name");
      options.audio = argument;
    } else if (option == "--scale") {
      if (!value(argument) || !ParseInt(argument, options.scale) || options.scale < 1 || options.scale > 16) {
        return fail(option, "expected a whole number from 1 to 16");
      }
    } else {
      return fail(option, "unknown option");
    }
  }
  if (options.audio && !options.headless) return fail("--audio", "records only with --headless");
  // Scale 0 means that --scale was not given, since the loop accepts only 1 to 16.
  if (options.headless && (options.fullscreen || options.scale != 0)) {
    return fail(options.fullscreen ? "--fullscreen" : "--scale", "is for the window, not --headless");
  }
  return parsed;
}

}  // namespace host

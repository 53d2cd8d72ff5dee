/*
 * Turns the command line, and the script lines that share the words of --at, into one HostOptions
 * or one error line. ParseOptions looks each option up in the Rules table and hands its value to
 * that rule's effect, which checks it, stores it and returns a reason, empty when the value is
 * good. Script lines come back in through ReadScript and ApplyAtWords and add to the same options.
 * Limits that span several options are kept outside the effects: a single capture on standard
 * output, counted after each option, and no window options with --headless, judged once all words
 * are read.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>

#include "ScriptFile.h"
#include "host/capture/CaptureName.h"
#include "host/message/Quoted.h"
#include "pc/UsKeyboard.h"

namespace host {

namespace {

// The longest a quoted option or value gets in an error line.
constexpr std::size_t LongestQuotedValue = 60;

// Takes the whole text as a decimal number or fails: from_chars has to stop exactly at the end, so
// "12x", " 12" and "+12" are refused, as is a number too large for an int. A leading minus is
// accepted, which mouse motion needs, so callers with a lower bound have to test it themselves.
bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc{} && result.ptr == end;
}

// Splits at the first comma; a second one lands in the right half, where ParseInt refuses it:
// "3,4,5" fails on "4,5". `first` may already be written when `second` turns out bad, so the two
// count only when this returns true.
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
  // Either side of the point may be empty, so "5." and ".5" are times, but a lone "." or an empty
  // text is not.
  if (whole.empty() && fraction.empty()) return false;
  // Nine digits of whole seconds keep the result at 10^18 - 1 nanoseconds or less, which a signed
  // 64-bit integer holds.
  if (!digits(whole) || !digits(fraction) || whole.size() > 9) return false;
  pc::Nanoseconds seconds = 0, nanoseconds = 0;
  for (char c : whole) seconds = seconds * 10 + (c - '0');
  // Pads or cuts the fraction to exactly nine places: "1.5" gives 500000000 here, and 1500000000
  // in all.
  for (std::size_t i = 0; i < 9; ++i) nanoseconds = nanoseconds * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  time = seconds * pc::NanosecondsPerSecond + nanoseconds;
  return true;
}

// The fixed length and separators leave two characters for each field, which already keeps the
// hundredths to 99 or less. The tests against zero are needed because ParseInt reads "-5" as a
// number of two characters. The fields are filled as they are parsed, so `time` is meaningful only
// when this returns true.
bool ParseTimeOfDay(std::string_view text, pc::TimeOfDay& time) {
  // HH:MM:SS.CC
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return false;
  return ParseInt(text.substr(0, 2), time.hours) && ParseInt(text.substr(3, 2), time.minutes) &&
         ParseInt(text.substr(6, 2), time.seconds) && ParseInt(text.substr(9, 2), time.hundredths) && time.hours < 24 &&
         time.minutes < 60 && time.seconds < 60 && time.hours >= 0 && time.minutes >= 0 && time.seconds >= 0 &&
         time.hundredths >= 0;
}

// Compares field by field for SetTimeOfDay, which makes the same check as KeepOnce without asking
// for an == on the type.
bool SameTime(const pc::TimeOfDay& a, const pc::TimeOfDay& b) {
  return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds && a.hundredths == b.hundredths;
}

bool ParseCursor(std::string_view text, StartCursor& cursor) {
  return ParsePair(text, cursor.column, cursor.row) && cursor.column >= 1 && cursor.column <= pc::TextColumns &&
         cursor.row >= 1 && cursor.row <= pc::TextRows;
}

constexpr const char* TimeOfDayForm = "expected HH:MM:SS.CC";
// Spells out the bounds that ParseCursor takes from pc::TextColumns and pc::TextRows, so it has to
// change with them.
constexpr const char* CursorForm = "expected COL,ROW within 1..80, 1..25";
// A run has one of each option that holds a value: the same value again changes nothing (a
// record's start: lines beside the options it was made with), another one is refused.
constexpr const char* GivenTwice = "given twice with different values";

// Stores the first value and lets an equal one pass. The comparison is of parsed values, not of
// text: "--until 60" and then "--until 60.0" is accepted, while "--until 61" after them is refused
// and the held value stays. Value needs an operator==.
template <typename Value>
std::string KeepOnce(std::optional<Value>& held, const Value& value, const char* twice = GivenTwice) {
  if (held && !(*held == value)) return twice;
  held = value;
  return {};
}

// The start's time of day and cursor, by option or by start: words.
std::string SetTimeOfDay(const std::string& text, HostOptions& options) {
  pc::TimeOfDay time;
  if (!ParseTimeOfDay(text, time)) return TimeOfDayForm;
  if (options.timeOfDay && !SameTime(*options.timeOfDay, time)) {
    return "the time of day is given twice with different values (--time-of-day, start:time-of-day=)";
  }
  options.timeOfDay = time;
  return {};
}

std::string SetCursor(const std::string& text, HostOptions& options) {
  StartCursor cursor;
  if (!ParseCursor(text, cursor)) return CursorForm;
  return KeepOnce(options.cursor, cursor,
                  "the start cursor is given twice with different values (--cursor, start:cursor=)");
}

// What a record writes first: the options that set the machine up before the program starts.
std::string ParseStartOption(std::string_view what, HostOptions& options) {
  std::size_t equals = what.find('=');
  std::string_view kind = what.substr(0, equals);
  // Without an equals sign the value is empty, and the setter answers with the form it expects:
  // "start:cursor" is told about COL,ROW.
  std::string_view value = equals == std::string_view::npos ? std::string_view{} : what.substr(equals + 1);
  if (kind == "time-of-day") return SetTimeOfDay(std::string(value), options);
  if (kind == "cursor") return SetCursor(std::string(value), options);
  return "at start only time-of-day= and cursor= are set";
}

// Cuts at the first colon and then at the first equals sign after it, so later ones belong to the
// value: "end:shot=a=b.png" asks for the file "a=b.png". When a reason is returned, `action` may
// be half filled, and ApplyAtWords then drops it.
std::string ParseAction(std::string_view text, ScriptedAction& action) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return "expected WHEN:ACTION";
  std::string_view when = text.substr(0, colon);
  std::string_view what = text.substr(colon + 1);
  // The two words leave `time` at 0; a number leaves `when` at its default, AtTime.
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
    // A key that exists but has no keystroke gets a message of its own, so that it is not reported
    // as a misspelt name.
    if (!stroke && pc::KeyNamed(value)) {
      return "the BIOS gives " + Quoted(value, LongestQuotedValue) + " no code, so a program never sees it";
    }
    if (!stroke) return "unknown key '" + Quoted(value, LongestQuotedValue) + "'";
    action.key = *stroke;
    return {};
  }
  if (kind == "mouse") {
    action.kind = ScriptedAction::Kind::Mouse;
    // Both numbers may be negative: "mouse=-8,3" gives dx -8 and dy 3.
    if (!ParsePair(value, action.dx, action.dy)) return "expected mouse=DX,DY";
    return {};
  }
  struct FileAction {
    std::string_view name;
    ScriptedAction::Kind kind;
    CaptureKind capture;
  };
  // The file actions differ only in what is stored and in which names are allowed; shot and shot43
  // both make pictures, so they share one name check.
  static constexpr FileAction FileActions[] = {{"shot", ScriptedAction::Kind::Shot, CaptureKind::Picture},
                                               {"shot43", ScriptedAction::Kind::AspectShot, CaptureKind::Picture},
                                               {"text", ScriptedAction::Kind::Text, CaptureKind::Text},
                                               {"state", ScriptedAction::Kind::State, CaptureKind::State}};
  auto named = std::find_if(std::begin(FileActions), std::end(FileActions),
                            [kind](const FileAction& entry) { return entry.name == kind; });
  if (named == std::end(FileActions)) return "unknown action '" + Quoted(kind, LongestQuotedValue) + "'";
  if (value.empty()) return "a file name is missing after " + std::string(kind) + "=";
  if (std::string reason = WhyNotACaptureName(named->capture, std::string(value)); !reason.empty()) return reason;
  // Has to be refused here, because StandardOutputCaptures counts an action once, however often it
  // writes.
  if (action.when == ScriptedAction::When::AtModeChange && IsStandardOutput(std::string(value))) {
    return "mode: writes at every mode change, and standard output takes one capture";
  }
  action.kind = named->kind;
  action.file = std::string(value);
  return {};
}

}  // namespace

// Start words set the options directly; others are parsed into a local action that is appended
// only when it is good, so a bad line leaves no action behind. "start:" is tested first because
// ParseAction would take "start" for a malformed time.
std::string ApplyAtWords(std::string_view words, HostOptions& options) {
  constexpr std::string_view Start = "start:";
  if (words.substr(0, Start.size()) == Start) return ParseStartOption(words.substr(Start.size()), options);
  ScriptedAction action;
  std::string reason = ParseAction(words, action);
  if (reason.empty()) options.actions.push_back(action);
  return reason;
}

// Written by hand beside the Rules table and the setters' checks: a new option or a changed range
// has to be entered here too.
const char* UsageText() {
  return "usage: nightferry [--headless] [options]\n"
         "  (no option)              the intro in a window, with sound\n"
         "  --help, --version        this text; the program's version\n"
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
         "  --record FILE|-          window: write the start options and every key and mouse\n"
         "                           motion as it reaches the program, as a script\n"
         "  --audio FILE.wav|-       record the sound of the whole run\n"
         "  --video FILE.mp4|FILE.mkv|mkv:-  record picture and sound of the whole run\n"
         "  --opl FILE.vgm|FILE.dro|vgm:-|dro:-  log every write to the OPL2 chip, with its time\n"
         "  --fullscreen, --scale N  window: start fullscreen, or N times 320 x 240\n"
         "  --renderer auto|software|gpu  window: who draws it (auto: a GPU if there is one)\n"
         "  --volume 0..100          window: the sound device's volume in percent (default 100)\n"
         "  --verbose                say on standard error how the window is drawn\n"
         "A value follows its option as --until 60 or --until=60. Every capture may be asked for\n"
         "again, and each writes its file; an option that holds one value takes one. A capture's\n"
         "name ends in its format's extension; - is standard output (mkv:-, vgm:-, dro:-), for\n"
         "one capture a run.\n";
}

namespace {

// What one option does with its value ("" for an option that takes none, and for one that is
// missing); returns why the value is bad, or nothing.
using OptionEffect = std::string (*)(const std::string& value, HostOptions& options);

// `takesValue` lets ParseOptions consume the next word as the value; `windowOnly` makes the option
// clash with --headless, in whichever order the two are given.
struct OptionRule {
  std::string_view name;
  bool takesValue;
  bool windowOnly;
  OptionEffect apply;
};

// The member is a template argument, so each flag gets a plain function that fits OptionEffect.
// Giving a flag twice changes nothing.
template <bool HostOptions::*Flag>
std::string SetFlag(const std::string&, HostOptions& options) {
  options.*Flag = true;
  return {};
}

std::string SetUntil(const std::string& value, HostOptions& options) {
  pc::Nanoseconds time = 0;
  if (!ParseSeconds(value, time)) return "expected a time in seconds";
  return KeepOnce(options.until, time);
}

std::string AddAt(const std::string& value, HostOptions& options) { return ApplyAtWords(value, options); }

// `Kind` selects the name check and `Files` the list that grows. There is no KeepOnce here: a
// capture option may be repeated, and its files are kept in the order given.
template <CaptureKind Kind, std::vector<std::filesystem::path> HostOptions::*Files>
std::string AddCapture(const std::string& value, HostOptions& options) {
  if (std::string reason = WhyNotACaptureName(Kind, value); !reason.empty()) return reason;
  (options.*Files).emplace_back(value);
  return {};
}

std::string SetRecord(const std::string& value, HostOptions& options) {
  if (value.empty()) return "expected a file name";
  return KeepOnce(options.record, std::filesystem::path(value));
}

std::string SetScale(const std::string& value, HostOptions& options) {
  int scale = 0;
  if (!ParseInt(value, scale) || scale < 1 || scale > 16) return "expected a whole number from 1 to 16";
  // 0 stands for "not given", and the range starts at 1, so no requested scale can be mistaken for
  // it: 2 and then 2 passes, 2 and then 3 is refused.
  if (options.scale != 0 && options.scale != scale) return GivenTwice;
  options.scale = scale;
  return {};
}

std::string SetRenderer(const std::string& value, HostOptions& options) {
  static constexpr std::pair<std::string_view, RendererChoice> Choices[] = {
      {"auto", RendererChoice::Auto}, {"software", RendererChoice::Software}, {"gpu", RendererChoice::Gpu}};
  auto named = std::find_if(std::begin(Choices), std::end(Choices), [&](const auto& c) { return c.first == value; });
  if (named == std::end(Choices)) return "expected auto, software or gpu";
  return KeepOnce(options.renderer, named->second);
}

std::string SetVolume(const std::string& value, HostOptions& options) {
  int volume = 0;
  if (!ParseInt(value, volume) || volume < 0 || volume > 100) return "expected a whole number from 0 to 100";
  // 0 is a volume that can be asked for, so unlike the scale it needs an optional to tell it from
  // "not given".
  return KeepOnce(options.volume, volume);
}

// The script is read where it stands on the command line, so that what comes after it may add to
// it. Its own error line names the file and the line.
std::string ReadScriptNamed(const std::string& value, HostOptions& options) {
  if (value.empty()) return "expected a file name";
  return ReadScript(value, options);
}

// Captures written to standard output, the record included.
int StandardOutputCaptures(const HostOptions& options) {
  int count = options.record && IsStandardOutput(*options.record) ? 1 : 0;
  for (const auto* files : {&options.audioFiles, &options.videoFiles, &options.oplFiles}) {
    count += static_cast<int>(std::count_if(files->begin(), files->end(), IsStandardOutput));
  }
  // Adds one for an action that is a capture and goes to standard output; key and mouse actions
  // have no file and are ruled out first.
  for (const ScriptedAction& action : options.actions) count += action.IsCapture() && IsStandardOutput(action.file);
  return count;
}

// clang-format off
constexpr OptionRule Rules[] = {
    // name            value  window  effect
    {"--headless",     false, false, SetFlag<&HostOptions::headless>},
    {"--help",         false, false, SetFlag<&HostOptions::help>},
    {"-h",             false, false, SetFlag<&HostOptions::help>},
    {"--version",      false, false, SetFlag<&HostOptions::version>},
    {"--time-of-day",  true,  false, SetTimeOfDay},
    {"--cursor",       true,  false, SetCursor},
    {"--until",        true,  false, SetUntil},
    {"--at",           true,  false, AddAt},
    {"--script",       true,  false, ReadScriptNamed},
    {"--audio",        true,  false, AddCapture<CaptureKind::Sound, &HostOptions::audioFiles>},
    {"--video",        true,  false, AddCapture<CaptureKind::Video, &HostOptions::videoFiles>},
    {"--opl",          true,  false, AddCapture<CaptureKind::OplLog, &HostOptions::oplFiles>},
    {"--record",       true,  true,  SetRecord},
    {"--fullscreen",   false, true,  SetFlag<&HostOptions::fullscreen>},
    {"--scale",        true,  true,  SetScale},
    {"--renderer",     true,  true,  SetRenderer},
    {"--volume",       true,  true,  SetVolume},
    {"--verbose",      false, true,  SetFlag<&HostOptions::verbose>},
};
// clang-format on

}  // namespace

// Works through the words from left to right and returns at the first bad one. The options read up
// to then are still in the result, so a caller has to look at `error` before using them.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  HostOptions& options = parsed.options;
  auto fail = [&parsed](std::string_view option, std::string_view reason) {
    parsed.error = "nightferry: bad option " + Quoted(option, LongestQuotedValue) + ": " + std::string(reason);
    return parsed;
  };
  const OptionRule* firstForTheWindow = nullptr;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // --name=value, or --name value.
    std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
    // Only the first equals sign splits the word: "--at=2:shot=a.png" gives the name "--at" and
    // the value "2:shot=a.png". Without one, npos makes substr take the whole word.
    std::string_view name = std::string_view(word).substr(0, equals);
    const OptionRule* rule =
        std::find_if(std::begin(Rules), std::end(Rules), [name](const OptionRule& r) { return r.name == name; });
    if (rule == std::end(Rules)) return fail(word, "unknown option");
    if (!rule->takesValue && equals != std::string::npos) return fail(word, "takes no value");
    // Stays empty when the command line ends before the value; a last "--until" then reaches
    // SetUntil with "" and is refused as no time.
    std::string value;
    std::string quoted(name);  // the option as typed, with its value
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
      quoted = word;
    } else if (rule->takesValue && i + 1 < arguments.size()) {
      // The next word is the value whatever it begins with, which lets "-" name standard output.
      // Advancing `i` keeps the loop from reading it again as an option.
      value = arguments[++i];
      quoted += " " + value;
    }
    // Only noted here, since --headless may still follow; the first such option is the one the
    // error names.
    if (rule->windowOnly && firstForTheWindow == nullptr) firstForTheWindow = rule;
    std::string reason = rule->apply(value, options);
    // A script's own line names its file and line.
    if (rule->name == "--script" && reason.starts_with("nightferry: ")) {
      parsed.error = reason;
      return parsed;
    }
    if (!reason.empty()) return fail(quoted, reason);
    // Counting after each option lets the error name the one that brought the second capture. A
    // script may add several at once, and then --script is the option named.
    if (StandardOutputCaptures(options) > 1)
      return fail(quoted, "standard output takes one capture, and another has it");
  }
  if (options.headless && firstForTheWindow != nullptr) {
    return fail(firstForTheWindow->name, "is for the window, not --headless");
  }
  return parsed;
}

}  // namespace host

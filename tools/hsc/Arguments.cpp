/*
 * Turns the command line into an Arguments value in two stages. The CLI11 parser settles the
 * command and which options were given, storing numbers as plain text; the helpers then convert
 * and range-check that text, so a bad value is refused in the tool's own words. Refusals from
 * either stage leave as BadArgument, while help and version requests are printed and yield
 * nothing.
 */
#include "Arguments.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/capture/AtomicFile.h"
#include "host/capture/CaptureName.h"
#include "NightferryVersion.h"
#include "host/message/Quoted.h"

namespace hsc_tool {

namespace {

// How much of a value, and of a line of the parser's, an error line keeps before its "...".
constexpr std::size_t LongestQuote = 24 + 3;
constexpr std::size_t LongestParserLine = 120 + 3;

// The number that the whole text spells, if it spells one.
template <typename Number>
std::optional<Number> NumberIn(const std::string& text) {
  Number value{};
  // Parsing stops at the first character that does not fit: "12x" gives 12 with end at the x, so
  // end must be compared too. A number too large for the type sets error.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

double ParseSeconds(const std::string& text) {
  std::optional<double> value = NumberIn<double>(text);
  // from_chars also accepts "nan", which would pass both comparisons, hence the isfinite test.
  if (!value || !std::isfinite(*value) || *value <= 0 || *value > MostSeconds) {
    throw BadArgument("--seconds needs a time above 0 and at most " + std::to_string(static_cast<int>(MostSeconds)) +
                      " seconds, not " + Quoted(text));
  }
  return *value;
}

// Both bounds are inclusive. The option's name is passed in only for the message.
long ParseWhole(const std::string& option, const std::string& text, long most) {
  std::optional<long> value = NumberIn<long>(text);
  if (!value || *value < 1 || *value > most) {
    throw BadArgument(option + " needs a whole number from 1 to " + std::to_string(most) + ", not " + Quoted(text));
  }
  return *value;
}

// The text itself is compared, so "048000" or "48000.0" is refused although its value matches.
int ParseRate(const std::string& text) {
  for (int rate : {44'100, 48'000, ChipRate}) {
    if (text == std::to_string(rate)) return rate;
  }
  throw BadArgument("--rate needs 44100, 48000 or 49716, not " + Quoted(text));
}

// Number options as typed. The parser holds references to these strings, so they must outlive the
// parse.
struct Texts {
  std::string ticks, seconds, loops, rate;
};

// False as well for an option the command does not have, so callers may ask about any option of
// any command.
bool Given(const CLI::App& command, const std::string& name) {
  const CLI::Option* option = command.get_option_no_throw(name);
  return option != nullptr && option->count() > 0;
}

void AddLength(CLI::App& command, Texts& texts) {
  CLI::Option* seconds =
      command.add_option("--seconds", texts.seconds, "this many seconds of the song")->type_name("S");
  CLI::Option* loops =
      command.add_option("--loops", texts.loops, "this many passes through the order list (default 1)")->type_name("N");
  // Giving both is a parse error, so at most one of the two lengths is ever converted.
  seconds->excludes(loops);
}

// What the parser found wrong. Where no command was named, the parser only says that one is
// required; the word that stood in its place is named instead.
std::string ParserProblem(const CLI::App& app, const CLI::ParseError& error) {
  if (!app.get_subcommands().empty()) {
    // The parser's own words, which may quote a whole argument, kept to one readable line.
    return host::Quoted(error.what(), LongestParserLine);
  }
  std::string commands;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    commands += (commands.empty() ? "" : ", ") + command->get_name();
  }
  // The words the parser could not place, in order: "rendr song.hsc" leaves both, and "rendr" is
  // the one named.
  std::vector<std::string> unknown = app.remaining();
  if (unknown.empty()) return "a command is needed: " + commands;
  const std::string& word = unknown.front();
  return (word.starts_with('-') ? "unknown option " : "unknown command ") + Quoted(word) + "; the commands are " +
         commands;
}

}  // namespace

// The quotes go on after the cut, so a shortened value still has its closing one.
std::string Quoted(const std::string& text) { return "\"" + host::Quoted(text, LongestQuote) + "\""; }

void RequireWritable(const std::filesystem::path& target) {
  if (host::IsStandardOutput(target)) return;
  if (std::string problem = host::WhyNotWritable(target); !problem.empty()) throw BadArgument(problem);
}

std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments arguments;
  Texts texts;
  CLI::App app("Plays, renders, exports and traces HSC-Tracker modules on the emulated OPL2.", "nightferry-hsc");
  // Exactly one command, which is what makes front() valid after a successful parse.
  app.require_subcommand(1);
  app.set_version_flag("--version", "nightferry-hsc " NIGHTFERRY_VERSION, "the program's version");

  CLI::App* trace = app.add_subcommand("trace", "every register write of the first N timer ticks");
  trace->add_option("FILE", arguments.file, "the module")->type_name("")->required();
  trace->add_option("--ticks", texts.ticks, "timer ticks from the start")->type_name("N")->required();

  CLI::App* render = app.add_subcommand("render", "the module as a 16-bit stereo WAV");
  render->add_option("FILE", arguments.file, "the module")->type_name("")->required();
  AddLength(*render, texts);
  render->add_option("--rate", texts.rate, "44100, 48000 or 49716 (the chip's own, the default)")->type_name("HZ");
  render->add_option("--out", arguments.out, "FILE.wav, or - for standard output")->type_name("FILE")->required();
  render->add_option("--stems", arguments.stems, "a folder for one WAV per melodic channel and rhythm voice")
      ->type_name("DIR");

  CLI::App* exportLog = app.add_subcommand("export", "the register log as VGM or DRO");
  exportLog->add_option("FILE", arguments.file, "the module")->type_name("")->required();
  AddLength(*exportLog, texts);
  exportLog->add_option("--out", arguments.out, "FILE.vgm or FILE.dro, or vgm:- or dro:- for standard output")
      ->type_name("FILE")
      ->required();

  CLI::App* play = app.add_subcommand("play", "through the sound device, with a status line; space pauses, q quits");
  play->add_option("FILE", arguments.file, "the module")->type_name("")->required();
  AddLength(*play, texts);

  try {
    // Version and help requests arrive as exceptions derived from ParseError, so their handlers
    // must stand before the general one.
    app.parse(argc, argv);
  } catch (const CLI::CallForVersion& version) {
    std::puts(version.what());
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    // The help of the command that was named, or of the program.
    std::vector<CLI::App*> named = app.get_subcommands();
    std::string help = named.empty() ? app.help() : named.front()->help(app.get_name());
    std::fputs(help.c_str(), stdout);
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    throw BadArgument(ParserProblem(app, error) + " (--help for usage)");
  }

  // Trace has no length, rate or output to convert, so it returns early.
  if (app.got_subcommand(trace)) {
    arguments.command = Command::Trace;
    arguments.ticks = ParseWhole("--ticks", texts.ticks, MostTicks);
    return arguments;
  }
  const CLI::App& chosen = *app.get_subcommands().front();
  // Compared by address; with trace already handled, whatever is neither render nor export is
  // play.
  arguments.command = &chosen == render ? Command::Render : &chosen == exportLog ? Command::Export : Command::Play;
  // An option left out has empty text, which the converters would refuse; skipping it keeps the
  // default from Arguments.
  if (Given(chosen, "--seconds")) arguments.length.seconds = ParseSeconds(texts.seconds);
  if (Given(chosen, "--loops"))
    arguments.length.loops = static_cast<int>(ParseWhole("--loops", texts.loops, MostLoops));
  // Only render defines this option; the others keep ChipRate.
  if (Given(chosen, "--rate")) arguments.rate = ParseRate(texts.rate);
  if (arguments.command == Command::Render || arguments.command == Command::Export) {
    host::CaptureKind kind =
        arguments.command == Command::Render ? host::CaptureKind::Sound : host::CaptureKind::OplLog;
    // An empty reason means the name suits the kind of capture. Whether the file can be written is
    // left to RequireWritable.
    std::string reason = host::WhyNotACaptureName(kind, arguments.out);
    if (!reason.empty()) throw BadArgument("--out " + Quoted(arguments.out) + ": " + reason);
  }
  return arguments;
}

}  // namespace hsc_tool

#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "pc/Time.h"

namespace hsc_tool {

// Longer renders would not fit a WAV file's 4 GiB.
constexpr double MostSeconds = 3 * 3600;
constexpr long MostTicks = 200'000;
constexpr int MostLoops = 100;
constexpr int ChipRate = static_cast<int>(pc::OplSampleRate);

enum class Command { Trace, Render, Export, Play };

// How much of the song: whole passes through the order list, or a time.
struct Length {
  std::optional<double> seconds;
  int loops = 1;
};

struct Arguments {
  Command command = Command::Trace;
  std::string file;
  std::string out;    // render: FILE.wav or - for standard output; export: FILE.vgm or FILE.dro
  std::string stems;  // render: a folder for one WAV per voice
  long ticks = 0;
  Length length;
  int rate = ChipRate;
};

// A problem with the command line or its files: one line, exit code 2.
struct BadArgument : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// BadArgument, with the reason, when no file can be written at `target` ("-", standard output,
// always can).
void RequireWritable(const std::filesystem::path& target);

// The arguments, or nothing when help or the version was asked for and has been shown.
std::optional<Arguments> ParseArguments(int argc, char** argv);

// A value as an error line shows it, in double quotes (host::Quoted, cut to a readable length).
std::string Quoted(const std::string& text);

}  // namespace hsc_tool

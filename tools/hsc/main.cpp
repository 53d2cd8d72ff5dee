// nightferry-hsc trace FILE --ticks N
//   every register write of the first N timer ticks from the start: "init" where the chip is
//   reset, "RR <- VV" per write (hex), "tick" after each tick's writes.
// nightferry-hsc render FILE --seconds S --out FILE.wav
//   the module as 16-bit stereo at 49,716 Hz.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/Captures.h"
#include "hsc/TimerPlayer.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"

namespace {

constexpr int BadArguments = 2;

struct Arguments {
  std::string command, file, out;
  long ticks = 0;
  double seconds = 0;
};

struct BadArgument : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <typename Number>
Number Parse(std::string_view option, std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
    throw BadArgument(std::string(option) + " needs a positive number, not \"" + std::string(text) + "\"");
  }
  return value;
}

Arguments ParseArguments(int argc, char** argv) {
  if (argc < 3) throw BadArgument("usage: nightferry-hsc trace FILE --ticks N | render FILE --seconds S --out FILE.wav");
  Arguments arguments;
  arguments.command = argv[1];
  arguments.file = argv[2];
  if (arguments.command != "trace" && arguments.command != "render") {
    throw BadArgument("unknown command \"" + arguments.command + "\" (trace or render)");
  }
  for (int i = 3; i < argc; ++i) {
    std::string_view option = argv[i];
    if (i + 1 >= argc) throw BadArgument(std::string(option) + " needs a value");
    std::string_view value = argv[++i];
    if (option == "--ticks" && arguments.command == "trace") {
      arguments.ticks = Parse<long>(option, value);
    } else if (option == "--seconds" && arguments.command == "render") {
      arguments.seconds = Parse<double>(option, value);
    } else if (option == "--out" && arguments.command == "render") {
      arguments.out = value;
    } else {
      throw BadArgument("unknown option " + std::string(option) + " for " + arguments.command);
    }
  }
  if (arguments.command == "trace" && arguments.ticks == 0) throw BadArgument("trace needs --ticks N");
  if (arguments.command == "render" && arguments.seconds == 0) throw BadArgument("render needs --seconds S");
  if (arguments.command == "render" && arguments.out.empty()) throw BadArgument("render needs --out FILE.wav");
  return arguments;
}

std::vector<std::uint8_t> ReadModule(const std::string& path) {
  std::ifstream input(path, std::ios::binary);
  if (!input) throw BadArgument("cannot read " + path);
  return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

void PrintWrite(const pc::OplWrite& write) {
  if (write.reset) {
    std::printf("init\n");
  } else {
    std::printf("%x <- %x\n", write.reg, write.value);
  }
}

void Trace(pc::Machine& machine, const std::vector<std::uint8_t>& module, long ticks) {
  machine.Chip().EnableLog(true);
  hsc::Start(module, {.polled = false, .chain = false});
  machine.WaitUntil(pc::SampleTime(pc::TickSample(ticks)));
  std::vector<pc::OplWrite> log = machine.Chip().TakeLog();
  // Tick n writes just before sample TickSample(n); the start writes before tick 1.
  std::size_t next = 0;
  for (long tick = 0; tick <= ticks; ++tick) {
    for (; next < log.size() && log[next].sample <= pc::TickSample(tick); ++next) PrintWrite(log[next]);
    if (tick > 0) std::printf("tick\n");
  }
  hsc::Stop();
}

void Render(pc::Machine& machine, const std::vector<std::uint8_t>& module, double seconds, const std::string& out) {
  host::WavWriter wav(out, static_cast<int>(pc::OplSampleRate));
  machine.SetAudioSink([&wav](std::span<const std::int16_t> stereo) { wav.Append(stereo); });
  hsc::Start(module, {.polled = false, .chain = false});
  machine.WaitFor(static_cast<pc::Nanoseconds>(seconds * pc::NanosecondsPerSecond));
  machine.SyncAudio();
  hsc::Stop();
  wav.Close();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Arguments arguments = ParseArguments(argc, argv);
    std::vector<std::uint8_t> module = ReadModule(arguments.file);
    pc::Machine machine(pc::MachineOptions{});
    pc::CurrentMachineScope inUse(machine);
    if (arguments.command == "trace") {
      Trace(machine, module, arguments.ticks);
    } else {
      Render(machine, module, arguments.seconds, arguments.out);
    }
  } catch (const BadArgument& problem) {
    std::fprintf(stderr, "%s\n", problem.what());
    return BadArguments;
  } catch (const std::exception& problem) {
    std::fprintf(stderr, "%s\n", problem.what());
    return 1;
  }
  return 0;
}

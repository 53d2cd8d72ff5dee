/*
 * Prints a module's chip writes as text, with a "tick" line after those of each tick. The song
 * first runs to the last tick asked for; the log is then taken whole and matched to the ticks by
 * sample number.
 */
#include <cstdio>

#include "Commands.h"
#include "hsc/TimerPlayer.h"

namespace hsc_tool {

namespace {
void PrintWrite(const pc::OplWrite& write) {
  if (write.reset) {
    std::printf("init\n");
  } else {
    std::printf("%x <- %x\n", write.reg, write.value);
  }
}
}  // namespace

int Trace(pc::Machine& machine, ModuleBytes module, long ticks) {
  // On before the start, so that the start's own writes are logged.
  machine.Chip().EnableLog(true);
  hsc::Start(module, {.polled = false, .chain = false});
  machine.WaitUntil(pc::SampleTime(pc::TickSample(ticks)));
  std::vector<pc::OplWrite> log = machine.Chip().TakeLog();
  // Tick n writes just before sample TickSample(n); the start writes before tick 1.
  std::size_t next = 0;
  // Round 0 prints the start's writes without a "tick" line. `next` carries on between rounds, so
  // no write is printed twice.
  for (long tick = 0; tick <= ticks; ++tick) {
    for (; next < log.size() && log[next].sample <= pc::TickSample(tick); ++next) PrintWrite(log[next]);
    if (tick > 0) std::printf("tick\n");
  }
  hsc::Stop();
  return 0;
}

}  // namespace hsc_tool

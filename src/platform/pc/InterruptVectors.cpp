/*
 * Points the timer hook at a do-nothing routine; other vectors start null.
 */
#include "InterruptVectors.h"

namespace pc {

const InterruptRoutine BiosTimerHook{"bios", [](Machine&) {}};

InterruptVectors::InterruptVectors() { vectors[TimerHookVector] = &BiosTimerHook; }

}  // namespace pc

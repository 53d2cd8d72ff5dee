#include "InterruptVectors.h"

namespace pc {

const InterruptRoutine BiosTimerHook{"bios", [](Machine&) {}};

InterruptVectors::InterruptVectors() {
  for (auto& vector : vectors) vector.store(nullptr, std::memory_order_relaxed);
  vectors[TimerHookVector].store(&BiosTimerHook, std::memory_order_relaxed);
}

}  // namespace pc

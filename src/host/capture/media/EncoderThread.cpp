/*
 * A queue of jobs worked off by one thread, with one mutex over the shared state and one condition
 * variable for its changes. A failure stays set for good: the worker takes no further job, and
 * later calls of Post and Drain throw it again.
 */
#include "EncoderThread.h"

namespace host {

EncoderThread::EncoderThread() : worker([this] { Run(); }) {}

EncoderThread::~EncoderThread() {
  {
    std::lock_guard<std::mutex> lock(guard);
    // Set under the lock, or the worker could miss it between testing its condition and going to
    // sleep.
    stopping = true;
  }
  changed.notify_all();
  worker.join();
}

void EncoderThread::Run() {
  std::unique_lock<std::mutex> lock(guard);
  for (;;) {
    changed.wait(lock, [this] { return stopping || (!jobs.empty() && !failure); });
    if (stopping) return;
    busy = true;
    std::function<void()> job = std::move(jobs.front());
    lock.unlock();
    std::exception_ptr thrown;
    try {
      job();
    } catch (...) {
      thrown = std::current_exception();
    }
    job = nullptr;  // what it holds goes before it counts as done
    lock.lock();
    // Taken off only now: while a job runs, `jobs` is not empty, so Drain and Idle still count it.
    jobs.pop_front();
    busy = false;
    ++done;
    if (thrown) {
      failure = thrown;
      jobs.clear();
    }
    changed.notify_all();
  }
}

void EncoderThread::RethrowFailure() {
  if (failure) std::rethrow_exception(failure);
}

void EncoderThread::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(guard);
    RethrowFailure();
    jobs.push_back(std::move(job));
  }
  changed.notify_all();
}

void EncoderThread::Drain() {
  std::unique_lock<std::mutex> lock(guard);
  changed.wait(lock, [this] { return jobs.empty() || failure; });
  RethrowFailure();
}

std::uint64_t EncoderThread::Done() {
  std::lock_guard<std::mutex> lock(guard);
  return done;
}

bool EncoderThread::Idle() {
  std::lock_guard<std::mutex> lock(guard);
  return jobs.empty();
}

void EncoderThread::WaitPast(std::uint64_t seen) {
  std::unique_lock<std::mutex> lock(guard);
  changed.wait(lock, [&] { return done > seen || jobs.empty() || failure; });
}

}  // namespace host

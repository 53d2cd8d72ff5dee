#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace host {

// Runs a file's encoding and writing in order on a thread of its own, so that whoever makes the
// pictures goes on while the last ones are encoded. The jobs run one after the other exactly as
// they were posted, so the file is the same as if they ran on the caller's thread. The first job
// that throws stops the rest; its exception comes back from the next Post or Drain.
class EncoderThread {
 public:
  EncoderThread();
  // Ends the thread once the job under way is done; those not begun are dropped.
  ~EncoderThread();
  EncoderThread(const EncoderThread&) = delete;
  EncoderThread& operator=(const EncoderThread&) = delete;

  void Post(std::function<void()> job);
  // Waits until every job posted so far is done.
  void Drain();
  // How many jobs are done so far.
  std::uint64_t Done();
  // Whether no job is waiting or under way.
  bool Idle();
  // Waits until more than `done` jobs are done, or until none is left to do.
  void WaitPast(std::uint64_t done);

 private:
  void Run();
  // Under the guard.
  void RethrowFailure();

  std::mutex guard;
  std::condition_variable changed;
  std::deque<std::function<void()>> jobs;  // the first is under way while `busy`
  bool busy = false;
  bool stopping = false;
  std::uint64_t done = 0;
  std::exception_ptr failure;
  std::thread worker;  // last: it starts once the rest is made
};

}  // namespace host

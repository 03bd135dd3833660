// Threads: callers (the user-interface thread) queue a job and wait; the mixer thread takes it,
// runs it and signals. Everything shared is guarded by State::mutex.
#include "winapi/MixerThread.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct State {
  std::mutex mutex;
  std::condition_variable changed;  // a job was queued or finished
  TMixerWaitHooks hooks;
  std::function<void()> queued;  // the job not yet taken by the mixer thread
  bool busy = false;             // a job is queued or running
  bool waited = false;           // its caller waits for it
  bool abandoned = false;        // its caller stopped waiting for it
  std::uint64_t started = 0;     // jobs handed over so far
  std::uint64_t finished = 0;    // jobs finished so far
};

void serve(State& state) {
  for (;;) {
    std::unique_lock<std::mutex> lock(state.mutex);
    state.changed.wait(lock, [&] { return bool(state.queued); });
    std::function<void()> job = std::move(state.queued);
    state.queued = nullptr;
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
    ++state.finished;
    state.busy = false;
    // Woken under the lock: a caller that still waits is inside its wait, so its event loop lives.
    if (state.waited && !state.abandoned && state.hooks.wakeUp) state.hooks.wakeUp();
    state.abandoned = false;
    state.changed.notify_all();
  }
}

// Never destroyed: a mixer thread stuck on a stopped server may still use it when the program ends.
State& state() {
  static State* const instance = [] {
    auto* created = new State;
    std::thread(serve, std::ref(*created)).detach();
    return created;
  }();
  return *instance;
}

// Waits until done() or the deadline, letting the hooks handle the thread's events meanwhile.
template <typename Done>
bool waitUntil(State& state, std::unique_lock<std::mutex>& lock, Clock::time_point deadline,
               Done done) {
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    const auto handleEvents = state.hooks.handleEventsUntil;
    if (handleEvents != nullptr) {
      lock.unlock();
      const bool handled = handleEvents(deadline);
      lock.lock();
      if (handled) continue;
    }
    state.changed.wait_until(lock, deadline);
  }
  return true;
}

}  // namespace

void SetMixerWaitHooks(const TMixerWaitHooks& hooks) {
  State& shared = state();
  const std::lock_guard<std::mutex> lock(shared.mutex);
  shared.hooks = hooks;
}

bool RunOnMixerThread(std::function<void()> job) {
  State& shared = state();
  const Clock::time_point deadline = Clock::now() + kMixerAnswerTime;
  std::unique_lock<std::mutex> lock(shared.mutex);
  if (shared.busy && shared.abandoned) return false;
  if (!waitUntil(shared, lock, deadline, [&] { return !shared.busy; })) {
    shared.abandoned = true;
    return false;
  }
  shared.queued = std::move(job);
  shared.busy = true;
  shared.waited = true;
  shared.abandoned = false;
  const std::uint64_t ticket = ++shared.started;
  shared.changed.notify_all();
  if (waitUntil(shared, lock, deadline, [&] { return shared.finished >= ticket; })) return true;
  shared.abandoned = true;
  return false;
}

void PostToMixerThread(std::function<void()> job) {
  State& shared = state();
  const std::lock_guard<std::mutex> lock(shared.mutex);
  if (shared.busy) return;
  shared.queued = std::move(job);
  shared.busy = true;
  shared.waited = false;
  shared.abandoned = false;
  ++shared.started;
  shared.changed.notify_all();
}

#pragma once

// The one thread that makes every ALSA mixer call, so that no caller waits on a sound server that
// has stopped answering for longer than kMixerAnswerTime.
//
// Threads: RunOnMixerThread runs on the calling thread (the user-interface thread) and waits; the
// mixer thread, started at the first call and never ended, runs one job at a time. The hooks run
// on the calling thread, except wakeUp, which the mixer thread calls while the caller waits.

#include <chrono>
#include <functional>

constexpr std::chrono::milliseconds kMixerAnswerTime{1000};

// How the calling thread spends a wait for the mixer thread. Without hooks it just blocks.
struct TMixerWaitHooks {
  // Handles the calling thread's events until one came, wakeUp was called or deadline passed;
  // false when the thread runs no event loop, so that the wait blocks instead.
  bool (*handleEventsUntil)(std::chrono::steady_clock::time_point deadline) = nullptr;
  // Ends a handleEventsUntil of the waiting thread early.
  void (*wakeUp)() = nullptr;
};
void SetMixerWaitHooks(const TMixerWaitHooks& hooks);

// Runs job on the mixer thread and waits for it at most kMixerAnswerTime; true when it finished in
// that time. False also without starting job when an earlier job that got no answer still runs:
// the server it waits on is taken as gone until that job comes back. A job that got no answer may
// still run later, so it must own everything it touches (no references into the caller's frame).
// A job started while another job runs (a call from an event handled during the wait, or a posted
// job) waits for it within its own time; when that time passes first, the running job counts as
// one that got no answer.
bool RunOnMixerThread(std::function<void()> job);

// Queues job on the mixer thread and returns at once; nobody waits for it. Dropped when another
// job is queued or running.
void PostToMixerThread(std::function<void()> job);

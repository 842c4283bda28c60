// Events and threads over one mutex and one condition variable: the events are few and rarely
// signalled (twice per stream buffer), so one wait queue for all of them is simplest and lets the
// idle check see every event and every waiter at once.
#include "platform/host/audio_events.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace dxsystem::host {

struct AudioEvent {
  bool signalled = false;
};

struct AudioThread {
  std::thread thread;
};

namespace {

std::mutex events_mutex;
std::condition_variable events_changed;

struct BlockedWait {
  AudioEvent* const* events;
  int count;
};
std::vector<BlockedWait*> blocked;  // the waits in progress
int busy_threads = 0;               // started threads neither blocked in a wait nor ended

// Whether this thread is one started here and currently counted as busy.
thread_local bool counted_busy = false;
// Whether this thread was started here (only those are tracked; the game thread's waits are not).
thread_local bool tracked = false;

bool wakes(const BlockedWait& wait) {
  for (int i = 0; i < wait.count; ++i)
    if (wait.events[i]->signalled) return true;
  return false;
}

bool idle() {
  if (busy_threads != 0) return false;
  return std::none_of(blocked.begin(), blocked.end(), [](const BlockedWait* w) { return wakes(*w); });
}

struct StartArguments {
  void (*body)(void*);
  void* argument;
  std::int64_t id = 0;
  bool id_known = false;
};

void run_thread(StartArguments* start) {
  void (*body)(void*) = start->body;
  void* argument = start->argument;
  {
    const std::lock_guard lock(events_mutex);
    tracked = true;
    counted_busy = true;
    start->id = static_cast<std::int64_t>(::syscall(SYS_gettid));
    start->id_known = true;
  }
  events_changed.notify_all();
  body(argument);
  const std::lock_guard lock(events_mutex);
  if (counted_busy) --busy_threads;
  counted_busy = false;
  events_changed.notify_all();
}

}  // namespace

AudioEvent* create_event() { return new AudioEvent; }

void close_event(AudioEvent* event) {
  const std::lock_guard lock(events_mutex);
  delete event;
}

void set_event(AudioEvent* event) {
  {
    const std::lock_guard lock(events_mutex);
    event->signalled = true;
  }
  events_changed.notify_all();
}

bool event_is_set(const AudioEvent* event) {
  const std::lock_guard lock(events_mutex);
  return event->signalled;
}

int wait_for_events(AudioEvent* const* events, int count) {
  std::unique_lock lock(events_mutex);
  BlockedWait wait{events, count};
  if (counted_busy) {
    --busy_threads;
    counted_busy = false;
  }
  blocked.push_back(&wait);
  events_changed.notify_all();  // the idle check may now hold
  events_changed.wait(lock, [&] { return wakes(wait); });
  blocked.erase(std::find(blocked.begin(), blocked.end(), &wait));
  int taken = 0;
  while (!events[taken]->signalled) ++taken;
  events[taken]->signalled = false;
  if (tracked) {
    ++busy_threads;
    counted_busy = true;
  }
  return taken;
}

AudioThread* start_thread(void (*body)(void*), void* argument, std::int64_t* id) {
  auto* thread = new AudioThread;
  StartArguments start{body, argument};
  {
    const std::lock_guard lock(events_mutex);
    ++busy_threads;
  }
  try {
    thread->thread = std::thread(run_thread, &start);
  } catch (const std::system_error&) {
    const std::lock_guard lock(events_mutex);
    --busy_threads;
    delete thread;
    return nullptr;
  }
  std::unique_lock lock(events_mutex);
  events_changed.wait(lock, [&] { return start.id_known; });
  if (id) *id = start.id;
  return thread;
}

bool join_thread(AudioThread* thread) {
  if (thread == nullptr) return false;
  thread->thread.join();
  delete thread;
  return true;
}

void wait_until_threads_idle() {
  std::unique_lock lock(events_mutex);
  events_changed.wait(lock, idle);
}

}  // namespace dxsystem::host

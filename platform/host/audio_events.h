// What stands in for the Win32 objects the sound stream is built on: auto-reset events (the two
// DirectSound signals when playing crosses into a half, and the stream thread's wake-up, which
// replaces its message queue), the wait for the first of several events, and the stream thread.
//
// The headless host drives its virtual device from the test's own thread; after each period it
// waits until every thread started here has dealt with what the period signalled
// (`wait_until_threads_idle`), so the stream thread is exercised without any real time passing.
#pragma once

#include <cstdint>

namespace dxsystem::host {

struct AudioEvent;

// A new auto-reset event, not signalled.
AudioEvent* create_event();
void close_event(AudioEvent* event);
// Signals the event; the next wait that includes it takes it and resets it.
void set_event(AudioEvent* event);
bool event_is_set(const AudioEvent* event);

// Waits without a time-out until one of the events is signalled, resets that one and returns its
// index (the lowest index when several are signalled).
int wait_for_events(AudioEvent* const* events, int count);

struct AudioThread;
// Starts `body(argument)` on a new thread at normal priority; `id` receives the kernel's id of the
// thread (the handle the boot log shows). Returns nullptr when no thread can be made.
AudioThread* start_thread(void (*body)(void*), void* argument, std::int64_t* id);
// Waits for the thread to end and frees it; false for no thread.
bool join_thread(AudioThread* thread);

// Returns once every thread started above is blocked in a wait that nothing signalled wakes, or
// has ended: what the last signals asked for has been done.
void wait_until_threads_idle();

}  // namespace dxsystem::host

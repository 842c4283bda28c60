// The hand-over of the worker's status lines to the calling thread. The worker may not draw (the
// window belongs to the thread that made it), so it queues its lines here and the calling thread
// shows them from its waiting loop, in the order they were written, as soon as it next turns.
#pragma once

#include <string_view>

namespace net::detail {

// Worker thread: queues a line.
void post_worker_line(std::string_view text);
// Calling thread: passes every queued line to the message sink.
void deliver_worker_lines();

}  // namespace net::detail

// The net client: a small HTTP/1.1 client on POSIX sockets that sends one GET request at a time
// to the web server (directly, or through a forward proxy) and hands the caller the raw bytes of
// the answer, status line and headers included; it parses nothing. Each request runs on a worker
// thread of its own while the calling thread keeps calling the idle procedure (the transfer
// screens pump window messages there), so the window stays alive and Esc can cancel.
//
// All state is module-level, one client per library, one request in flight. The calling order of
// one exchange: set the three procedures; OpenConnection; then per request SetRequestPath, any
// number of AppendQueryText / AppendQueryBytes, ExecuteRequest and reading the answer;
// StopTransfer at the end or when an answer is not what the caller expects.
//
// Threads: the worker reports its status lines through the message sink from its own thread, so
// the sink must be callable from any thread. The transfer screens pass it the platform's
// show_text_line, which posts a worker's line to the window's queue; the waiting loop's idle
// procedure pumps that queue, so the lines are drawn at once on the thread that owns the window.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace net {

// Transfer statuses.
inline constexpr std::int32_t NET_ANSWERED = 0;   // the whole answer has been received
inline constexpr std::int32_t NET_NOT_SENT = 3;   // a worker started; stays if the request is not sent
inline constexpr std::int32_t NET_NO_ANSWER = 5;  // the request is sent; stays if receiving fails
inline constexpr std::int32_t NET_STOPPED = 6;    // StopTransfer was called

inline constexpr std::size_t QUERY_CAPACITY = 50004;
inline constexpr std::size_t SEND_BUFFER_SIZE = 4096;
inline constexpr std::size_t ANSWER_BUFFER_SIZE = 4097;
// How much of the answer buffer the boot log's answer trace shows.
inline constexpr std::size_t ANSWER_TRACE_SIZE = 3049;

using TextSink = void (*)(std::string_view text);
using IdleProc = void (*)();

// Shows one line to the user (a transfer screen line); called on the calling thread and on the
// worker's, so it must be safe on any thread.
extern TextSink MessageSink;
// Shows a progress text, a whole number followed by "%".
extern TextSink ProgressSink;
// Called over and over while a request is in flight; it must return soon (one message at most).
extern IdleProc IdleProcedure;

// Finds the proxy setting, makes the socket and connects it to the server ("HOST[:PORT]", port
// 80 when none) or to the proxy. Reports progress and failures through the message sink only.
void OpenConnection(std::string_view server);

void SetRequestPath(std::string_view path);  // also empties the query bytes
void AppendQueryText(std::string_view text);
void AppendQueryBytes(const void* data, std::uint32_t count);

// Runs the request on a worker thread and waits for it, reporting failures through the message
// sink: 0 when an answer was received, 1 otherwise.
std::int32_t ExecuteRequest();

// A text of the current request or its answer as the boot log may show it: upload session IDs
// masked (trace_redaction.h).
std::string TraceableText(std::string_view text);

// The bytes received by the last successful request (AnswerLength() of them).
std::span<const std::uint8_t> AnswerBytes();
std::uint32_t AnswerLength();

// Cancels a running request (its socket is shut down and its worker ends by itself, joined here)
// and closes the bookkeeping of an exchange.
void StopTransfer();

std::int32_t TransferStatus();

// What OpenConnection found, for diagnostics and tests.
bool ProxyInUse();
std::string ProxyHost();
std::uint16_t ProxyPort();
std::string ServerHostName();

}  // namespace net

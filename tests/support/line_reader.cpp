/*
 * Reads a GIO data stream one line at a time on a thread of its own until the stream ends or the
 * read is cancelled. finish() and the destructor cancel any read still blocked, then join the
 * thread.
 */
#include "tests/support/line_reader.h"

#include "tests/support/wait.h"

namespace zentavi::test {

std::optional<std::string> readLine(GDataInputStream* lines, GCancellable* cancellable) {
  gsize length = 0;
  GError* error = nullptr;
  const GCharPtr line(g_data_input_stream_read_line(lines, &length, cancellable, &error));
  // Takes the error so it is freed; a failed or cancelled read then looks like the end of the
  // stream.
  const GErrorPtr failed(error);
  if (!line) return std::nullopt;
  return std::string(line.get(), length);
}

LineReader::LineReader(GDataInputStream* lines, std::function<void(std::string)> onLine)
    : lines_(G_DATA_INPUT_STREAM(g_object_ref(lines))), stop_(g_cancellable_new()) {
  thread_ = std::thread([this, onLine = std::move(onLine)] {
    while (auto line = readLine(lines_.get(), stop_.get())) onLine(std::move(*line));
    ended_ = true;
  });
}

LineReader::~LineReader() { finish(0ms); }

void LineReader::finish(std::chrono::milliseconds timeout) {
  // A later call, such as the destructor after an earlier finish, returns here.
  if (!thread_.joinable()) return;
  waitUntil([this] { return ended_.load(); }, timeout);
  // Cancelling wakes a read still blocked after the deadline, so join can return.
  g_cancellable_cancel(stop_.get());
  thread_.join();
}

}  // namespace zentavi::test

// A child's output read line by line, on a thread of its own, for as long as
// the child writes: the test keeps running while the lines come in.
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "base/owned.h"

namespace zentavi::test {

// One line of `lines` without its newline; nothing at the end of the stream
// (or once `cancellable` is cancelled).
std::optional<std::string> readLine(GDataInputStream* lines, GCancellable* cancellable = nullptr);

class LineReader {
 public:
  // Hands every line of `lines` to `onLine`, on the reader's thread, until
  // the stream ends.
  LineReader(GDataInputStream* lines, std::function<void(std::string)> onLine);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader();  // stops reading at once

  // Waits up to `timeout` for the stream to end, then stops reading. A
  // child's own children may hold its output open after it is gone; what
  // they never close is not waited for past the deadline.
  void finish(std::chrono::milliseconds timeout);

 private:
  GObjectPtr<GDataInputStream> lines_;
  GObjectPtr<GCancellable> stop_;
  std::atomic<bool> ended_ = false;
  std::thread thread_;
};

}  // namespace zentavi::test

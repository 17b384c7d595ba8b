// The loopback channel service, run for one test, and what it was asked for.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/line_reader.h"
#include "tests/support/process.h"

namespace zentavi::test {

struct Request {
  long long microseconds;  // monotonic clock, as the service saw it
  std::string method;
  std::string uri;  // absolute, as a proxy receives it
};

class ChannelService {
 public:
  // `root`: a folder whose files replace the built-in pages; empty for none.
  // `port`: where it listens; 0 for any free port. `media`: the folder of
  // live channels, film and radio the build made; empty for none.
  // `launcher` goes before the service's command (to start it elsewhere, in
  // another network namespace, say), and `address` is where it listens
  // instead of 127.0.0.1.
  explicit ChannelService(const std::string& root = {}, int port = 0, const std::string& media = {},
                          const std::vector<std::string>& launcher = {}, const std::string& address = {});
  ~ChannelService();

  int port() const { return port_; }
  std::string proxy() const { return "http://127.0.0.1:" + std::to_string(port_); }

  std::vector<Request> requests() const;
  // Requests whose URI contains `part`.
  std::vector<Request> requestsFor(const std::string& part) const;
  bool waitForRequest(const std::string& part, std::size_t count = 1) const;
  // The bytes of the answers' bodies sent so far, as the service last said
  // (once a second).
  unsigned long long bodyBytesSent() const { return bodyBytesSent_; }

 private:
  void logged(const std::string& line);

  std::unique_ptr<Process> process_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::atomic<unsigned long long> bodyBytesSent_ = 0;
  std::unique_ptr<LineReader> log_;
};

// A loopback port that nothing listens on now, for a service started later.
int unusedLoopbackPort();

}  // namespace zentavi::test

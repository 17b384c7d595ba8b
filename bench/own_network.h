// A network of the bench's own, with the distances of a real one. The bench
// moves itself, and so everything it starts, into network and mount
// namespaces of its own; the channel service runs in a second network
// namespace, "far", joined to the first by a wire that holds each packet for
// a one-way delay. A resolver on the near side answers for the service's
// names after a delay of its own. Nothing reaches the machine's network.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bench/delay_loop.h"

namespace zentavi::bench {

struct Distances {
  std::chrono::microseconds oneWay;    // each direction on the wire
  std::chrono::microseconds resolver;  // from a question to its answer
};

class OwnNetwork {
 public:
  // Must run before the bench starts a thread: only a process of one thread
  // may enter a mount namespace. Needs root; throws std::system_error where
  // the machine does not allow it.
  explicit OwnNetwork(Distances distances);
  OwnNetwork(const OwnNetwork&) = delete;
  OwnNetwork& operator=(const OwnNetwork&) = delete;
  ~OwnNetwork();

  // The distances as a program meets them: a name looked up, and a TCP
  // connection to the far side refused (one round trip), in milliseconds.
  std::pair<double, double> measured() const;

  // The names asked for from `since` on (monotonic µs), with their moments.
  std::vector<std::pair<long long, std::string>> lookupsSince(long long since) const;

  // What starts a program in the far namespace: put it before its argv.
  std::vector<std::string> farLauncher() const;
  // The service's address there; every name under `zone()` resolves to it.
  static constexpr const char* kFarAddress = "198.18.0.2";
  static constexpr const char* zone() { return "example"; }

 private:
  int farNamespace_ = -1;
  int nearTun_ = -1, farTun_ = -1, resolverSocket_ = -1;
  std::string resolvConf_;
  std::unique_ptr<DelayLoop> wire_, resolver_;
  mutable std::mutex lookupsMutex_;
  std::vector<std::pair<long long, std::string>> lookups_;
};

}  // namespace zentavi::bench

// One thread that reads packets from some descriptors and sends what each
// one asks for a fixed delay later, in the order they came: a wire with
// latency, or a server slow to answer.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zentavi::bench {

class DelayLoop {
 public:
  struct Packet {
    std::string bytes;
    int to = -1;                  // a descriptor of the caller's
    sockaddr_storage address{};   // for a datagram socket: where it goes
    socklen_t addressLength = 0;  // 0: written to `to` as it is
  };
  // What a packet read from a descriptor asks to send, if anything.
  using Answer = std::function<std::optional<Packet>(const std::string& bytes, const Packet& from)>;

  explicit DelayLoop(std::chrono::microseconds delay);
  DelayLoop(const DelayLoop&) = delete;
  DelayLoop& operator=(const DelayLoop&) = delete;
  ~DelayLoop();  // stops the thread; packets still on their way are lost

  // Before start(): reads from `fd` (non-blocking) with recvfrom when it is a
  // datagram socket, with read otherwise.
  void watch(int fd, bool socket, Answer answer);
  void start();

 private:
  struct Source {
    int fd;
    bool socket;
    Answer answer;
  };
  struct InFlight {
    long long due;
    Packet packet;
  };
  void run();
  void readAll(const Source& source);
  void sendDue(long long now);

  std::chrono::microseconds delay_;
  std::vector<Source> sources_;
  std::deque<InFlight> inFlight_;
  int stop_ = -1;  // an eventfd
  std::thread thread_;
};

}  // namespace zentavi::bench

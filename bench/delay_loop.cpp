/*
 * Runs a thread that reads from the watched descriptors, passes each read to its source's answer
 * callback, and writes any packet the callback returns only after a fixed delay. All sources must
 * be added with watch() before start(), because run() builds its poll set once. An eventfd wakes
 * the thread to stop, and the destructor signals it and joins the thread before closing it.
 */
#include "bench/delay_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "bench/monotonic_clock.h"

namespace zentavi::bench {

DelayLoop::DelayLoop(std::chrono::microseconds delay) : delay_(delay) {
  stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stop_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

DelayLoop::~DelayLoop() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    (void)!write(stop_, &one, sizeof one);
    thread_.join();
  }
  close(stop_);
}

void DelayLoop::watch(int fd, bool socket, Answer answer) {
  sources_.push_back({fd, socket, std::move(answer)});
}

void DelayLoop::start() {
  thread_ = std::thread([this] { run(); });
}

void DelayLoop::run() {
  std::vector<pollfd> fds;
  for (const Source& s : sources_) fds.push_back({s.fd, POLLIN, 0});
  fds.push_back({stop_, POLLIN, 0});
  while (true) {
    const long long now = monotonicMicroseconds();
    sendDue(now);
    timespec wait{};
    const timespec* timeout = nullptr;
    if (!inFlight_.empty()) {
      const long long left = inFlight_.front().due - now;
      // Every packet gets the same delay from when it was read, so the queue stays in due order
      // and its front is the next one due. sendDue has just sent everything due, so left is
      // positive: 1500000 µs becomes 1 s and 500000000 ns.
      wait = {static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000) * 1000};
      timeout = &wait;
    }
    // EINTR only loops again; any other poll error ends the thread.
    if (ppoll(fds.data(), fds.size(), timeout, nullptr) < 0 && errno != EINTR) return;
    // The stop signal is checked before any reads, and packets still queued are not sent.
    if (fds.back().revents) return;
    for (std::size_t i = 0; i < sources_.size(); ++i)
      if (fds[i].revents & POLLIN) readAll(sources_[i]);
  }
}

void DelayLoop::readAll(const Source& source) {
  char buffer[65536];
  // A bounded batch, so that a busy source never holds up what is due.
  for (int batch = 0; batch < 64; ++batch) {
    Packet from;
    from.to = source.fd;
    from.addressLength = sizeof from.address;
    const ssize_t n = source.socket
                          ? recvfrom(source.fd, buffer, sizeof buffer, 0,
                                     reinterpret_cast<sockaddr*>(&from.address), &from.addressLength)
                          : read(source.fd, buffer, sizeof buffer);
    // A read error, EAGAIN included, ends the batch. What is left is read on the next poll.
    if (n < 0) return;  // EAGAIN: all read
    if (auto packet = source.answer(std::string(buffer, static_cast<std::size_t>(n)), from))
      inFlight_.push_back({monotonicMicroseconds() + delay_.count(), std::move(*packet)});
  }
}

// A packet that cannot be written is dropped, as a network drops it.
void DelayLoop::sendDue(long long now) {
  while (!inFlight_.empty() && inFlight_.front().due <= now) {
    const Packet& p = inFlight_.front().packet;
    // A packet with an address is sent to that address with sendto; one without an address is
    // written to its descriptor.
    if (p.addressLength > 0)
      (void)sendto(p.to, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&p.address),
                   p.addressLength);
    else
      (void)!write(p.to, p.bytes.data(), p.bytes.size());
    inFlight_.pop_front();
  }
}

}  // namespace zentavi::bench

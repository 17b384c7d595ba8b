/*
 * Builds the bench's private two-sided network and the services that make it feel distant. The
 * constructor enters a fresh network namespace that becomes "far" and keeps a handle to it, then
 * enters a second network and mount namespace that becomes "near". A TUN device opened in each
 * namespace stays there, while this process holds both descriptors. One DelayLoop copies raw IP
 * packets between the two devices after the one-way delay; another answers DNS questions on the
 * near side after the resolver delay and logs each question under a mutex for lookupsSince. The
 * destructor stops both loops before closing what they read.
 */
#include "bench/own_network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "bench/monotonic_clock.h"
#include "tests/support/dns_answer.h"

namespace zentavi::bench {
namespace {

// RFC 2544's range for benchmarks: it belongs to no one's network, and here
// only to the two namespaces.
constexpr const char* kNearAddress = "198.18.0.1";
// The near side's resolver listens here on port 53, and pointResolverAt writes this address into
// the bind-mounted resolv.conf.
constexpr const char* kResolverAddress = "127.0.0.53";

// errno is read at the throw, so this must follow the failing call with nothing in between that
// could change it.
[[noreturn]] void fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Passes a non-negative result through, so a call can be checked and its descriptor kept in one
// expression.
int check(int result, const std::string& what) {
  if (result < 0) fail(what);
  return result;
}

sockaddr_in ipv4(const char* address, int port = 0) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // The port is in network byte order; the default 0 suits the interface addresses, which carry
  // none.
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, address, &a.sin_addr);
  return a;
}

// Brings `name` up in the current namespace, with a point-to-point address
// when given one (which also routes the peer through it).
void bringUp(const char* name, const char* local = nullptr, const char* peer = nullptr) {
  const int s = check(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0), "socket");
  ifreq request{};
  // The request is zeroed first and at most IFNAMSIZ - 1 bytes are copied, so the name stays
  // terminated.
  std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
  auto set = [&](unsigned long what, const char* address, const char* label) {
    const sockaddr_in a = ipv4(address);
    std::memcpy(&request.ifr_addr, &a, sizeof a);
    if (ioctl(s, what, &request) < 0) fail(label);
  };
  if (local) {
    set(SIOCSIFADDR, local, "SIOCSIFADDR");
    set(SIOCSIFDSTADDR, peer, "SIOCSIFDSTADDR");
  }
  // Reading the flags before setting them keeps whatever the interface already had while adding up
  // and running.
  if (ioctl(s, SIOCGIFFLAGS, &request) < 0) fail("SIOCGIFFLAGS");
  request.ifr_flags |= IFF_UP | IFF_RUNNING;
  if (ioctl(s, SIOCSIFFLAGS, &request) < 0) fail("SIOCSIFFLAGS");
  close(s);
}

// A TUN device in the current network namespace; it stays there.
int openTun(const char* name) {
  const int fd = check(open("/dev/net/tun", O_RDWR | O_CLOEXEC | O_NONBLOCK), "/dev/net/tun");
  ifreq request{};
  // IFF_NO_PI gives bare IP packets with no header in front, so bytes read from one device can be
  // written unchanged to the other.
  request.ifr_flags = IFF_TUN | IFF_NO_PI;
  std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
  if (ioctl(fd, TUNSETIFF, &request) < 0) fail("TUNSETIFF");
  return fd;
}

// Programs read the resolver from /etc/resolv.conf: the bench's mount
// namespace sees a file of its own there, and the machine's stays as it is.
std::string pointResolverAt(const char* address) {
  char folder[] = "/tmp/zentavi-bench-net-XXXXXX";
  if (!mkdtemp(folder)) fail("mkdtemp");
  const std::string file = std::string(folder) + "/resolv.conf";
  std::ofstream(file) << "nameserver " << address << "\noptions timeout:2 attempts:3\n";
  // Making every mount below / private first stops the bind mount below from propagating back to
  // the machine's namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) < 0) fail("making / private");
  if (mount(file.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) < 0) fail("binding resolv.conf");
  return file;
}

}  // namespace

OwnNetwork::OwnNetwork(Distances distances) {
  check(unshare(CLONE_NEWNET), "a network namespace");
  // The open descriptor pins the far namespace after the process leaves it; farLauncher reaches it
  // through /proc/<pid>/fd.
  farNamespace_ = check(open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC), "the far namespace");
  bringUp("lo");
  farTun_ = openTun("zt-far");
  bringUp("zt-far", kFarAddress, kNearAddress);

  // From here on, the process and every program it starts are in the near namespace, while the far
  // TUN descriptor still carries packets in the far one.
  check(unshare(CLONE_NEWNET | CLONE_NEWNS), "the near namespaces");
  bringUp("lo");
  nearTun_ = openTun("zt-near");
  bringUp("zt-near", kNearAddress, kFarAddress);
  resolvConf_ = pointResolverAt(kResolverAddress);

  wire_ = std::make_unique<DelayLoop>(distances.oneWay);
  const int near = nearTun_, far = farTun_;
  // Each packet read from one device is queued for the other as it is, with no address, so
  // DelayLoop writes it straight to the descriptor.
  wire_->watch(near, false, [far](const std::string& bytes, const DelayLoop::Packet&) {
    return DelayLoop::Packet{bytes, far};
  });
  wire_->watch(far, false, [near](const std::string& bytes, const DelayLoop::Packet&) {
    return DelayLoop::Packet{bytes, near};
  });

  resolverSocket_ = check(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0), "socket");
  const sockaddr_in listen = ipv4(kResolverAddress, 53);
  check(bind(resolverSocket_, reinterpret_cast<const sockaddr*>(&listen), sizeof listen),
        "the resolver's port");
  const std::uint32_t service = ipv4(kFarAddress).sin_addr.s_addr;
  resolver_ = std::make_unique<DelayLoop>(distances.resolver);
  // Runs on the resolver loop's thread, hence the lock around lookups_.
  resolver_->watch(resolverSocket_, true,
                   [this, service](const std::string& bytes,
                                   const DelayLoop::Packet& from) -> std::optional<DelayLoop::Packet> {
                     if (auto question = readQuestion(bytes)) {
                       std::lock_guard lock(lookupsMutex_);
                       // Every parsed question is logged, answered or not, and type 28 questions
                       // are tagged as AAAA.
                       lookups_.emplace_back(monotonicMicroseconds(),
                                             question->name + (question->type == 28 ? " (AAAA)" : ""));
                     }
                     auto answer = answerQuery(bytes, zone(), service);
                     if (!answer) return std::nullopt;
                     // The reply copies the sender's address from `from`, so it goes back to
                     // whoever asked; a query that answerQuery declines gets no reply.
                     DelayLoop::Packet reply = from;
                     reply.bytes = std::move(*answer);
                     return reply;
                   });
  // Both threads start only after every watch call and after the mount namespace was entered,
  // which needs a single-threaded process.
  wire_->start();
  resolver_->start();
}

OwnNetwork::~OwnNetwork() {
  // Stopping the loops first means no thread still reads or writes the descriptors closed just
  // after.
  wire_.reset();
  resolver_.reset();
  for (int fd : {resolverSocket_, nearTun_, farTun_, farNamespace_})
    if (fd >= 0) close(fd);
  if (!resolvConf_.empty()) {
    umount("/etc/resolv.conf");
    std::remove(resolvConf_.c_str());
    // The folder is the one mkdtemp made: the file path up to its last slash.
    rmdir(resolvConf_.substr(0, resolvConf_.rfind('/')).c_str());
  }
}

std::pair<double, double> OwnNetwork::measured() const {
  long long start = monotonicMicroseconds();
  addrinfo* found = nullptr;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  // The lookup goes through the delayed resolver, since any name under the zone is answered; -1
  // marks a failed lookup.
  const bool resolved = getaddrinfo("measure.example", "80", &hints, &found) == 0;
  const double lookup = resolved ? static_cast<double>(monotonicMicroseconds() - start) / 1000.0 : -1;
  if (found) freeaddrinfo(found);
  // Nothing listens there yet: the far side's refusal comes back after one round trip.
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in far = ipv4(kFarAddress, 80);
  start = monotonicMicroseconds();
  const bool refused =
      connect(s, reinterpret_cast<const sockaddr*>(&far), sizeof far) < 0 && errno == ECONNREFUSED;
  const double roundTrip = refused ? static_cast<double>(monotonicMicroseconds() - start) / 1000.0 : -1;
  close(s);
  return {lookup, roundTrip};
}

std::vector<std::pair<long long, std::string>> OwnNetwork::lookupsSince(long long since) const {
  std::lock_guard lock(lookupsMutex_);
  std::vector<std::pair<long long, std::string>> found;
  // The log is copied under the lock because the resolver thread may append meanwhile; entries
  // keep their order of arrival.
  for (const auto& lookup : lookups_)
    if (lookup.first >= since) found.push_back(lookup);
  return found;
}

std::vector<std::string> OwnNetwork::farLauncher() const {
  // The path names this process's descriptor, so it holds only while this object lives; "--" ends
  // nsenter's own options so the program's argv follows.
  return {NSENTER_PATH, "--net=/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(farNamespace_),
          "--"};
}

}  // namespace zentavi::bench

/*
 * Runs the channel service as a child process and keeps what its stdout reports. The constructor
 * builds the command line and reads the first line, "PORT n", to learn the port, then hands the
 * rest of stdout to a LineReader whose thread calls logged() for each line. logged() stores
 * REQUEST lines under the mutex and the latest SENT count in an atomic, so requests(),
 * requestsFor() and waitForRequest() can read them from the test's thread.
 */
#include "tests/support/channel_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "tests/support/wait.h"

namespace zentavi::test {

// The kernel hands out ephemeral ports in turn, so one just released is not
// soon given to anyone else.
int unusedLoopbackPort() {
  // Binding to port 0 lets the kernel choose a free port, which getsockname then reads back.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                     getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  // The socket is closed on failure too, before the throw.
  if (s >= 0) close(s);
  if (!bound) throw std::runtime_error("no free loopback port");
  return ntohs(address.sin_port);
}

ChannelService::ChannelService(const std::string& root, int port, const std::string& media,
                               const std::vector<std::string>& launcher, const std::string& address) {
  std::vector<std::string> argv = launcher;
  argv.insert(argv.end(), {CHANNEL_SERVICE_PATH, "--port", std::to_string(port)});
  if (!address.empty()) argv.insert(argv.end(), {"--address", address});
  if (!root.empty()) argv.insert(argv.end(), {"--root", root});
  if (!media.empty()) argv.insert(argv.end(), {"--media", media});
  process_ = std::make_unique<Process>(argv, currentEnvironment(), Output::kStdoutPiped);
  // Blocks until the first line arrives; a service that exits without writing one gives "", and
  // the constructor throws.
  const std::string first = process_->readLine().value_or("");
  if (!first.starts_with("PORT ")) throw std::runtime_error("channel service did not start");
  // A requested port of 0 becomes the real one here, for example 41234 from "PORT 41234".
  port_ = std::stoi(first.substr(5));
  // The reader is created only after PORT has been read, so it never competes with readLine for
  // the same stream.
  log_ = std::make_unique<LineReader>(process_->stdoutLines(),
                                      [this](const std::string& line) { logged(line); });
}

ChannelService::~ChannelService() {
  // The service is stopped first so its stdout can end; finish then gives the reader up to 5 s
  // before cancelling it.
  process_->stop();
  log_->finish(5s);
}

void ChannelService::logged(const std::string& line) {
  std::istringstream fields(line);
  std::string tag;
  // A "SENT n" line replaces the byte count without the lock, as the field is atomic; a SENT line
  // that does not parse falls through and is dropped by the REQUEST check.
  if (unsigned long long sent = 0; line.starts_with("SENT ") && fields >> tag >> sent) {
    bodyBytesSent_ = sent;
    return;
  }
  Request r;
  // Expects "REQUEST <microseconds> <method> <uri>"; any other line is ignored.
  if (!(fields >> tag >> r.microseconds >> r.method >> r.uri) || tag != "REQUEST") return;
  std::lock_guard lock(mutex_);
  requests_.push_back(r);
}

std::vector<Request> ChannelService::requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so callers can go through it while the reader thread keeps appending.
  return requests_;
}

std::vector<Request> ChannelService::requestsFor(const std::string& part) const {
  std::vector<Request> found;
  // Filters that copy, so no lock is held while matching.
  for (const Request& r : requests())
    if (r.uri.find(part) != std::string::npos) found.push_back(r);
  return found;
}

bool ChannelService::waitForRequest(const std::string& part, std::size_t count) const {
  // Polls requestsFor until it reaches `count` or waitUntil's default deadline passes.
  return waitUntil([&] { return requestsFor(part).size() >= count; });
}

}  // namespace zentavi::test

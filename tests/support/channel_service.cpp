#include "tests/support/channel_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "tests/support/wait.h"

namespace zentavi::test {
namespace {

std::string readLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1) {
    if (c == '\n') return line;
    line += c;
  }
  return line.empty() ? std::string("\x04") : line;  // end of the stream
}

}  // namespace

// The kernel hands out ephemeral ports in turn, so one just released is not
// soon given to anyone else.
int unusedLoopbackPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                     getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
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
  process_ = std::make_unique<Process>(argv, currentEnvironment(), true);
  const std::string first = readLine(process_->stdoutFd());
  if (first.rfind("PORT ", 0) != 0) throw std::runtime_error("channel service did not start");
  port_ = std::stoi(first.substr(5));
  reader_ = std::thread([this] { readLog(); });
}

ChannelService::~ChannelService() {
  process_->stop();
  reader_.join();
}

void ChannelService::readLog() {
  for (std::string line = readLine(process_->stdoutFd()); line != "\x04";
       line = readLine(process_->stdoutFd())) {
    std::istringstream fields(line);
    std::string tag;
    Request r;
    if (!(fields >> tag >> r.microseconds >> r.method >> r.uri) || tag != "REQUEST") continue;
    std::lock_guard lock(mutex_);
    requests_.push_back(r);
  }
}

std::vector<Request> ChannelService::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<Request> ChannelService::requestsFor(const std::string& part) const {
  std::vector<Request> found;
  for (const Request& r : requests())
    if (r.uri.find(part) != std::string::npos) found.push_back(r);
  return found;
}

bool ChannelService::waitForRequest(const std::string& part, std::size_t count) const {
  return waitUntil([&] { return requestsFor(part).size() >= count; });
}

}  // namespace zentavi::test

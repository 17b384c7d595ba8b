#include "bench/program_session.h"

#include <chrono>
#include <thread>

#include "bench/monotonic_clock.h"
#include "tests/support/wait.h"

namespace zentavi::bench {
namespace {

using namespace std::chrono_literals;

// Long enough for a loaded 2-core machine; reaching it means the step never happened.
constexpr auto kStepDeadline = 60s;

std::string hoverReport(const std::string& link) { return "/report?event=list-hover&link=" + link + "&"; }

}  // namespace

ProgramSession::ProgramSession(const Program& program, const test::Environment& environment, bool demo,
                               const NetworkProfile& network)
    : programDescription_(program) {
  test::DesktopSetup setup;
  if (demo) {
    setup.serviceRoot = DEMO_SITE;
    setup.serviceMedia = DEMO_MEDIA;
    // Elsewhere, it is found by name, as a real service is.
    setup.serviceLauncher = network.serviceLauncher;
    setup.serviceAddress = network.serviceAddress;
  }
  session_ = std::make_unique<test::DesktopSession>(setup);
  const std::string proxy = session_->proxy();
  std::vector<std::string> argv = program.argv;
  if (!program.proxyFlag.empty() && !proxy.empty()) argv.insert(argv.begin() + 1, program.proxyFlag + proxy);
  spawnedAt_ = monotonicMicroseconds();
  session_->launch(argv, environment);
}

std::size_t ProgramSession::requestCount(const std::string& part) const {
  return session_->service().requestsFor(part).size();
}

test::Request ProgramSession::request(const std::string& part, std::size_t count) const {
  std::vector<test::Request> found;
  const bool seen = test::waitUntil(
      [&] {
        found = session_->service().requestsFor(part);
        return found.size() >= count || !session_->program().running();
      },
      kStepDeadline);
  if (!seen || found.size() < count) throw StepFailed("no request for " + part);
  return found[count - 1];
}

long long ProgramSession::requestTime(const std::string& part, std::size_t count) const {
  return request(part, count).microseconds;
}

long long ProgramSession::pageTime(const std::string& part, std::size_t count) const {
  const std::string uri = request(part, count).uri;
  const std::size_t at = uri.find("&t=");
  if (at == std::string::npos) throw StepFailed("no stamp on " + part);
  const long long wallMilliseconds = std::stoll(uri.substr(at + 3));
  // Pages stamp with the wall clock, to the millisecond.
  timespec wall{}, monotonic{};
  clock_gettime(CLOCK_REALTIME, &wall);
  clock_gettime(CLOCK_MONOTONIC, &monotonic);
  const long long offset = (static_cast<long long>(wall.tv_sec) - monotonic.tv_sec) * 1000000 +
                           (wall.tv_nsec - monotonic.tv_nsec) / 1000;
  return wallMilliseconds * 1000 - offset;
}

std::vector<test::Request> ProgramSession::requestsSince(long long since) const {
  std::vector<test::Request> found;
  for (const test::Request& r : session_->service().requests())
    if (r.microseconds >= since) found.push_back(r);
  return found;
}

void ProgramSession::awaitList() {
  const std::optional<Window> window = session_->awaitWindow(kStepDeadline);
  if (!window) throw StepFailed("no window");
  // Clicks go where the pointer is, but a window without the focus may take
  // its first click for itself.
  if (!session_->awaitActive(*window, kStepDeadline)) throw StepFailed("the window never became active");
  listWindow_ = *window;
  requestTime("/report?event=list-ready&");
  const Rect client = session_->x().rootGeometry(*window);
  if (programDescription_.viewerLayout)
    links_ = test::ListLinks::inViewer(client);
  else
    findLinksByPointer(client);
}

// A browser's toolbars push the page down by an amount of its own: move down
// the window until the list reports its first link under the pointer.
void ProgramSession::findLinksByPointer(const Rect& client) {
  const int x = client.left + client.width / 2;
  constexpr int kStep = 5;
  for (int y = client.top; y < client.top + client.height; y += kStep) {
    const std::size_t before = requestCount(hoverReport("channel1"));
    session_->x().movePointer(x, y);
    if (test::waitUntil([&] { return requestCount(hoverReport("channel1")) > before; }, 60ms)) {
      hovered_ = "channel1";
      links_ = test::ListLinks::fromFirstLinkTop(x, y - kStep);
      return;
    }
  }
  throw StepFailed("the list's links were not found");
}

bool ProgramSession::hover(int x, int y, const std::string& link) {
  if (!session_->hoverList(x, y, link)) return false;
  hovered_ = link;
  return true;
}

void ProgramSession::closeChannelWindows() {
  test::XClient& x = session_->x();
  for (Window w : x.windowsOf(pid()))
    if (w != listWindow_) x.close(w);
  if (!test::waitUntil([&] { return x.windowsOf(pid()).size() <= 1; }, kStepDeadline))
    throw StepFailed("a channel's window stayed open");
  x.activate(listWindow_);
  if (!session_->awaitActive(listWindow_, kStepDeadline))
    throw StepFailed("the list's window never became active again");
  hovered_.clear();  // the list saw the pointer leave
}

void ProgramSession::restOn(int n, int restMs) {
  const std::string link = "channel" + std::to_string(n);
  // The page reports only a change of the element under the pointer.
  if (hovered_ == link && !hover(links_.x, links_.offY, "none"))
    throw StepFailed("the list never saw the pointer");
  const int y = links_.y(n);
  if (!hover(links_.x, y, link)) throw StepFailed("the list never saw the pointer on " + link);
  session_->x().movePointer(links_.x, y);  // so that the timed click moves nothing first
  // The user's own pause, not a wait for the program.
  if (restMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(restMs));
}

long long ProgramSession::pickChannel(int n, int restMs) {
  restOn(n, restMs);
  const long long sent = monotonicMicroseconds();
  session_->x().click(links_.x, links_.y(n));
  return sent;
}

unsigned long long ProgramSession::bytesServed() const { return session_->service().bodyBytesSent(); }

}  // namespace zentavi::bench

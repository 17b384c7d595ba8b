#include "bench/program_session.h"

#include "bench/monotonic_clock.h"
#include "tests/support/wait.h"

namespace zentavi::bench {
namespace {

using namespace std::chrono_literals;

// Long enough for a loaded 2-core machine; reaching it means the step never happened.
constexpr auto kStepDeadline = 60s;
constexpr int kLinkHeight = 60;
constexpr int kLinksTop = 30;  // the list page's space above its first link

std::string hoverReport(const std::string& link) { return "/report?event=list-hover&link=" + link + "&"; }

}  // namespace

ProgramSession::ProgramSession(const Program& program, const test::Environment& environment, bool demo,
                               const NetworkProfile& network)
    : programDescription_(program) {
  display_ = std::make_unique<test::VirtualDisplay>();
  const bool proxied = network.serviceLauncher.empty();
  if (!demo)
    service_ = std::make_unique<test::ChannelService>();
  else if (proxied)
    service_ = std::make_unique<test::ChannelService>(DEMO_SITE, 0, DEMO_MEDIA);
  else  // found by name, as a real service is
    service_ = std::make_unique<test::ChannelService>(DEMO_SITE, 80, DEMO_MEDIA, network.serviceLauncher,
                                                      network.serviceAddress);
  sandbox_ = std::make_unique<test::SandboxEnvironment>();
  x_ = std::make_unique<test::XClient>(display_->name());
  const std::string proxy = proxied ? service_->proxy() : std::string();
  test::Environment env = sandbox_->forChild(display_->name(), proxy);
  for (const auto& [name, value] : environment) env.insert_or_assign(name, value);
  std::vector<std::string> argv = program.argv;
  if (!program.proxyFlag.empty() && proxied) argv.insert(argv.begin() + 1, program.proxyFlag + proxy);
  spawnedAt_ = monotonicMicroseconds();
  program_ = std::make_unique<test::Process>(argv, env);
}

ProgramSession::~ProgramSession() {
  program_.reset();
  x_.reset();
  service_.reset();
  display_.reset();
  sandbox_.reset();
}

std::size_t ProgramSession::requestCount(const std::string& part) const {
  return service_->requestsFor(part).size();
}

test::Request ProgramSession::request(const std::string& part, std::size_t count) const {
  std::vector<test::Request> found;
  const bool seen = test::waitUntil(
      [&] {
        found = service_->requestsFor(part);
        return found.size() >= count || !program_->running();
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
  for (const test::Request& r : service_->requests())
    if (r.microseconds >= since) found.push_back(r);
  return found;
}

void ProgramSession::awaitList() {
  std::optional<Window> window;
  if (!test::waitUntil([&] { return (window = x_->windowOf(pid())).has_value() || !program_->running(); },
                       kStepDeadline) ||
      !window)
    throw StepFailed("no window");
  // Clicks go where the pointer is, but a window without the focus may take
  // its first click for itself.
  if (!test::waitUntil([&] { return x_->activeWindow() == *window; }, kStepDeadline))
    throw StepFailed("the window never became active");
  listWindow_ = *window;
  requestTime("/report?event=list-ready&");
  const Rect client = x_->rootGeometry(*window);
  if (programDescription_.viewerLayout) {
    linkX_ = client.left + client.width - 100;
    firstLinkY_ = client.top + kLinksTop + kLinkHeight / 2;
    offLinksY_ = client.top + 560;
  } else {
    findLinksByPointer(client);
  }
}

// A browser's toolbars push the page down by an amount of its own: move down
// the window until the list reports its first link under the pointer.
void ProgramSession::findLinksByPointer(const Rect& client) {
  linkX_ = client.left + client.width / 2;
  constexpr int kStep = 5;
  for (int y = client.top; y < client.top + client.height; y += kStep) {
    const std::size_t before = requestCount(hoverReport("channel1"));
    x_->movePointer(linkX_, y);
    if (test::waitUntil([&] { return requestCount(hoverReport("channel1")) > before; }, 60ms)) {
      hovered_ = "channel1";
      firstLinkY_ = y - kStep + kLinkHeight / 2;
      offLinksY_ = firstLinkY_ + 3 * kLinkHeight;
      return;
    }
  }
  throw StepFailed("the list's links were not found");
}

// The engine folds quick pointer moves together, so each move waits for the
// page to see it; a one-pixel wiggle makes the next move a real one.
bool ProgramSession::hover(int x, int y, const std::string& link) {
  const std::size_t before = requestCount(hoverReport(link));
  for (int i = 0; i < 200; ++i) {
    x_->movePointer(x + i % 2, y);
    if (test::waitUntil([&] { return requestCount(hoverReport(link)) > before; }, 100ms)) {
      hovered_ = link;
      return true;
    }
  }
  return false;
}

void ProgramSession::closeChannelWindows() {
  for (Window w : x_->windowsOf(pid()))
    if (w != listWindow_) x_->close(w);
  if (!test::waitUntil([&] { return x_->windowsOf(pid()).size() <= 1; }, kStepDeadline))
    throw StepFailed("a channel's window stayed open");
  x_->activate(listWindow_);
  if (!test::waitUntil([&] { return x_->activeWindow() == listWindow_; }, kStepDeadline))
    throw StepFailed("the list's window never became active again");
  hovered_.clear();  // the list saw the pointer leave
}

long long ProgramSession::pickChannel(int n) {
  const std::string link = "channel" + std::to_string(n);
  // The page reports only a change of the element under the pointer.
  if (hovered_ == link && !hover(linkX_, offLinksY_, "none"))
    throw StepFailed("the list never saw the pointer");
  const int y = firstLinkY_ + (n - 1) * kLinkHeight;
  if (!hover(linkX_, y, link)) throw StepFailed("the list never saw the pointer on " + link);
  x_->movePointer(linkX_, y);  // so that the timed click moves nothing first
  const long long sent = monotonicMicroseconds();
  x_->click(linkX_, y);
  return sent;
}

}  // namespace zentavi::bench

// A loopback stand-in for the channel service. It answers as an HTTP proxy
// would, for any host, so tests point the viewer at it with http_proxy and
// leave the viewer's fixed addresses alone.
//
//   channel_service [--root DIR] [--clip FILE] [--media DIR] [--port N] [--address IPV4]
//
// Prints "PORT <n>" once it listens on 127.0.0.1, or IPV4 (port N, or one it is
// given), then one line per request:
// "REQUEST <monotonic µs> <method> <absolute URI>". A file DIR/<path>?<query>,
// or else DIR/<path>, replaces the built-in page at that path; a file beside
// it named as it with ".http" added changes how it is answered, a line each:
//   status N          the status code (200 otherwise)
//   header NAME: V    one more response header
//   cut N             promise the whole body, send N bytes and hang up
//   hangup FRAMING END [N]
//                     send the head and N bytes (0 when left out) of the body,
//                     then hang up: FRAMING is "length" (the whole length
//                     promised) or "chunked" (N bytes as one chunk, no last
//                     chunk); END is "close", "half-close" (shutdown of the
//                     sending side only) or "reset" (a TCP reset)
//   first N           the file exists for the first N requests only
// DIR/list-extra.js, if present, is added to the built-in list as a script.
// /clip.webm is FILE (by default the clip the build made), served with byte
// ranges as media players ask for them. --media DIR adds the live channels,
// radio stream and media files of tests/service/live_media.h.
#include <glib-unix.h>
#include <libsoup/soup.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/service/file_answers.h"
#include "tests/service/live_media.h"
#include "tests/service/pages.h"

namespace {

std::string gRoot;
std::string gClip = DEFAULT_CLIP_PATH;
guint16 gPort = 0;
std::string gAddress = "127.0.0.1";
std::unique_ptr<zentavi::test::LiveMedia> gMedia;

void logLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

using zentavi::test::readFile;

bool fileExists(const std::string& file) { return g_file_test(file.c_str(), G_FILE_TEST_IS_REGULAR); }

struct Answering {
  guint status = SOUP_STATUS_OK;
  std::vector<std::pair<std::string, std::string>> headers;
  long cut = -1;
  long first = -1;
  std::optional<zentavi::test::Hangup> hangup;
};

Answering readAnswering(const std::string& file) {
  Answering a;
  std::istringstream lines(readFile(file));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "status") words >> a.status;
    if (key == "cut") words >> a.cut;
    if (key == "first") words >> a.first;
    if (key == "hangup") {
      std::string rest;
      std::getline(words, rest);
      a.hangup = zentavi::test::parseHangup(rest);
    }
    if (key == "header") {
      std::string rest;
      std::getline(words, rest);
      const auto colon = rest.find(':');
      auto trim = [](std::string t) {
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(" \r") + 1);
        return t;
      };
      if (colon != std::string::npos)
        a.headers.emplace_back(trim(rest.substr(0, colon)), trim(rest.substr(colon + 1)));
    }
  }
  return a;
}

// Sends a status line, the headers and part of the body straight to the
// socket, then closes it: a transfer cut off halfway.
void cutOff(SoupServerMessage* msg, const std::string& body, std::size_t sent) {
  GIOStream* stream = soup_server_message_steal_connection(msg);
  std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                     body.substr(0, std::min(sent, body.size()));
  g_output_stream_write_all(g_io_stream_get_output_stream(stream), head.data(), head.size(), nullptr, nullptr,
                            nullptr);
  g_io_stream_close(stream, nullptr, nullptr);
  g_object_unref(stream);
}

std::map<std::string, long> gServed;  // requests answered from each file
guint64 gBodyBytesSent = 0;           // of every answer so far

void countSent(SoupServerMessage*, guint size, gpointer) { gBodyBytesSent += size; }

bool serveFile(SoupServerMessage* msg, const char* path) {
  if (gRoot.empty() || std::string(path).find("..") != std::string::npos) return false;
  const char* query = g_uri_get_query(soup_server_message_get_uri(msg));
  std::string file = gRoot + path + (query ? std::string("?") + query : std::string());
  if (!fileExists(file)) file = gRoot + path;
  if (!fileExists(file)) return false;
  const Answering answering = readAnswering(file + ".http");
  if (answering.first >= 0 && gServed[file] >= answering.first) return false;
  ++gServed[file];
  const std::string body = readFile(file);
  if (answering.cut >= 0) {
    cutOff(msg, body, static_cast<std::size_t>(answering.cut));
    return true;
  }
  if (answering.hangup) {
    zentavi::test::answerAndHangUp(msg, *answering.hangup, zentavi::test::contentTypeFor(path), body);
    return true;
  }
  soup_server_message_set_response(msg, zentavi::test::contentTypeFor(path), SOUP_MEMORY_COPY, body.data(),
                                   body.size());
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  for (const auto& [name, value] : answering.headers)
    soup_message_headers_replace(headers, name.c_str(), value.c_str());
  soup_server_message_set_status(msg, answering.status, nullptr);
  return true;
}

void handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query, gpointer) {
  gchar* uri = g_uri_to_string(soup_server_message_get_uri(msg));
  logLine("REQUEST " + std::to_string(g_get_monotonic_time()) + " " + soup_server_message_get_method(msg) +
          " " + uri);
  g_free(uri);
  g_signal_connect(msg, "wrote-body-data", G_CALLBACK(countSent), nullptr);
  if (serveFile(msg, path)) return;
  if (gMedia && gMedia->serve(msg, path)) return;
  if (std::strcmp(path, "/clip.webm") == 0 && zentavi::test::serveWithRanges(msg, gClip)) return;
  const bool listScript = !gRoot.empty() && fileExists(gRoot + "/list-extra.js");
  const zentavi::test::Page page = zentavi::test::builtInPage(path, query, listScript);
  if (page.body.empty()) {
    soup_server_message_set_status(msg, SOUP_STATUS_NOT_FOUND, nullptr);
    return;
  }
  soup_server_message_set_response(msg, page.contentType.c_str(), SOUP_MEMORY_COPY, page.body.data(),
                                   page.body.size());
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--root")
      gRoot = argv[i + 1];
    else if (std::string(argv[i]) == "--clip")
      gClip = argv[i + 1];
    else if (std::string(argv[i]) == "--media")
      gMedia = std::make_unique<zentavi::test::LiveMedia>(argv[i + 1]);
    else if (std::string(argv[i]) == "--port")
      gPort = static_cast<guint16>(std::stoi(argv[i + 1]));
    else if (std::string(argv[i]) == "--address")
      gAddress = argv[i + 1];
  SoupServer* server = soup_server_new("server-header", "zentavi-channel-service", nullptr);
  soup_server_add_handler(server, nullptr, handle, nullptr, nullptr);
  GError* error = nullptr;
  GSocketAddress* address = g_inet_socket_address_new_from_string(gAddress.c_str(), gPort);
  if (!address) {
    std::fprintf(stderr, "channel_service: not an address: %s\n", gAddress.c_str());
    return 1;
  }
  if (!soup_server_listen(server, address, static_cast<SoupServerListenOptions>(0), &error)) {
    std::fprintf(stderr, "channel_service: %s\n", error->message);
    return 1;
  }
  GSList* uris = soup_server_get_uris(server);
  logLine("PORT " + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data))));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  auto quit = [](gpointer l) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(l));
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGTERM, quit, loop);
  g_unix_signal_add(SIGINT, quit, loop);
  // What the answers' bodies came to, once a second, for what zapping costs.
  g_timeout_add_seconds(
      1,
      [](gpointer) -> gboolean {
        logLine("SENT " + std::to_string(gBodyBytesSent));
        return G_SOURCE_CONTINUE;
      },
      nullptr);
  g_main_loop_run(loop);
  return 0;
}

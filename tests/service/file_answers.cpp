/*
 * Serves files or byte buffers through libsoup, with single byte-range support and a Content-Type
 * chosen by extension. It also fakes answers that break off. answerAndHangUp takes the connection
 * from the server and writes a hand-built head (from head) and a possibly chunked slice of the
 * body (from partOfBody) straight to the stream. It then closes, half-closes or resets the socket
 * as the Hangup says; parseHangup builds that Hangup from words. For a half-close,
 * closeWhenPeerDoes keeps reading and discarding until the peer stops sending, then closes the
 * stream.
 */
#include "tests/service/file_answers.h"

#include <sys/socket.h>

#include <sstream>
#include <utility>

namespace zentavi::test {
namespace {

// Half-closed connections stay open until the peer closes its side, as a
// server that stopped writing but still reads would.
void closeWhenPeerDoes(GIOStream* stream) {
  // What is read is never looked at, so one static buffer takes the bytes of every connection
  // being drained.
  static char sink[4096];
  g_input_stream_read_async(
      g_io_stream_get_input_stream(stream), sink, sizeof sink, G_PRIORITY_DEFAULT, nullptr,
      [](GObject* input, GAsyncResult* result, gpointer data) {
        auto* owned = static_cast<GIOStream*>(data);
        const gssize read = g_input_stream_read_finish(G_INPUT_STREAM(input), result, nullptr);
        // Any bytes mean the peer is still sending, so another read is queued; 0 (peer closed) or
        // -1 (error) ends the chain below.
        if (read > 0) {
          closeWhenPeerDoes(owned);
          return;
        }
        // The chain ends by closing the stream and dropping the reference passed in as user data.
        g_io_stream_close(owned, nullptr, nullptr);
        g_object_unref(owned);
      },
      g_object_ref(stream));
}

// With Length framing the whole body's size is promised, e.g. a 1000-byte body gives
// "Content-Length: 1000" even if fewer bytes follow, so the client sees a short body; Chunked
// promises no length.
std::string head(const Hangup& hangup, const char* type, std::size_t length) {
  std::string text = "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(type) + "\r\n";
  if (hangup.framing == Hangup::Framing::Length)
    text += "Content-Length: " + std::to_string(length) + "\r\n";
  else
    text += "Transfer-Encoding: chunked\r\n";
  // The empty line ends the header block; no body bytes are added here.
  return text + "\r\n";
}

std::string partOfBody(const Hangup& hangup, const std::string& body) {
  // At most hangup.bytes; a count larger than the body is clamped to its size, and 0 gives an
  // empty part.
  const std::string part = body.substr(0, std::min(hangup.bytes, body.size()));
  // An empty chunked part stays empty instead of "0\r\n\r\n", which is the last chunk and would
  // end the answer properly.
  if (hangup.framing == Hangup::Framing::Length || part.empty()) return part;
  std::ostringstream chunk;
  // Chunk size in hex, e.g. 26 bytes gives "1a\r\n", the data and "\r\n"; no zero-size chunk
  // follows.
  chunk << std::hex << part.size() << "\r\n" << part << "\r\n";
  return chunk.str();
}

}  // namespace

std::string readFile(const std::string& file) {
  gchar* contents = nullptr;
  gsize length = 0;
  // An unreadable file gives the same empty string as an empty file.
  if (!g_file_get_contents(file.c_str(), &contents, &length, nullptr)) return {};
  std::string text(contents, length);
  g_free(contents);
  return text;
}

const char* contentTypeFor(const std::string& path) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".asp", "text/html; charset=utf-8"},
      {".js", "text/javascript"},
      {".svg", "image/svg+xml"},
      {".m3u8", "application/vnd.apple.mpegurl"},
      {".ts", "video/mp2t"},
      {".m4s", "video/mp4"},
      {".mp4", "video/mp4"},
      {".webm", "video/webm"},
      {".mp3", "audio/mpeg"},
      {".aac", "audio/aac"},
      {".flv", "video/x-flv"},
  };
  // The first matching suffix wins, and the match is case-sensitive, so "A.MP4" gets
  // application/octet-stream.
  for (const auto& [extension, type] : kTypes)
    if (g_str_has_suffix(path.c_str(), extension)) return type;
  return "application/octet-stream";
}

bool serveWithRanges(SoupServerMessage* msg, const std::string& file) {
  gchar* contents = nullptr;
  gsize length = 0;
  // Returns before touching msg, so the caller can still answer it another way.
  if (!g_file_get_contents(file.c_str(), &contents, &length, nullptr)) return false;
  // The std::string copies the contents, which is why they can be freed right after.
  serveBytesWithRanges(msg, std::string(contents, length), contentTypeFor(file));
  g_free(contents);
  return true;
}

void serveBytesWithRanges(SoupServerMessage* msg, const std::string& data, const char* type) {
  SoupMessageHeaders* request = soup_server_message_get_request_headers(msg);
  SoupMessageHeaders* response = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(response, "Accept-Ranges", "bytes");
  SoupRange* ranges = nullptr;
  int count = 0;
  // A single range is answered as 206. No Range header, several ranges or one that does not parse
  // against the size fall through to a whole 200 answer. E.g. "bytes=100-199" on 1000 bytes gives
  // start 100, end 199 and Content-Range bytes 100-199/1000.
  if (soup_message_headers_get_ranges(request, static_cast<goffset>(data.size()), &ranges, &count) &&
      count == 1) {
    const auto start = static_cast<gsize>(ranges[0].start), end = static_cast<gsize>(ranges[0].end);
    // start and end are copied out first, because the ranges array is freed here.
    soup_message_headers_free_ranges(request, ranges);
    soup_message_headers_set_content_range(response, static_cast<goffset>(start), static_cast<goffset>(end),
                                           static_cast<goffset>(data.size()));
    // end is inclusive, hence the +1: 199 − 100 + 1 = 100 bytes.
    soup_server_message_set_response(msg, type, SOUP_MEMORY_COPY, data.data() + start, end - start + 1);
    soup_server_message_set_status(msg, SOUP_STATUS_PARTIAL_CONTENT, nullptr);
    return;
  }
  // Frees any ranges parsed for a request that is not answered as one range.
  if (ranges) soup_message_headers_free_ranges(request, ranges);
  soup_server_message_set_response(msg, type, SOUP_MEMORY_COPY, data.data(), data.size());
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
}

std::optional<Hangup> parseHangup(std::string_view words) {
  std::istringstream in{std::string(words)};
  std::string framing, end;
  in >> framing >> end;
  Hangup hangup;
  if (framing == "chunked")
    hangup.framing = Hangup::Framing::Chunked;
  else if (framing != "length")
    return std::nullopt;
  if (end == "half-close")
    hangup.end = Hangup::End::HalfClose;
  else if (end == "reset")
    hangup.end = Hangup::End::Reset;
  else if (end != "close")
    return std::nullopt;
  long bytes = 0;
  // The optional third word; if it is absent, not a number, zero or negative, bytes stays 0 and
  // only the head goes out.
  if (in >> bytes && bytes > 0) hangup.bytes = static_cast<std::size_t>(bytes);
  return hangup;
}

// The head goes straight to the socket: the server would otherwise finish
// the answer itself. No "Connection: close" either, so the client expects
// the connection to stay usable, as with a server that dies mid-answer.
void answerAndHangUp(SoupServerMessage* msg, const Hangup& hangup, const char* type,
                     const std::string& body) {
  // The socket gets its own reference, so shutdown and setsockopt can still use it in every
  // branch; it is released at the end.
  GSocket* socket = G_SOCKET(g_object_ref(soup_server_message_get_socket(msg)));
  // The stolen stream's reference now belongs here, and each branch below drops it.
  GIOStream* stream = soup_server_message_steal_connection(msg);
  const std::string out = head(hangup, type, body.size()) + partOfBody(hangup, body);
  // Write and flush errors are ignored: the point is only that whatever could be sent has gone out
  // before the hang-up.
  g_output_stream_write_all(g_io_stream_get_output_stream(stream), out.data(), out.size(), nullptr, nullptr,
                            nullptr);
  g_output_stream_flush(g_io_stream_get_output_stream(stream), nullptr, nullptr);
  switch (hangup.end) {
    case Hangup::End::Close:
      // Shuts both directions, so the peer sees the end right after the data.
      g_socket_shutdown(socket, TRUE, TRUE, nullptr);
      g_io_stream_close(stream, nullptr, nullptr);
      g_object_unref(stream);
      break;
    case Hangup::End::HalfClose:
      // Only sending is shut; closeWhenPeerDoes holds its own reference, so this unref does not
      // close the stream.
      g_socket_shutdown(socket, FALSE, TRUE, nullptr);
      closeWhenPeerDoes(stream);
      g_object_unref(stream);
      break;
    case Hangup::End::Reset: {
      // A zero linger time makes close() send a reset instead of a FIN.
      const linger abort{1, 0};
      // The linger struct means on, with 0 seconds.
      setsockopt(g_socket_get_fd(socket), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
      g_io_stream_close(stream, nullptr, nullptr);
      g_object_unref(stream);
      break;
    }
  }
  g_object_unref(socket);
}

}  // namespace zentavi::test

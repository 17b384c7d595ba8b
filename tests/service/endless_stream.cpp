#include "tests/service/endless_stream.h"

#include <algorithm>

namespace zentavi::test {
namespace {

// Sent at once, as radio servers do, so the player fills its buffer without
// waiting for the pace: the engine then starts within half a second.
constexpr double kBurstSeconds = 4;
// A client that stops reading (paused, or gone without a word) holds no more
// than this behind it.
constexpr double kBacklogSeconds = 8;
constexpr guint kTickMs = 100;

struct Stream {
  SoupServerMessage* msg;
  NextStretch next;
  std::string data;  // the stretch being sent
  double bytesPerSecond;
  gint64 started = g_get_monotonic_time();
  std::size_t offset = 0;  // where the next chunk starts in data
  guint64 appended = 0;    // bytes handed to the server
  guint64 written = 0;     // bytes it wrote to the client
  guint timer = 0;
};

void append(Stream& s, guint64 bytes) {
  SoupMessageBody* body = soup_server_message_get_response_body(s.msg);
  while (bytes > 0 && !s.data.empty()) {
    const std::size_t n = std::min<std::size_t>(bytes, s.data.size() - s.offset);
    soup_message_body_append(body, SOUP_MEMORY_COPY, s.data.data() + s.offset, n);
    s.offset += n;
    s.appended += n;
    bytes -= n;
    if (s.offset == s.data.size()) s.data = s.next(), s.offset = 0;
  }
  soup_server_message_unpause(s.msg);
}

gboolean onTick(gpointer data) {
  Stream& s = *static_cast<Stream*>(data);
  const double seconds = static_cast<double>(g_get_monotonic_time() - s.started) / G_USEC_PER_SEC;
  const auto due = static_cast<guint64>((kBurstSeconds + seconds) * s.bytesPerSecond);
  const auto backlogLimit = static_cast<guint64>(kBacklogSeconds * s.bytesPerSecond);
  if (due > s.appended && s.appended - s.written < backlogLimit) append(s, due - s.appended);
  return G_SOURCE_CONTINUE;
}

void onWroteBodyData(SoupServerMessage*, guint size, gpointer data) {
  static_cast<Stream*>(data)->written += size;
}

// Emitted when the response ends, which for an endless one means the client
// hung up.
void onFinished(SoupServerMessage*, gpointer data) {
  auto* s = static_cast<Stream*>(data);
  g_source_remove(s->timer);
  g_signal_handlers_disconnect_by_data(s->msg, s);
  g_object_unref(s->msg);
  delete s;
}

}  // namespace

void streamEndlessly(SoupServerMessage* msg, NextStretch next, const char* contentType,
                     double bytesPerSecond) {
  std::string first = next();
  if (first.empty()) {
    soup_server_message_set_status(msg, SOUP_STATUS_NOT_FOUND, nullptr);
    return;
  }
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
  soup_message_headers_set_content_type(headers, contentType, nullptr);
  soup_message_headers_replace(headers, "Cache-Control", "no-cache, no-store");
  // Sent chunks are dropped, so memory stays flat however long it plays.
  soup_message_body_set_accumulate(soup_server_message_get_response_body(msg), FALSE);
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
  auto* s = new Stream{static_cast<SoupServerMessage*>(g_object_ref(msg)), std::move(next), std::move(first),
                       bytesPerSecond};
  g_signal_connect(msg, "wrote-body-data", G_CALLBACK(onWroteBodyData), s);
  g_signal_connect(msg, "finished", G_CALLBACK(onFinished), s);
  s->timer = g_timeout_add(kTickMs, onTick, s);
  append(*s, static_cast<guint64>(kBurstSeconds * bytesPerSecond));
}

void streamEndlessly(SoupServerMessage* msg, std::string data, const char* contentType,
                     double bytesPerSecond) {
  streamEndlessly(
      msg, [data = std::move(data)] { return data; }, contentType, bytesPerSecond);
}

double mp3BytesPerSecond(const std::string& data) {
  constexpr int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
  // Frame sync, MPEG-1, Layer III.
  const bool mpeg1Layer3 = data.size() >= 4 && byte(0) == 0xFF && (byte(1) & 0xFE) == 0xFA;
  const int kbps = mpeg1Layer3 ? kKbps[byte(2) >> 4] : 0;
  return (kbps ? kbps : 128) * 1000 / 8.0;
}

}  // namespace zentavi::test

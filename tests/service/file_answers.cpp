#include "tests/service/file_answers.h"

#include <utility>

namespace zentavi::test {

std::string readFile(const std::string& file) {
  gchar* contents = nullptr;
  gsize length = 0;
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
  };
  for (const auto& [extension, type] : kTypes)
    if (g_str_has_suffix(path.c_str(), extension)) return type;
  return "application/octet-stream";
}

bool serveWithRanges(SoupServerMessage* msg, const std::string& file) {
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file.c_str(), &contents, &length, nullptr)) return false;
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
  if (soup_message_headers_get_ranges(request, static_cast<goffset>(data.size()), &ranges, &count) &&
      count == 1) {
    const auto start = static_cast<gsize>(ranges[0].start), end = static_cast<gsize>(ranges[0].end);
    soup_message_headers_free_ranges(request, ranges);
    soup_message_headers_set_content_range(response, static_cast<goffset>(start), static_cast<goffset>(end),
                                           static_cast<goffset>(data.size()));
    soup_server_message_set_response(msg, type, SOUP_MEMORY_COPY, data.data() + start, end - start + 1);
    soup_server_message_set_status(msg, SOUP_STATUS_PARTIAL_CONTENT, nullptr);
    return;
  }
  if (ranges) soup_message_headers_free_ranges(request, ranges);
  soup_server_message_set_response(msg, type, SOUP_MEMORY_COPY, data.data(), data.size());
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
}

}  // namespace zentavi::test

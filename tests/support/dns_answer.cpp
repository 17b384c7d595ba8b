/*
 * Parses a single-question DNS query and builds its reply byte by byte. readQuestion checks the
 * 12-byte header and decodes the question's name in lower case, with its type and class;
 * answerQuery copies the id and the question into the reply. It adds one A record pointing back at
 * the question's name when the name is in the zone, and sets a name error for names outside it.
 */
#include "tests/support/dns_answer.h"

#include <cctype>

namespace zentavi::bench {
namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr unsigned kTypeA = 1, kClassIn = 1;
constexpr unsigned kNoSuchName = 3;
constexpr std::uint32_t kTtlSeconds = 60;

// Big-endian, as DNS fields are.
unsigned read16(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

void append16(std::string& out, unsigned value) {
  out += static_cast<char>(value >> 8 & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

bool inZone(const std::string& name, std::string_view zone) {
  if (name == zone) return true;
  // A name under the zone must end in it right after a dot: a.example.test is under example.test,
  // but myexample.test is not.
  return name.size() > zone.size() && name.ends_with(zone) && name[name.size() - zone.size() - 1] == '.';
}

}  // namespace

std::optional<Question> readQuestion(std::string_view query) {
  if (query.size() < kHeaderSize) return std::nullopt;
  const unsigned flags = read16(query, 2);
  const bool isQuery = (flags & 0x8000) == 0 && (flags & 0x7800) == 0;  // QR clear, standard opcode
  // Exactly one question is required (the count at byte 4).
  if (!isQuery || read16(query, 4) != 1) return std::nullopt;
  // The name, as labels; compression has no place in a question.
  Question q;
  std::size_t at = kHeaderSize;
  while (true) {
    if (at >= query.size()) return std::nullopt;
    const auto length = static_cast<unsigned char>(query[at++]);
    if (length == 0) break;
    // Labels are at most 63 bytes, so a length byte with its top bits set (a compression pointer)
    // is also refused here.
    if (length > 63 || at + length > query.size()) return std::nullopt;
    if (!q.name.empty()) q.name += '.';
    for (char c : query.substr(at, length))
      q.name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    at += length;
  }
  // Type and class take four bytes after the root label; end marks where the question stops, so
  // trailing bytes never reach the answer.
  if (at + 4 > query.size()) return std::nullopt;
  q.type = read16(query, at);
  q.klass = read16(query, at + 2);
  q.end = at + 4;
  return q;
}

std::optional<std::string> answerQuery(std::string_view query, std::string_view zone, std::uint32_t address) {
  const auto question = readQuestion(query);
  if (!question) return std::nullopt;
  const unsigned flags = read16(query, 2);
  const std::string& name = question->name;
  const unsigned type = question->type, klass = question->klass;
  const std::size_t at = question->end;
  const bool known = inZone(name, zone);
  const bool answered = known && type == kTypeA && klass == kClassIn;
  std::string out(query.substr(0, 2));                                            // the query's id
  // The name error is set only outside the zone, so a zone name asked with another type gets rcode
  // 0 and zero answers.
  append16(out, 0x8000 | (flags & 0x0100) | 0x0080 | (known ? 0 : kNoSuchName));  // QR, RD as asked, RA
  append16(out, 1);
  append16(out, answered ? 1 : 0);
  append16(out, 0);
  append16(out, 0);
  // The question is copied as sent, so the pointer to offset 12 below finds its name.
  out.append(query.substr(kHeaderSize, at - kHeaderSize));
  if (answered) {
    append16(out, 0xC000 | kHeaderSize);  // the name, pointing at the question's
    append16(out, kTypeA);
    append16(out, kClassIn);
    // The 32-bit TTL goes out as two 16-bit halves, here 0 and 60.
    append16(out, kTtlSeconds >> 16);
    append16(out, kTtlSeconds & 0xFFFF);
    append16(out, 4);
    // The address is already in network order, so its bytes are copied as stored.
    const auto* bytes = reinterpret_cast<const char*>(&address);
    out.append(bytes, 4);
  }
  return out;
}

}  // namespace zentavi::bench

// The bench's slow resolver must answer for its own service's names and for
// nothing else, or a program's lookups would leave the bench.
#include "tests/support/dns_answer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

namespace zentavi::bench {
namespace {

// DNS record type codes for IPv4 and IPv6 addresses.
constexpr unsigned kA = 1, kAAAA = 28;

// Builds a query in DNS wire form: a 12-byte header with id 0x1234, the given flags (by default
// only recursion desired) and one question, then the name as length-prefixed labels closed by a
// zero byte, then the type and class 1.
std::string query(const std::string& name, unsigned type, unsigned flags = 0x0100) {
  std::string q{
      '\x12', '\x34', static_cast<char>(flags >> 8), static_cast<char>(flags & 0xFF), 0, 1, 0, 0, 0, 0, 0, 1};
  std::size_t start = 0;
  // find returns npos after the last dot, and min turns that into the name's end, so the last
  // label is written like the others and the loop then stops.
  while (start <= name.size()) {
    const std::size_t dot = std::min(name.find('.', start), name.size());
    q += static_cast<char>(dot - start);
    q += name.substr(start, dot - start);
    start = dot + 1;
  }
  q += '\0';
  // The type is written as a zero high byte and one low byte, so only types below 256 fit.
  q += {0, static_cast<char>(type), 0, 1};
  return q;
}

// Reads the big-endian 16-bit field at `at`. The unsigned char casts keep bytes above 0x7F from
// sign-extending.
unsigned field(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

struct Case {
  const char* what;
  std::string name;
  unsigned type;
  unsigned rcode, answers;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what << ": " << c.name; }

class AnswerTest : public testing::TestWithParam<Case> {};

TEST_P(AnswerTest, AnswersOnlyForTheZone) {
  const Case& c = GetParam();
  const std::string q = query(c.name, c.type);
  const auto answer = answerQuery(q, "example", inet_addr("198.18.0.2"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->substr(0, 2), q.substr(0, 2)) << "the id";
  // 0x8180 is a response with recursion desired and available, and its low four bits carry the
  // rcode: 0, or 3 for a name outside the zone.
  EXPECT_EQ(field(*answer, 2), 0x8180u | c.rcode);
  // Offset 6 holds the answer count.
  EXPECT_EQ(field(*answer, 6), c.answers);
  // The question section must come back byte for byte right after the header.
  EXPECT_EQ(answer->substr(12, q.size() - 12), q.substr(12)) << "the question, repeated";
  if (c.answers == 1) {
    // A single A answer must end with the four bytes of the address passed to answerQuery.
    EXPECT_EQ(answer->substr(answer->size() - 4), std::string("\xC6\x12\x00\x02", 4));
  }
}

// Matching ignores case, and the zone name itself counts. An AAAA query for a zone name gets no
// answer but no error. A name that only ends in the zone's letters, with no dot before them, is
// outside the zone.
INSTANTIATE_TEST_SUITE_P(Names, AnswerTest,
                         testing::Values(Case{"ServiceHost", "live.zentavi.example", kA, 0, 1},
                                         Case{"AnyCase", "LIVE.Zentavi.Example", kA, 0, 1},
                                         Case{"ZoneItself", "example", kA, 0, 1},
                                         Case{"NoIPv6", "live.zentavi.example", kAAAA, 0, 0},
                                         Case{"Elsewhere", "update.browser.test", kA, 3, 0},
                                         Case{"SuffixOnly", "notexample", kA, 3, 0}),
                         [](const testing::TestParamInfo<Case>& c) { return std::string(c.param.what); });

// Input that is not one well-formed query gets no reply at all: a message with the response flags,
// a query missing its last byte, or one shorter than the header.
TEST(AnswerTest, IgnoresWhatIsNotOneQuery) {
  const std::string good = query("live.zentavi.example", kA);
  EXPECT_FALSE(answerQuery(query("live.zentavi.example", kA, 0x8180), "example", 1)) << "a response";
  EXPECT_FALSE(answerQuery(good.substr(0, good.size() - 1), "example", 1)) << "cut short";
  EXPECT_FALSE(answerQuery(good.substr(0, 11), "example", 1)) << "no header";
  std::string pointer = good;
  pointer[12] = '\xC0';  // a compressed name where a question has none
  EXPECT_FALSE(answerQuery(pointer, "example", 1));
}

}  // namespace
}  // namespace zentavi::bench

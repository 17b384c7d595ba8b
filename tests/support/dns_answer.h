// The slow resolver's answers: one question in, one answer out, as a
// recursive resolver gives them, for the names of the bench's own service.
// The bench's, in its namespace; kept here so that the unit tests reach it
// without depending on the bench.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentavi::bench {

// The one question of a DNS query: its name in lower case, its type and
// class, and where it ends. Nothing for what is not one well-formed query.
struct Question {
  std::string name;
  unsigned type = 0, klass = 0;
  std::size_t end = 0;
};
std::optional<Question> readQuestion(std::string_view query);

// The answer to a DNS query: `address` (IPv4, network order) for an A
// question about `zone` or a name under it, no records for any other type of
// question there, and "no such name" for every name elsewhere, so that
// nothing a program asks for leaves the bench. Nothing for what is not one
// well-formed query.
std::optional<std::string> answerQuery(std::string_view query, std::string_view zone, std::uint32_t address);

}  // namespace zentavi::bench

#include "panes/addresses.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zentavi {
namespace {

// One text, what each rule makes of it.
struct AddressCase {
  std::string text;
  bool network;  // an offline view refuses it
  bool webLink;  // a page's report of it becomes the status text
  bool player;   // the player may be sent to it
};
std::ostream& operator<<(std::ostream& out, const AddressCase& c) { return out << '"' << c.text << '"'; }

class Addresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, EachRuleAnswersItsOwnQuestion) {
  const AddressCase& c = GetParam();
  EXPECT_EQ(isNetworkUri(c.text), c.network);
  EXPECT_EQ(isWebLink(c.text), c.webLink);
  EXPECT_EQ(mayOpenInPlayer(c.text), c.player);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Addresses,
    ::testing::Values(AddressCase{"http://live.zentavi.example/play.asp?id=1", true, true, true},
                      AddressCase{"HTTPS://live.zentavi.example/", true, true, true},
                      // The engine shows a blank page, or an error page for a word or a relative path.
                      AddressCase{"", false, false, true}, AddressCase{"完成", false, false, true},
                      AddressCase{"play.asp?id=3", false, false, true},
                      // A blank or a control is no link the engine made, but the engine
                      // drops it before it loads the text.
                      AddressCase{"  http://live.zentavi.example/", false, false, true},
                      AddressCase{"http://a.example/ x", true, false, true},
                      AddressCase{"http://a.example/\nx", true, false, true},
                      AddressCase{"http://a.example/" + std::string(5000, 'x'), true, false, true},
                      AddressCase{"http://", true, false, true},
                      // Script addresses in any spelling the engine reads as one.
                      AddressCase{" javascript:alert(1)", false, false, false},
                      AddressCase{"java\tscript:alert(1)", false, false, false},
                      AddressCase{"\njavascript:alert(1)", false, false, false},
                      AddressCase{"JaVaScRiPt:alert(1)", false, false, false},
                      // Local files, the engine's own pages, documents of no origin.
                      AddressCase{"file:///etc/passwd", false, false, false},
                      AddressCase{"file://a.example/etc/passwd", false, false, false},
                      AddressCase{"webkit://gpu", false, false, false},
                      AddressCase{"data:text/html,x", false, false, false},
                      AddressCase{"about:blank", false, false, false},
                      // Network schemes that are no page.
                      AddressCase{"ftp://live.zentavi.example/", true, false, false},
                      AddressCase{"ws://a.example/", true, false, false},
                      AddressCase{"WSS://a.example/", true, false, false}));

}  // namespace
}  // namespace zentavi

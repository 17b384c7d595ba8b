/*
 * Checks that header values count as attachments only when their first token is "attachment" in
 * any case with any spacing, whatever follows, and that a web process's memory limit is an eighth
 * of the machine's memory held between 1024 and 3072 MiB.
 */
#include "panes/page_refusals.h"

#include <gtest/gtest.h>

#include "panes/web_context.h"

namespace zentavi {
namespace {

TEST(PageRefusals, AttachmentsAreToldFromPagesToShow) {
  const std::pair<const char*, bool> cases[] = {
      {"attachment", true},
      {"attachment; filename=\"notes.txt\"", true},
      {"  ATTACHMENT ;filename=photo.jpg", true},
      {"Attachment\t; filename*=UTF-8''a.txt", true},
      {"inline", false},
      {"inline; filename=\"attachment.txt\"", false},
      {"attachments", false},
      {"", false},
  };
  for (const auto& [header, attachment] : cases) EXPECT_EQ(isAttachment(header), attachment) << header;
  EXPECT_FALSE(isAttachment(nullptr));
}

TEST(WebContext, AWebProcessMayUseAnEighthOfMemoryWithinBounds) {
  constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
  // 2 GiB / 8 is 256 MiB, raised to the 1024 floor; 16 GiB gives 2048; 24 GiB and above hit the
  // 3072 cap; zero gets the floor.
  EXPECT_EQ(webProcessMemoryLimitMiB(2 * kGiB), 1024u);
  EXPECT_EQ(webProcessMemoryLimitMiB(16 * kGiB), 2048u);
  EXPECT_EQ(webProcessMemoryLimitMiB(24 * kGiB), 3072u);
  EXPECT_EQ(webProcessMemoryLimitMiB(256 * kGiB), 3072u);
  EXPECT_EQ(webProcessMemoryLimitMiB(0), 1024u);
}

}  // namespace
}  // namespace zentavi

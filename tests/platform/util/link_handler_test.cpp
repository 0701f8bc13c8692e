// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/util/link_handler.h"

namespace ml {
namespace {

// Only http(s) addresses reach the opener, and a failure is reported as one: the
// caller gets false and the log says which address did not open.
TEST(LinkHandlerTest, OnlyWebAddressesReachTheOpenerAndFailuresAreReported) {
  // `openerWorks` is what the fake opener returns and `opened` is what Open must return. They
  // differ where the address is refused or no opener is set.
  struct Case {
    const char* name;
    std::string url;
    bool hasOpener;
    bool openerWorks;
    bool opened;
    const char* logged;
  };
  // The second address is full of shell characters and must arrive unchanged, neither quoted nor
  // cut. The space and new line rows show that an https scheme alone is not enough.
  const Case cases[] = {
      {"https", "https://apps.example.com/mainline", true, true, true, "open url: https://apps.example.com/mainline"},
      {"http", "http://example.com/a;b&c=$(id)", true, true, true, "open url: http://example.com/a;b&c=$(id)"},
      {"another scheme", "file:///etc/passwd", true, true, false, "only http and https addresses are opened"},
      {"a script", "javascript:alert(1)", true, true, false, "only http and https addresses are opened"},
      {"a space", "https://example.com/a b", true, true, false, "only http and https addresses are opened"},
      {"a new line", "https://example.com/\nrm", true, true, false, "only http and https addresses are opened"},
      {"no host", "https://", true, true, false, "only http and https addresses are opened"},
      {"no opener in this build", "https://example.com/", false, true, false, "this build has no way to open"},
      {"the opener failed", "https://example.com/", true, false, false, "could not open \"https://example.com/\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new handler for each case starts without an opener and with nothing in lastOpened, which
    // the failing rows expect to stay empty.
    LinkHandler links;
    std::vector<std::string> handed;
    if (c.hasOpener) {
      // Both captures are references to this iteration's variables, which works because Open calls
      // the opener before it returns.
      links.opener = [&handed, &c](const std::string& url) {
        handed.push_back(url);
        return c.openerWorks;
      };
    }
    // Five rows expect the same refusal message, so the log is emptied for each to prove its own.
    Log::Clear();
    Log::SetEcho(false);
    EXPECT_EQ(links.Open(c.url), c.opened);
    Log::SetEcho(true);
    EXPECT_TRUE(Log::Contains(c.logged));
    EXPECT_EQ(links.lastOpened, c.opened ? c.url : "");
    // Being handed over is not the same as being opened: in the last row the opener receives the
    // address and returns false, so `handed` has one entry while Open fails.
    const bool reached = c.hasOpener && LinkHandler::IsAllowed(c.url);
    EXPECT_EQ(handed, reached ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace ml

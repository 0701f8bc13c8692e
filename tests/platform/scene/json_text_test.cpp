// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/scene/json_text.h"

#include <gtest/gtest.h>

#include "platform/util/utf8_text.h"

namespace ml {
namespace {

TEST(Utf8TextTest, OnlyBytesOutsideWellFormedSequencesAreEscaped) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x82", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x82"},  // 2, 3, 4 bytes
      {"cut \xc3", "cut \\xc3"},                  // a sequence cut at the end
      {"\xe2\x82x", "\\xe2\\x82x"},               // cut before a plain byte
      {"\xc0\xaf", "\\xc0\\xaf"},                 // overlong form of "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},        // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
      {"\xff\xfe", "\\xff\\xfe"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeInvalidUtf8(c.in), c.out) << c.in;
}

TEST(Utf8TextTest, ParseErrorsAndDumpsNeverCarryBrokenText) {
  nlohmann::json doc;
  std::string error;
  EXPECT_FALSE(ParseJsonText("{\"steps\": [\xc3\xa9]}", doc, error));
  EXPECT_NE(error.find("\\xc3"), std::string::npos) << error;
  // The message goes into JSON again without trouble.
  EXPECT_NE(DumpJson(nlohmann::json(error)).find("malformed JSON"), std::string::npos);
  // Text made inside the program and cut mid-character still dumps.
  EXPECT_EQ(DumpJson(nlohmann::json(std::string("ab\xc3"))), "\"ab\xef\xbf\xbd\"");
}

}  // namespace
}  // namespace ml

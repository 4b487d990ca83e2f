// Which field texts hold a number: the rest is refused by the forms instead
// of being taken as 0.
#include <gtest/gtest.h>

#include <optional>

#include "input/field_value.h"
#include "platform/message_box.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

TEST(FieldValue, NumbersAndTextThatHoldsNone) {
  ResetNumberText();
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"20", 20},          {" 1.5 ", 1.5},       {"1,5", 1.5},        {"-3.5E2", -350},
      {"+7", 7},           {".5", 0.5},          {"5.", 5},           {"0", 0},
      {"1e-400", 0},       {"2x0", std::nullopt}, {"", std::nullopt},  {"   ", std::nullopt},
      {"-", std::nullopt}, {"+", std::nullopt},  {"1e", std::nullopt}, {"1e+", std::nullopt},
      {"1.2.3", std::nullopt}, {"1,5.3", std::nullopt}, {"1e400", std::nullopt}, {"#", std::nullopt},
      {"abc", std::nullopt}, {"12 3", std::nullopt}, {"E5", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> v = FieldValue(c.text);
    EXPECT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (v && c.value) {
      EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
      EXPECT_DOUBLE_EQ(*v, TextToNumber(c.text)) << c.text;  // the value TextToNumber reads
    }
  }
}

TEST(FieldValue, RefusalShowsTheFieldsOwnMessageOrTheGeneralOne) {
  SetLanguage(false);
  RecordedMessages().clear();
  RefuseNoNumber(310);
  RefuseNoNumber();
  ASSERT_EQ(RecordedMessages().size(), 2u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(310));
  EXPECT_EQ(RecordedMessages()[1].text, "The input is not a number; the previous value is kept.");
  EXPECT_EQ(RecordedMessages()[1].kind, MsgKind::Error);
  RecordedMessages().clear();
}

}  // namespace
}  // namespace kalorvisto

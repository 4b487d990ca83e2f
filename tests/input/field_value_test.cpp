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

// With the comma chosen, "2.400" may be 2400 written the Dutch way or 2.4:
// typed, it is refused; written by the program (which groups no thousands,
// and may have written it while the point was chosen) it reads as written.
TEST(FieldValue, TextThatMayGroupThousandsIsRefusedWhenTyped) {
  ResetNumberText();
  NumberFormatSettings().DecimalSeparatorChoice = 2;
  ApplyNumberFormatSettings();
  for (const char* text : {"2.400", "-1.000", "12.345.678"}) EXPECT_FALSE(FieldValue(text)) << text;
  EXPECT_EQ(WrittenFieldValue("2.400"), std::optional<double>(2.4));
  EXPECT_FALSE(WrittenFieldValue("12.345.678"));
  EXPECT_EQ(FieldValue("0.050"), std::optional<double>(0.05));
  EXPECT_EQ(FieldValue("0,04"), std::optional<double>(0.04));
  EXPECT_EQ(FieldValue("2,400"), std::optional<double>(2.4));
  NumberFormatSettings().DecimalSeparatorChoice = 1;
  ApplyNumberFormatSettings();
  EXPECT_FALSE(FieldValue("1,000"));
  EXPECT_EQ(FieldValue("1.000"), std::optional<double>(1.0));
  ResetNumberText();
}

// The refusal of such a text shows what it reads as, in the chosen
// separator, whatever the field's own refusal; any other text keeps the
// field's message.
TEST(FieldValue, RefusalOfThousandsShowsTheReadingsInBothLanguages) {
  ResetNumberText();
  NumberFormatSettings().DecimalSeparatorChoice = 2;
  ApplyNumberFormatSettings();
  RecordedMessages().clear();
  SetLanguage(false);
  RefuseNoNumber(" 2.400 ", 310);
  RefuseNoNumber("1.000,5");
  RefuseNoNumber("2x0", 310);
  SetLanguage(true);
  RefuseNoNumber("2.400");
  ASSERT_EQ(RecordedMessages().size(), 4u);
  EXPECT_EQ(RecordedMessages()[0].text,
            "The input \"2.400\" reads two ways: 2,4 or 2400. Type the number without thousands separators; "
            "the previous value is kept.");
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Error);
  EXPECT_EQ(RecordedMessages()[1].text,
            "The input \"1.000,5\" reads as a number only with thousands separators: 1000,5. Type the number "
            "without thousands separators; the previous value is kept.");
  EXPECT_EQ(RecordedMessages()[2].text, TextIn(310, false));
  EXPECT_EQ(RecordedMessages()[3].text,
            "De invoer \"2.400\" is op twee manieren te lezen: 2,4 of 2400. Typ het getal zonder scheidingstekens "
            "voor duizendtallen; de vorige waarde blijft staan.");
  SetLanguage(false);
  RecordedMessages().clear();
  ResetNumberText();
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

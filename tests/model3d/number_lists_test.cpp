/*
 * Checks how typed lists such as "3,4,7-10" expand into grid numbers, and which error and message
 * a refused list gives. The quiet parser returns an error code and the numbers; the other parsers
 * report through a failed flag and a recorded message. The node and category parsers take their
 * upper limit from the model's data, so those tests set the mesh size or category count first.
 * Messages are compared as English text, which is why the language is set beforehand.
 */
#include "model3d/number_lists.h"

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

const char* const kTwoHyphens = "Subsets, denoted by '-', must each also be separated by commas";
const char* const kBadCharacter = "You have entered, at the input of grid numbers, wrong characters";
const char* const kZero =
    "At the entering for generating the properties is one of such as less than or equal to zero been entered";
const char* const kTooLarge =
    "At the entering for generating the properties one of these is a number larger than the number available";

// Typed order is kept: a range may run downwards, 10-7 giving 10, 9, 8, 7, and a repeated number
// stays repeated.
TEST(NumberListTest, ListsExpandInOrder) {
  const struct {
    const char* text;
    uint32_t max;
    TNGelijk numbers;
  } cases[] = {
      {"3,4,7-10,2", 100, {3, 4, 7, 8, 9, 10, 2}},
      {"10-7", 100, {10, 9, 8, 7}},
      {"5,5", 100, {5, 5}},
      {"7-7", 100, {7}},
      {"12345678", 20000000, {12345678}},
  };
  for (const auto& c : cases) {
    TNGelijk n;
    EXPECT_EQ(ParseNumberListQuiet(c.text, c.max, n), NumberListError::None) << c.text;
    EXPECT_EQ(n, c.numbers) << c.text;
  }
  // Items are read whole: 1000-2000 is not cut to 1000-200.
  TNGelijk n;
  ASSERT_EQ(ParseNumberListQuiet("1000-2000", 5000, n), NumberListError::None);
  // Both ends count: 2000 - 1000 + 1 = 1001. Cut to 1000-200, the range would run down to 200 and
  // hold 801 numbers.
  EXPECT_EQ(n.size(), 1001u);
  EXPECT_EQ(n.back(), 2000u);
}

TEST(NumberListTest, RefusedListsAndTheirMessages) {
  SetLanguage(false);
  const struct {
    const char* text;
    uint32_t max;
    NumberListError error;
    // A std::string because the too-large message ends in the case's own limit.
    std::string message;
  } cases[] = {
      {"", 100, NumberListError::Zero, kZero},
      {"3,,4", 100, NumberListError::Zero, kZero},
      {",3", 100, NumberListError::Zero, kZero},
      {"3,", 100, NumberListError::Zero, kZero},
      {"-5", 100, NumberListError::Zero, kZero},
      {"5-", 100, NumberListError::Zero, kZero},
      {"3,0", 100, NumberListError::Zero, kZero},
      {"1-3-5", 100, NumberListError::TwoHyphens, kTwoHyphens},
      {"1-3-5,7", 100, NumberListError::TwoHyphens, kTwoHyphens},
      {"1, 2", 100, NumberListError::BadCharacter, kBadCharacter},
      {"1;2", 100, NumberListError::BadCharacter, kBadCharacter},
      {"999-1001", 1000, NumberListError::TooLarge, std::string(kTooLarge) + " <= 1000"},
      {"123456789", 1000, NumberListError::TooLarge, std::string(kTooLarge) + " <= 1000"},
      {"99999999999999999999", 1000, NumberListError::TooLarge, std::string(kTooLarge) + " <= 1000"},
      {"5,0-3", 1000, NumberListError::Zero, kZero},              // the first failing number decides
      {"2000-0", 1000, NumberListError::TooLarge, std::string(kTooLarge) + " <= 1000"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that the count of one below belongs to this text alone.
    RecordedMessages().clear();
    bool failed = false;
    int last = 0;
    TNGelijk n;
    ParseNumberList(c.text, c.max, failed, last, n);
    EXPECT_TRUE(failed) << c.text;
    // The same text again without a message: the record must still hold just the one from the call
    // above.
    EXPECT_EQ(ParseNumberListQuiet(c.text, c.max, n), c.error) << c.text;
    ASSERT_EQ(RecordedMessages().size(), 1u) << c.text;
    EXPECT_EQ(RecordedMessages()[0].text, c.message) << c.text;
    EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Error);
  }
}

TEST(NumberListTest, NodeListsUseTheMeshSize) {
  ResetModel();
  SetLanguage(false);
  RecordedMessages().clear();
  TData3D& d = Model().Data3D;
  // 10 x 10 x 10 gives 1000 nodes, so 1000 is accepted and 1001 refused.
  d.NX = d.NY = d.NZ = 10;
  // Starts true, so the first check proves that a good list clears it.
  bool failed = true;
  int last = 0;
  TNGelijk n;
  ParseNodeNumberList("1-1000", failed, last, n);
  EXPECT_FALSE(failed);
  // One less than the count of 1000 numbers.
  EXPECT_EQ(last, 999);
  ParseNodeNumberList("999-1001", failed, last, n);
  EXPECT_TRUE(failed);
  EXPECT_EQ(RecordedMessages().back().text, std::string(kTooLarge) + " <= 1000");
  d.NCategorien = 3;
  ParseCategoryNumberList("1-3", failed, last, n);
  EXPECT_FALSE(failed);
  ParseCategoryNumberList("4", failed, last, n);
  EXPECT_TRUE(failed);
}

TEST(NumberListTest, AListThatExpandsBeyondTheLimitIsRefused) {
  TNGelijk n;
  std::string text = "1-16000000";
  for (int i = 0; i < 2; ++i) text += ",1-16000000";
  // No single number exceeds the maximum; the total of 3 x 16,000,000 = 48,000,000 is what gets
  // refused.
  EXPECT_EQ(ParseNumberListQuiet(text, 16000000, n), NumberListError::TooMany);
  // A refused list may be left partly filled, but not beyond the limit.
  EXPECT_LE(n.size(), kMaxListNumbers);
}

}  // namespace
}  // namespace kalorvisto

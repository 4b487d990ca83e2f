// The question before an EN 1992-1-2 fill replaces a description: asked only
// about a description of the holder's own, with the holder named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/eurocode_description.h"
#include "platform/message_box.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

TEST(EurocodeDescription, AsksOnlyAboutADescriptionOfItsOwn) {
  SetLanguage(false);
  SetMessageBoxPresenter({});
  const std::vector<std::string> fill = {"Concrete EN 1992-1-2", "Siliceous"};
  struct Case {
    const char* name;
    std::vector<std::string> description;
    bool asked;
  };
  const Case cases[] = {
      {"none", {}, false},
      {"blank lines", {"", "  ", "\t"}, false},
      {"the fill's own", fill, false},
      {"the fill's own and a blank line", {"Concrete EN 1992-1-2", "Siliceous", " "}, false},
      {"the fill's first line only", {"Concrete EN 1992-1-2"}, true},
      {"another aggregate", {"Concrete EN 1992-1-2", "Calcareous"}, true},
      {"a blank line above", {"", "Concrete EN 1992-1-2", "Siliceous"}, true},
  };
  for (const Case& c : cases) {
    for (const int answer : {mrNo, mrYes}) {
      RecordedMessages().clear();
      SetRecordedAnswer(answer);
      const bool agreed = AgreeToEurocodeDescription(3851, 4, c.description, fill);
      SetRecordedAnswer(mrNo);
      EXPECT_EQ(RecordedMessages().size(), c.asked ? 1u : 0u) << c.name;
      EXPECT_EQ(agreed, !c.asked || answer == mrYes) << c.name << " " << answer;
    }
  }
  // The holder is named, the lines joined without the blank ones at the end.
  RecordedMessages().clear();
  AgreeToEurocodeDescription(3851, 4, {"Column C45/55", "cover 40 mm", ""}, fill);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text,
            "The description of category 4 is \"Column C45/55 / cover 40 mm\"; the concrete according to EN 1992-1-2 "
            "is described as \"Concrete EN 1992-1-2 / Siliceous\". Replace the description?");
  EXPECT_EQ(RecordedMessages()[0].buttons, MbYes | MbNo);
}

// A description read from a file reaches the question as text: a control
// character (an escape) as its code, a byte of the file's code page as its
// character, a UTF-8 character as it is.
TEST(EurocodeDescription, ShowsTheBytesOfAFileAsText) {
  SetLanguage(false);
  SetMessageBoxPresenter({});
  RecordedMessages().clear();
  AgreeToEurocodeDescription(3851, 2, {"Wall\x1b[31m red", "caf\xe9 \xc3\xa9t\xc3\xa9", "tab\there"},
                             {"Concrete EN 1992-1-2"});
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text,
            "The description of category 2 is \"Wall<1B>[31m red / caf\u00e9 \u00e9t\u00e9 / tab<09>here\"; the "
            "concrete according to EN 1992-1-2 is described as \"Concrete EN 1992-1-2\". Replace the description?");
}

}  // namespace
}  // namespace kalorvisto

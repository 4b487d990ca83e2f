// The message of a print to a file that could not be written speaks the
// program's language and names the file.
#include "platform/ui/print_to_file.h"

#include <gtest/gtest.h>

#include "shell/text_table.h"

namespace kalorvisto {
namespace {

TEST(CannotCreateFileMessageTest, SpeaksTheLanguageAndNamesTheFile) {
  struct Case {
    bool dutch;
    const char* expected;
  };
  for (const Case& c : {Case{true, "Kan het bestand \"/tmp/a%1.pdf\" niet aanmaken. reden"},
                        Case{false, "Cannot create file \"/tmp/a%1.pdf\". reden"}}) {
    SetLanguage(c.dutch);
    // A name holding a place-holder of its own stays as it is.
    EXPECT_EQ(CannotCreateFileMessage("/tmp/a%1.pdf", "reden").toStdString(), c.expected);
  }
  SetLanguage(false);
}

}  // namespace
}  // namespace kalorvisto

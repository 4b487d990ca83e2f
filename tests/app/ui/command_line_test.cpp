// The project named on the command line, under a name that is not valid
// UTF-8: opened, and saved to the same file.
#include "app/ui/command_line.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "app/ui/main_window.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project1d.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// "café.Kalorvisto" as a Latin-1 system writes it: the é is one byte, E9.
TEST(CommandLineTest, ANameThatIsNotUtf8IsOpenedAndSavedUnderItself) {
  ResetModel();
  ResetInMemorySettings();
  ResetNumberText();
  SetLanguage(false);
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string name = folder + "/caf\xE9.Kalorvisto";
  Model().ProblemDescription = {"the wall on the command line"};
  SaveProject1D(name);
  ASSERT_FALSE(Model().OperationFailed);
  ResetModel();
  RecordedMessages().clear();

  std::string program = "kalorvisto", argument = name;
  char* argv[] = {program.data(), argument.data(), nullptr};
  const std::string project = CommandLineProject(2, argv);
  EXPECT_EQ(project, name);
  {
    TMDIAppForm window(ProjectServices(), project);
    EXPECT_EQ(Model().ProjectName, name);
    ASSERT_FALSE(Model().ProblemDescription.empty());
    EXPECT_EQ(Model().ProblemDescription[0], "the wall on the command line");
    Model().ProblemDescription = {"changed"};
    EXPECT_EQ(window.Road().SaveCommand(), SaveOutcome::Saved);
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"caf\xE9.Kalorvisto"}) << "no second file beside it";
  EXPECT_EQ(CommandLineProject(1, argv), "");
}

}  // namespace
}  // namespace kalorvisto

// The project named on the command line, under a name that is not valid
// UTF-8: opened, and saved to the same file.
#include "app/ui/command_line.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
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

// A project named by its bare file name in the folder the program starts
// in: the name is taken with that folder, so the caption, the Save As (also
// the one before a run) and every save know where the project lies, and a
// name typed in Save As lands beside it, not in the root folder.
TEST(CommandLineTest, ABareNameIsTakenInTheFolderTheProgramStartsIn) {
  ResetModel();
  ResetInMemorySettings();
  ResetNumberText();
  SetLanguage(false);
  SetMessageBoxPresenter({});
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = QFileInfo(dir.path()).canonicalFilePath().toStdString();
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  Model().ProblemDescription = {"the lining"};
  SaveProject1D(folder + "/lining.Kalorvisto");
  ASSERT_FALSE(Model().OperationFailed);
  ResetModel();

  struct Case {
    std::string given, taken;
  };
  for (const Case& c : {Case{"lining.Kalorvisto", folder + "/lining.Kalorvisto"},
                        Case{"./lining.Kalorvisto", folder + "/lining.Kalorvisto"},
                        Case{"sub/../lining.Kalorvisto", folder + "/sub/../lining.Kalorvisto"},
                        Case{"/elsewhere/x.Kalorvisto", "/elsewhere/x.Kalorvisto"}}) {
    std::string program = "kalorvisto", argument = c.given;
    char* argv[] = {program.data(), argument.data(), nullptr};
    EXPECT_EQ(CommandLineProject(2, argv), c.taken) << c.given;
  }

  std::string program = "kalorvisto", argument = "lining.Kalorvisto";
  char* argv[] = {program.data(), argument.data(), nullptr};
  {
    TMDIAppForm window(ProjectServices(), CommandLineProject(2, argv));
    EXPECT_EQ(Model().ProjectName, folder + "/lining.Kalorvisto");
    ASSERT_FALSE(Model().ProblemDescription.empty());
    EXPECT_EQ(Model().ProblemDescription[0], "the lining");
    // Save As starts in the project's folder; a name typed there is
    // written in it.
    QString shownFolder;
    QTimer::singleShot(0, [&shownFolder] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
          shownFolder = dialog->directory().absolutePath();
          dialog->selectFile("typed.Kalorvisto");
          if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText("typed.Kalorvisto");
          QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    EXPECT_EQ(window.Road().SaveAsCommand(), SaveOutcome::Saved);
    EXPECT_EQ(shownFolder.toStdString(), folder);
    EXPECT_EQ(Model().ProjectName, folder + "/typed.Kalorvisto");
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::exists(folder + "/typed.Kalorvisto"));
  EXPECT_FALSE(std::filesystem::exists("/typed.Kalorvisto"));
}

}  // namespace
}  // namespace kalorvisto

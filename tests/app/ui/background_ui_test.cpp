// The workspace background from names that are no picture file: the
// desktop's wallpaper entry or the stored own picture naming a device
// without end, a pipe nobody writes to, a huge sparse file, a folder or a
// dangling link. The start-up must go on at once with the plain workspace
// and without a word; the background dialog must not wait either.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/ui/background_dialog.h"
#include "app/ui/workspace_area.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/model.h"
#include "shell/workspace_background.h"

namespace kalorvisto {
namespace {

// Ends the test process with a message when the guarded steps have not
// returned in a while: a load that waits for ever fails the test instead
// of hanging it.
class Watchdog {
 public:
  explicit Watchdog(std::string what)
      : thread_([this, what = std::move(what)] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!woken_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) {
            std::fprintf(stderr, "FAILED: %s did not return; it waits or reads without end\n", what.c_str());
            std::fflush(stderr);
            std::_Exit(1);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    woken_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  std::thread thread_;
};

enum class Name { EndlessDevice, Pipe, HugeSparseFile, Folder, DanglingLink, Picture };
// The own picture's name may stand with blanks around it, as the dialog
// takes it.
enum class Road { StartUpWallpaper, StartUpOwnPicture, StartUpOwnPictureWithBlanks, DialogWallpaper };

struct BackgroundCase {
  const char* name;
  Name file;
  Road road;
};
void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class BackgroundNameTest : public ::testing::TestWithParam<BackgroundCase> {
 protected:
  void SetUp() override {
    ResetModel();
    ResetInMemorySettings();
    RecordedMessages().clear();
    SetRecordedAnswer(mrOK);
    ASSERT_TRUE(folder_.isValid());
  }
  void TearDown() override { WallpaperLocator() = AskDesktopForWallpaper; }

  // The name of the case's kind, made in the test's own folder.
  std::string Make(Name file) {
    const QString path = folder_.filePath("background.jpg");
    switch (file) {
      case Name::EndlessDevice:
        return "/dev/zero";
      case Name::Pipe:
        EXPECT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        break;
      case Name::HugeSparseFile: {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(qint64(64) << 30));
        break;
      }
      case Name::Folder:
        EXPECT_TRUE(QDir().mkpath(path));
        break;
      case Name::DanglingLink:
        EXPECT_EQ(::symlink(folder_.filePath("gone.jpg").toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
        break;
      case Name::Picture: {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        EXPECT_TRUE(image.save(path, "PNG"));
        break;
      }
    }
    return path.toStdString();
  }

  QTemporaryDir folder_;
};

TEST_P(BackgroundNameTest, GivesThePlainWorkspaceAtOnce) {
  const BackgroundCase& c = GetParam();
  const std::string name = Make(c.file);
  WorkspaceArea workspace;
  workspace.resize(300, 200);
  WallpaperLocator() = [name]() -> std::optional<std::string> { return name; };
  {
    Watchdog guard(std::string("the background from ") + c.name);
    switch (c.road) {
      case Road::StartUpWallpaper:
        // No stored choice: the desktop's wallpaper.
        LoadWorkspaceBackground(&workspace);
        break;
      case Road::StartUpOwnPicture:
        WriteBackgroundSettings(kOwnPicture, QDir::currentPath().toStdString(), name);
        LoadWorkspaceBackground(&workspace);
        break;
      case Road::StartUpOwnPictureWithBlanks:
        WriteBackgroundSettings(kOwnPicture, QDir::currentPath().toStdString(), "  " + name + " ");
        LoadWorkspaceBackground(&workspace);
        break;
      case Road::DialogWallpaper: {
        WriteBackgroundSettings(kCleanWorkspace, QDir::currentPath().toStdString(), {});
        auto* dialog = new TWerkblad(&workspace);
        dialog->RadioGroup1->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).at(kDesktopWallpaper)->click();
        dialog->close();
        QCoreApplication::processEvents();
        break;
      }
    }
  }
  if (c.file == Name::Picture) {
    ASSERT_FALSE(workspace.BackgroundPicture().isNull());
    EXPECT_EQ(workspace.BackgroundPicture().pixelColor(5, 5), QColor(200, 120, 40));
  } else {
    EXPECT_TRUE(workspace.BackgroundPicture().isNull());
  }
  // The start-up speaks of none of this; the dialog may tell of its copy.
  if (c.road != Road::DialogWallpaper) EXPECT_TRUE(RecordedMessages().empty());
  // No copy of the wallpaper is left behind.
  const std::string copy = Model().ScreenState.WallpaperCopy;
  if (!copy.empty() && copy.find("XXXXXX") == std::string::npos) EXPECT_FALSE(QFile::exists(QString::fromStdString(copy)));
}

INSTANTIATE_TEST_SUITE_P(
    Names, BackgroundNameTest,
    ::testing::Values(BackgroundCase{"WallpaperEndlessDevice", Name::EndlessDevice, Road::StartUpWallpaper},
                      BackgroundCase{"WallpaperPipe", Name::Pipe, Road::StartUpWallpaper},
                      BackgroundCase{"WallpaperHugeSparseFile", Name::HugeSparseFile, Road::StartUpWallpaper},
                      BackgroundCase{"WallpaperFolder", Name::Folder, Road::StartUpWallpaper},
                      BackgroundCase{"WallpaperDanglingLink", Name::DanglingLink, Road::StartUpWallpaper},
                      BackgroundCase{"WallpaperPictureFile", Name::Picture, Road::StartUpWallpaper},
                      BackgroundCase{"OwnPictureEndlessDevice", Name::EndlessDevice, Road::StartUpOwnPicture},
                      BackgroundCase{"OwnPicturePipe", Name::Pipe, Road::StartUpOwnPicture},
                      BackgroundCase{"OwnPictureHugeSparseFile", Name::HugeSparseFile, Road::StartUpOwnPicture},
                      BackgroundCase{"OwnPictureFolder", Name::Folder, Road::StartUpOwnPicture},
                      BackgroundCase{"OwnPictureDanglingLink", Name::DanglingLink, Road::StartUpOwnPicture},
                      BackgroundCase{"OwnPictureFile", Name::Picture, Road::StartUpOwnPicture},
                      BackgroundCase{"OwnPictureFileWithBlanksAround", Name::Picture, Road::StartUpOwnPictureWithBlanks},
                      BackgroundCase{"DialogWallpaperEndlessDevice", Name::EndlessDevice, Road::DialogWallpaper},
                      BackgroundCase{"DialogWallpaperPipe", Name::Pipe, Road::DialogWallpaper},
                      BackgroundCase{"DialogWallpaperPictureFile", Name::Picture, Road::DialogWallpaper}),
    [](const ::testing::TestParamInfo<BackgroundCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto

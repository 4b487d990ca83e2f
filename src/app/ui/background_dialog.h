#pragma once
// The workspace background: applied at start-up from the stored choice, and
// chosen in the background dialog (a window of its own, not a child of the
// workspace): a clean workspace, the default picture, an own picture or the
// desktop's wallpaper.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kalorvisto {

class WorkspaceArea;

// The largest picture file the workspace shows: no picture Qt decodes is
// larger, and a file past it is not read at all.
constexpr std::size_t kMaxBackgroundPictureBytes = std::size_t(256) << 20;

// The bytes of a picture file; none when the name is not a regular file
// (a pipe, a device, a folder, a dangling link), is larger than the limit or
// cannot be read. Looked at before it is opened and never waited on, so a
// background named in the settings or by the desktop cannot stop the
// start-up. Names of the program's own resources (":/...") are read too.
std::optional<QByteArray> ReadPictureFile(const QString& file);

// Where the desktop keeps its wallpaper (GNOME and its relatives through
// gsettings, Plasma through its configuration); none when the desktop does
// not tell. Tests replace the locator.
std::function<std::optional<std::string>()>& WallpaperLocator();
std::optional<std::string> AskDesktopForWallpaper();

// Shows a copy of the desktop wallpaper in the workspace. The copy is a
// private temporary file, gone again once the picture is loaded; path
// receives the wallpaper's own path. False (after the not-found message)
// when the desktop names no existing file, or (after the copy's messages)
// no picture file it can read.
// quiet: no message at all (the start-up, where a desktop without a usable
// wallpaper simply keeps the plain workspace).
bool CopyDesktopWallpaper(WorkspaceArea* workspace, std::string& path, bool quiet = false);

// The default picture: "DravikBackGround.JPG" of the current folder, else
// the one shipped with the program.
QString DefaultBackgroundPicture();

// Applies the stored choice at start-up.
void LoadWorkspaceBackground(WorkspaceArea* workspace);

class TWerkblad : public QWidget {
  Q_OBJECT
 public:
  explicit TWerkblad(WorkspaceArea* workspace, QWidget* parent = nullptr);
  void RadioGroup1Click();
  void BitBtn1Click();  // load a picture
  void BitBtn2Click();  // OK
  int Item() const;
  QString PictureFileName;  // the picture dialog's file name

  QGroupBox* RadioGroup1 = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
  QLabel* Label1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A language switch puts the captions in the new language.
  void changeEvent(QEvent* event) override;

 private:
  void ApplyTexts();
  QPointer<WorkspaceArea> workspace_;
  QButtonGroup* items_ = nullptr;
};
extern QPointer<TWerkblad> Werkblad;
// Releases an open background dialog and opens a new one.
void OpenBackgroundDialog(WorkspaceArea* workspace, QWidget* owner);

}  // namespace kalorvisto

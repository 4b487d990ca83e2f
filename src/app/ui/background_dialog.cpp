/*
 * Turns a background choice into a picture in the workspace, at start-up and from a dialog. The
 * chosen kind leads to a path, ReadPictureFile turns the path into bytes within a size limit, and
 * ShowPicture decodes them for the workspace. The dialog shows choices in the workspace straight
 * away, but only BitBtn2Click stores them. CopyDesktopWallpaper leaves the name of its copy in
 * Model().ScreenState.WallpaperCopy, where BitBtn2Click picks it up.
 */
#include "app/ui/background_dialog.h"

#include <QEvent>
#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/message_box.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/window_links.h"
#include "shell/atomic_file.h"
#include "shell/model.h"
#include "app/ui/about_box.h"
#include "shell/text_table.h"
#include "shell/workspace_background.h"
#include "app/ui/workspace_area.h"

namespace kalorvisto {

// Becomes null by itself once the dialog is deleted, which WA_DeleteOnClose brings about after a
// close.
QPointer<TWerkblad> Werkblad;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

// The answer of a desktop tool, started with an argument list of its own;
// empty when it is not there or does not answer in time.
QString AskTool(const QString& program, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(program).isEmpty()) return {};
  QProcess p;
  p.start(program, arguments);
  // This blocks the caller for at most 2 seconds. After the kill, the short second wait lets the
  // process end before the QProcess object is destroyed.
  if (!p.waitForFinished(2000)) {
    p.kill();
    p.waitForFinished(500);
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The picture of the file in the workspace; the plain workspace when the
// file is no picture that can be read. True when a picture is shown.
bool ShowPicture(WorkspaceArea* workspace, const QString& file) {
  if (!workspace) return false;
  std::optional<QByteArray> bytes = ReadPictureFile(file);
  QImage picture;
  if (bytes) {
    // The buffer reads the bytes in place, so they must outlive the reader.
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Turns a photo upright according to the orientation stored in it.
    reader.setAutoTransform(true);
    picture = reader.read();
  }
  // A null picture is passed on as well: it takes away the previous background when the file
  // cannot be read or decoded.
  workspace->SetBackgroundPicture(picture);
  return !picture.isNull();
}

std::string CurrentFolder() { return QDir::currentPath().toStdString(); }

}  // namespace

std::optional<QByteArray> ReadPictureFile(const QString& file) {
  // A name that starts with a colon is a Qt resource inside the program, which only Qt's own file
  // classes can open.
  if (file.startsWith(':')) {
    QFile resource(file);
    if (!resource.open(QIODevice::ReadOnly) || resource.size() > static_cast<qint64>(kMaxBackgroundPictureBytes))
      return std::nullopt;
    return resource.readAll();
  }
  std::string bytes;
  if (ReadWholeFile(file.toStdString(), bytes, kMaxBackgroundPictureBytes) != FileReadResult::Ok) return std::nullopt;
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<std::string> AskDesktopForWallpaper() {
  // The first key whose file exists wins, so the dark picture counts only when the light one gives
  // nothing. With a tool that hangs, each key can take 2000 + 500 ms, about 5 seconds for both.
  for (const char* key : {"picture-uri", "picture-uri-dark"}) {
    const QString answer = AskTool("gsettings", {"get", "org.gnome.desktop.background", key});
    if (auto path = WallpaperFromGSettings(answer.toStdString()); path && QFile::exists(Q(*path))) return path;
  }
  const QString plasma =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/plasma-org.kde.plasma.desktop-appletsrc";
  // A configuration file is small; whatever else stands under its name is
  // neither waited on nor read.
  std::string config;
  // The limit is 4 << 20 = 4194304 bytes. The path found here is not checked for existence;
  // CopyDesktopWallpaper does that.
  if (ReadWholeFile(plasma.toStdString(), config, std::size_t(4) << 20) == FileReadResult::Ok) {
    if (auto path = WallpaperFromPlasmaConfig(config)) return path;
  }
  return std::nullopt;
}

std::function<std::optional<std::string>()>& WallpaperLocator() {
  // One locator for the whole program, returned by reference so that an assignment replaces it for
  // later calls. CopyDesktopWallpaper takes an empty function as "no wallpaper".
  static std::function<std::optional<std::string>()> locator = AskDesktopForWallpaper;
  return locator;
}

bool CopyDesktopWallpaper(WorkspaceArea* workspace, std::string& path, bool quiet) {
  const std::optional<std::string> found = WallpaperLocator() ? WallpaperLocator()() : std::nullopt;
  if (!found || !QFile::exists(Q(*found))) {
    if (quiet) return false;
    QApplication::beep();
    ShowMessageBox("Can not find the Windows wall paper!", MsgKind::Warning, MbOK);
    return false;
  }
  // Set before the copy is tried, so the caller gets the wallpaper's path even when the copying
  // fails and false is returned.
  path = *found;
  // A private copy that no other file can be mistaken for: it is made in
  // our own temporary folder under a fresh name and removed with the
  // object, so no file of the user is ever overwritten or deleted. Only a
  // regular picture file of a sane size is copied (the desktop's setting
  // may name anything).
  QTemporaryFile copy(QDir::tempPath() + "/kalorvisto-wallpaper-XXXXXX." + QFileInfo(Q(path)).suffix());
  const std::optional<QByteArray> source = ReadPictureFile(Q(path));
  bool copied = source && copy.open();
  // The flush matters because ShowPicture reads the file again by its name; bytes still in the
  // write buffer would be missing there.
  if (copied) copied = copy.write(*source) == source->size() && copy.flush();
  if (!copied && !quiet) ShowMessageBox("Copying was no success", MsgKind::Information, MbOK);
  // Only the name lasts: the file itself goes when this function returns. The name is empty when
  // the copy could not be opened.
  Model().ScreenState.WallpaperCopy = copy.fileName().toStdString();
  if (copied && QFile::exists(copy.fileName())) {
    // Closing does not remove a QTemporaryFile, its destructor does, so the picture can still be
    // read on the next line.
    copy.close();
    ShowPicture(workspace, copy.fileName());
  } else {
    if (workspace) workspace->SetBackgroundPicture({});
    if (!quiet) ShowMessageBox("File could not be found", MsgKind::Information, MbOK);
  }
  return copied;
}

QString DefaultBackgroundPicture() {
  const QString local =
      Q(*BackgroundFileOf(kDefaultPicture, {}, QCoreApplication::applicationDirPath().toStdString()));
  if (QFile::exists(local)) return local;
  // The resource must be registered before its name is handed out, or the caller could not read
  // it.
  RegisterShippedFiles();
  return ":/backgrounds/DravikBackGround.JPG";
}

void LoadWorkspaceBackground(WorkspaceArea* workspace) {
  const BackgroundSettings s = ReadBackgroundSettings(kDesktopWallpaper, CurrentFolder(), {});
  std::string name = s.name;
  switch (s.kind) {
    case kCleanWorkspace:
      workspace->SetBackgroundPicture({});
      break;
    case kDefaultPicture:
      ShowPicture(workspace, DefaultBackgroundPicture());
      break;
    case kOwnPicture: {
      // A picture that has gone, or is no picture file, leaves the workspace
      // clean, without a word.
      const std::optional<std::string> file = BackgroundFileOf(kOwnPicture, name, {});
      if (file && QFile::exists(Q(*file))) ShowPicture(workspace, Q(*file));
      break;
    }
    // Takes the desktop wallpaper and also a stored kind outside the known ones. The name only
    // serves to receive the path here and is not used afterwards.
    default:
      CopyDesktopWallpaper(workspace, name, true);
      break;
  }
}

// ---------------------------------------------------------------------------

TWerkblad::TWerkblad(WorkspaceArea* workspace, QWidget* parent) : QWidget(parent, Qt::Window), workspace_(workspace) {
  setObjectName("Werkblad");
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpContext", 200);
  auto* layout = new QVBoxLayout(this);
  RadioGroup1 = new QGroupBox(this);
  auto* g = new QVBoxLayout(RadioGroup1);
  items_ = new QButtonGroup(this);
  // The button ids 0 to 3 are the background kinds themselves: Item() is compared with the kind
  // constants and stored as the kind. A change in this order must keep ids, constants and the
  // captions in ApplyTexts in step.
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(RadioGroup1);
    items_->addButton(b, i);
    g->addWidget(b);
  }
  layout->addWidget(RadioGroup1);
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), {}, this);
  BitBtn1->hide();
  layout->addWidget(BitBtn1);
  Label1 = new QLabel("<a href=\"bing\"><i>Bing Wallpaper</i></a>", this);
  layout->addWidget(Label1);
  auto* buttons = new QHBoxLayout;
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), {}, this);
  BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), {}, this);
  BitBtn2->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);

  ApplyTexts();

  // As at start-up: a stored wallpaper choice shows the wallpaper again.
  const BackgroundSettings s = ReadBackgroundSettings(kDesktopWallpaper, CurrentFolder(), {});
  std::string name = s.name;
  // Messages appear only when the choice was really stored. The call puts the wallpaper's path in
  // name, which below becomes the starting point of the picture dialog.
  if (s.kind == kDesktopWallpaper) CopyDesktopWallpaper(workspace_, name, !s.stored);
  // A kind outside 0 to 3 falls back to the first button; a stored 7 checks button 0.
  items_->button(s.kind >= 0 && s.kind <= 3 ? s.kind : 0)->setChecked(true);
  BitBtn1->setVisible(Item() == kOwnPicture);
  if (s.kind == kCleanWorkspace && workspace_) workspace_->SetBackgroundPicture({});
  if (!QString::fromStdString(name).trimmed().isEmpty()) PictureFileName = Q(name).trimmed();

  // idClicked answers to clicks and not to setChecked, so checking the stored choice above does
  // not run RadioGroup1Click.
  connect(items_, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &TWerkblad::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TWerkblad::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(200);
  });
  connect(Label1, &QLabel::linkActivated, this, [] {
    QDesktopServices::openUrl(QUrl(IsDutch ? "https://www.bing.com/apps/wallpaper?setlang=nl"
                                           : "https://www.bing.com/apps/wallpaper?setlang=en"));
  });
}

// checkedId() is -1 when no button is checked; that counts as 0.
int TWerkblad::Item() const { return std::max(0, items_->checkedId()); }

void TWerkblad::ApplyTexts() {
  setWindowTitle(T(1178));
  setToolTip(T(1178));
  RadioGroup1->setTitle(T(1180));
  items_->button(0)->setText(T(1181));
  items_->button(1)->setText(T(1186));
  items_->button(2)->setText(T(1182));
  items_->button(3)->setText(T(1183));
  BitBtn1->setText(T(1184));
  BitBtn2->setText(T(1179));
  BitBtn3->setText(T(33));
}

void TWerkblad::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void TWerkblad::RadioGroup1Click() {
  // Hidden for every choice first, then shown again for an own picture only. That choice leaves
  // the workspace as it is until BitBtn1Click loads a file.
  BitBtn1->hide();
  switch (Item()) {
    case kCleanWorkspace:
      if (workspace_) workspace_->SetBackgroundPicture({});
      break;
    case kDefaultPicture:
      ShowPicture(workspace_, DefaultBackgroundPicture());
      break;
    case kOwnPicture:
      BitBtn1->show();
      break;
    case kDesktopWallpaper: {
      std::string name;
      // Not quiet, unlike at start-up: the user asked for the wallpaper and is told when it cannot
      // be had.
      CopyDesktopWallpaper(workspace_, name);
      break;
    }
  }
}

void TWerkblad::BitBtn1Click() {
  const QString file = QFileDialog::getOpenFileName(this, T(1184), PictureFileName,
                                                    "Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;* (*)");
  // A cancelled dialog gives an empty name, and both the earlier file name and the background
  // stay.
  if (!file.isEmpty() && QFile::exists(file)) {
    PictureFileName = file;
    ShowPicture(workspace_, file);
  }
}

// Stores the kind with the name that belongs to it; a clean workspace gets an empty name. Closing
// the window in another way stores nothing, but the picture shown last stays in the workspace.
void TWerkblad::BitBtn2Click() {
  std::string name;
  switch (Item()) {
    case kDefaultPicture: name = kDefaultBackgroundFile; break;
    case kOwnPicture: name = PictureFileName.toStdString(); break;
    case kDesktopWallpaper: name = Model().ScreenState.WallpaperCopy; break;
    default: break;
  }
  WriteBackgroundSettings(Item(), CurrentFolder(), name);
  close();
}

void TWerkblad::closeEvent(QCloseEvent* event) { QWidget::closeEvent(event); }

void OpenBackgroundDialog(WorkspaceArea* workspace, QWidget* owner) {
  if (Werkblad) {
    Werkblad->close();
    // The closed dialog is deleted later, from the event loop, so the pointer would still hold it
    // here.
    Werkblad = nullptr;
  }
  auto* dialog = new TWerkblad(workspace, owner);
  Werkblad = dialog;
  KeepWindowPosition(dialog, "Werkblad");
  dialog->show();
}

}  // namespace kalorvisto

// Qt's print dialog confirmed for a print to a file: the name is checked as
// every save checks it before anything opens it, an existing file is asked
// about, and the printer gets the chosen name; nothing is made, opened or
// removed under the name by the dialog itself.
#include "platform/ui/print_dialog_exec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/message_box.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DialogCase {
  const char* name;
  const char* what;  // under the name: "nothing", "file", "dangling link", "link to file", "no folder"
  int answer;        // to "already exists. Replace it?"
  bool accepted;     // the dialog closes with OK
  int refusal;       // the text of the refusal said, 0 for none
  bool asked;        // the question was asked
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class PrintDialogFileTest : public ::testing::TestWithParam<DialogCase> {
 protected:
  void SetUp() override {
    SetLanguage(false);
    RecordedMessages().clear();
  }
  void TearDown() override { SetRecordedAnswer(mrNo); }
  QTemporaryDir dir_;
};

TEST_P(PrintDialogFileTest, TheNameIsCheckedBeforeAnythingOpensIt) {
  const DialogCase& c = GetParam();
  const std::string what = c.what;
  const bool planted = what == "dangling link" || what == "link to file";
  if (planted && ::geteuid() != 0) GTEST_SKIP() << "needs a link of another user";
  const QString shared = dir_.filePath("shared"), target = dir_.filePath("precious");
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  QString name = shared + "/report.pdf";
  auto write = [](const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  if (what == "file") write(name, "the old print");
  if (what == "link to file") write(target, "the victim's own text");
  if (planted) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), 65534, 65534), 0);
  }
  if (what == "no folder") name = dir_.filePath("no/such/folder/report.pdf");
  const QByteArray before = Bytes(name);
  const QFileInfo beforeInfo(name);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(name);
  QPrintDialog dialog(&printer);
  SetRecordedAnswer(c.answer);
  bool shown = false, stayedOpen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    shown = true;
    // OK as the user presses it.
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    stayedOpen = d->isVisible();
    if (stayedOpen) d->reject();
  });
  // A box of the dialog's own (its question whether to overwrite, its
  // warning that a file is not writable) is not the program's: it is
  // noted and closed, so that the test never waits for an answer.
  QStringList dialogsOwn;
  QTimer dismiss;
  QObject::connect(&dismiss, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      dialogsOwn << box->text();
      box->reject();
    }
  });
  dismiss.start(20);
  const int result = ExecPrintDialog(dialog);
  dismiss.stop();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(dialogsOwn.isEmpty()) << dialogsOwn.join("\n").toStdString();

  EXPECT_EQ(result == QDialog::Accepted, c.accepted);
  EXPECT_EQ(stayedOpen, !c.accepted);
  if (c.accepted) EXPECT_EQ(printer.outputFileName(), name);
  // The dialog made, changed and removed nothing under the name.
  EXPECT_EQ(Bytes(name), before);
  EXPECT_EQ(QFileInfo(name).exists(), beforeInfo.exists());
  if (planted) EXPECT_TRUE(QFileInfo(name).isSymLink());
  if (what == "dangling link") EXPECT_FALSE(QFileInfo::exists(target));
  if (what == "link to file") EXPECT_EQ(Bytes(target), "the victim's own text");
  bool asked = false, refused = false;
  for (const auto& r : RecordedMessages()) {
    if (r.kind == MsgKind::Confirmation) {
      asked = true;
      EXPECT_EQ(r.text, Txt(9871) + name.toStdString() + Txt(9873));
    } else {
      refused = true;
      EXPECT_NE(r.text.find(name.toStdString()), std::string::npos) << r.text;
      if (c.refusal != 0) EXPECT_NE(r.text.find(Txt(c.refusal)), std::string::npos) << r.text;
    }
  }
  EXPECT_EQ(asked, c.asked);
  EXPECT_EQ(refused, c.refusal != 0);
  // The dialog's stand-in for the name is gone with it.
  EXPECT_TRUE(QDir(QDir::tempPath())
                  .entryList({QString("kalorvisto-%1-printname-*").arg(::getpid())}, QDir::AllEntries)
                  .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, PrintDialogFileTest,
    ::testing::Values(DialogCase{"ANewFile", "nothing", mrNo, true, 0, false},
                      DialogCase{"AFileReplacedAfterYes", "file", mrYes, true, 0, true},
                      DialogCase{"AFileKeptAfterNo", "file", mrNo, false, 0, true},
                      DialogCase{"ADanglingLinkOfAnotherUser", "dangling link", mrYes, false, 9730, false},
                      DialogCase{"ALinkOfAnotherUserToAFile", "link to file", mrYes, false, 9730, false},
                      DialogCase{"AFolderThatIsNotThere", "no folder", mrYes, false, 2101, false}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto

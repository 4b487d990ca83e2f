// The shell's periphery offscreen: the version check against a local HTTP
// server (newer, same, error page, no answer in time), the number-format
// dialog, the example problem from the about box, and window positions
// kept across a restart of the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "app/ui/about_box.h"
#include "app/ui/number_format_dialog.h"
#include "app/ui/web_services.h"

namespace kalorvisto {
namespace {

// Answers every request with one fixed HTTP response, or not at all.
class LocalServer : public QTcpServer {
 public:
  explicit LocalServer(QByteArray response) : response_(std::move(response)) {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          s->readAll();
          if (response_.isEmpty()) return;  // keeps silent: the client must give up
          s->write(response_);
          s->disconnectFromHost();
        });
      }
    });
  }
  QString Site() const { return QString("http://127.0.0.1:%1/").arg(serverPort()); }

 private:
  QByteArray response_;
};

QByteArray Http(int status, const QByteArray& reason, const QByteArray& body) {
  return "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\nContent-Type: text/plain\r\nContent-Length: " +
         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

class PeripheryUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    ResetInMemorySettings();
    ResetNumberText();
    RecordedMessages().clear();
    SetRecordedAnswer(mrNo);
    SetLanguage(false);
    ClosingForUpdate() = false;
  }
  // Runs the check against the server; the outcome, or none when the check
  // never ended.
  std::optional<VersionOutcome> Check(LocalServer& server, bool started, int timeLimitMs = 5000,
                                      std::function<bool()> exitProgram = nullptr) {
    WriteStringSetting("MakerWebSite", "MakerWebSite", server.Site().toStdString());
    std::optional<VersionOutcome> outcome;
    VersionCheckHooks hooks;
    hooks.finished = [&](VersionOutcome o) { outcome = o; };
    hooks.openHomePage = [this] { ++homePages; };
    hooks.exitProgram = std::move(exitProgram);
    QObject context;
    Controlevoornieuwereversie1Click(&context, started, hooks, timeLimitMs);
    // Bounded wait for the background answer.
    for (int i = 0; i < 300 && !outcome; ++i) QTest::qWait(20);
    return outcome;
  }
  int homePages = 0;
};

TEST_F(PeripheryUiTest, NewerVersionIsAnnouncedEvenAtStartUp) {
  LocalServer server(Http(200, "OK", "5.31\n"));
  EXPECT_EQ(Check(server, false), VersionOutcome::Newer);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_NE(RecordedMessages()[0].text.find(" 5.31"), std::string::npos);
  EXPECT_EQ(homePages, 0);  // No was answered
}

TEST_F(PeripheryUiTest, SameVersionSpeaksOnlyFromTheMenu) {
  LocalServer server(Http(200, "OK", "5.30"));
  EXPECT_EQ(Check(server, false), VersionOutcome::Latest);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(Check(server, true), VersionOutcome::Latest);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(63));
  // The version file stays in the suite folder.
  QFile local(QString::fromStdString(LocalVersionFile()));
  ASSERT_TRUE(local.open(QIODevice::ReadOnly));
  EXPECT_EQ(local.readAll(), "5.30");
}

TEST_F(PeripheryUiTest, AnErrorPageIsAFailedCheckNotAVersion) {
  LocalServer server(Http(404, "Not Found", "404 Not Found"));
  EXPECT_EQ(Check(server, false), VersionOutcome::NoConnection);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(Check(server, true), VersionOutcome::NoConnection);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(69));
}

TEST_F(PeripheryUiTest, AServerThatNeverAnswersEndsTheCheckAtItsTimeLimit) {
  LocalServer server({});
  EXPECT_EQ(Check(server, true, 300), VersionOutcome::NoConnection);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(69));
}

TEST_F(PeripheryUiTest, DecliningExitAfterAgreeingToUpdateClearsClosingForUpdate) {
  LocalServer server(Http(200, "OK", "9.99"));
  SetRecordedAnswer(mrYes);
  bool asked = false;
  const auto outcome = Check(server, true, 5000, [&] {
    asked = true;
    EXPECT_TRUE(ClosingForUpdate());
    return false;  // the user said No to the Exit question
  });
  EXPECT_EQ(outcome, VersionOutcome::Newer);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(ClosingForUpdate());
  EXPECT_EQ(homePages, 1);
}

TEST_F(PeripheryUiTest, NumberFormatDialogStoresFormatAtOnceAndSeparatorOnlyWithOk) {
  OpenNumberFormatDialog(nullptr);
  ASSERT_TRUE(NumeriekFormaatSetUp);
  TNumeriekFormaatSetUp* d = NumeriekFormaatSetUp;
  // Stored settings exponent / left / system.
  EXPECT_EQ(d->SeparatorItem(), 0);
  EXPECT_EQ(d->FormatItem(), 0);
  EXPECT_TRUE(d->RadioButton1->isChecked());
  EXPECT_TRUE(d->Panel2->isHidden());
  EXPECT_EQ(d->Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  d->SetFormatItem(1);
  EXPECT_EQ(ReadIntSetting("UitvoerNumeriekFormaat", "UitvoerNumeriekFormaat", -1, -1), 2);
  EXPECT_FALSE(d->Panel2->isHidden());
  EXPECT_EQ(d->Label4->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // The comma, then the close box: the separator of before.
  d->SetSeparatorItem(2);
  d->Timer1Timer();
  EXPECT_EQ(DecimalSeparator(), ',');
  d->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(NumeriekFormaatSetUp);
  EXPECT_EQ(DecimalSeparator(), '.');
  EXPECT_EQ(ReadIntSetting("DecimaalScheidingsTeken", "DecimaalScheidingsTeken", -1, -1), 0);
  // The comma with OK: numbers everywhere take the comma.
  OpenNumberFormatDialog(nullptr);
  NumeriekFormaatSetUp->SetSeparatorItem(2);
  NumeriekFormaatSetUp->BitBtn1Click();
  QCoreApplication::processEvents();
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(FormatNumber(1.5, 0, 5, 2), "1,5  ");  // automatic, left-aligned
  EXPECT_EQ(ReadIntSetting("DecimaalScheidingsTeken", "DecimaalScheidingsTeken", -1, -1), 2);
}

TEST_F(PeripheryUiTest, ExampleProblemLoadsFromTheAboutBox) {
  QDir folder(QDir::temp().filePath("kalorvisto-example-test"));
  folder.removeRecursively();
  WriteStringSetting("ExampleDirectory", "ExampleDirectory", folder.path().toStdString() + "/");
  // Absent: the question of text 149, No leaves the problem as it was.
  auto* box = new TAboutBox;
  box->SpeedButton1Click();
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(149));
  EXPECT_FALSE(Model().ExampleLoaded);
  QCoreApplication::processEvents();
  // Installed on first use, it loads.
  InstallExampleProblem();
  ASSERT_TRUE(QFile::exists(folder.filePath("Example.Kalorvisto")));
  RecordedMessages().clear();
  QString caption;
  Links().setMainCaption = [&](const QString& c) { caption = c; };
  box = new TAboutBox;
  box->SpeedButton1Click();
  Links().setMainCaption = nullptr;
  EXPECT_TRUE(Model().ExampleLoaded);
  EXPECT_FALSE(Model().ResultsValid);
  EXPECT_EQ(Model().LayerCount, 2);
  EXPECT_EQ(caption, QString::fromStdString(Txt(150)));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(151));
  QCoreApplication::processEvents();
  folder.removeRecursively();
}

TEST_F(PeripheryUiTest, WindowPositionAndSizeAreKeptAcrossARestart) {
  QSettings().remove("WindowGeometry/TestWindow");
  QPoint kept;
  {
    QWidget w;
    KeepWindowGeometry(&w, "TestWindow");
    w.setGeometry(120, 90, 640, 420);
    w.show();
    QCoreApplication::processEvents();
    kept = w.geometry().topLeft();
    w.close();
  }
  // A new run: the settings file is read again from disk. The window comes
  // back with its client area where it was, also once it is shown and
  // framed: no creeping by the frame at each opening.
  QSettings().sync();
  EXPECT_EQ(kept, QPoint(120, 90));
  for (int run = 0; run < 3; ++run) {
    QWidget again;
    KeepWindowGeometry(&again, "TestWindow");
    EXPECT_EQ(again.size(), QSize(640, 420));
    EXPECT_EQ(again.geometry().topLeft(), kept);
    again.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.geometry().topLeft(), kept) << run;
    again.close();
  }
  // A position beyond the screen comes back onto it.
  QSettings().setValue("WindowGeometry/TestWindow", QRect(100, 100000, 300, 200));
  QWidget lost;
  RestoreWindowGeometry(&lost, "TestWindow");
  EXPECT_LT(lost.y(), 100000);
}

}  // namespace
}  // namespace kalorvisto

// The shell's periphery offscreen: the version check against a local HTTP
// server (newer, same, error page, no answer in time, an answer past the
// size limit) and with a site that is no web address, the built-in
// browser's links and page size limit, the number-format dialog, the
// example problem from the about box, and window positions kept across a
// restart of the program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QBuffer>
#include <QImage>
#include <QFileDialog>
#include <QFont>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include "app/page_text_extent.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/window_links.h"
#include "shell/folder_settings.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "app/calculation_road.h"
#include "app/ui/about_box.h"
#include "app/ui/main_window.h"
#include "app/ui/number_format_dialog.h"
#include "app/ui/web_services.h"
#include "app/web_page_bounds.h"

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

// Answers every request with a 200 page of `total` bytes, sent in pieces as
// the client takes them, with or without announcing its length, then
// closes. The page begins with a version number.
class StreamingServer : public QTcpServer {
 public:
  StreamingServer(qint64 total, bool announce) : total_(total), announce_(announce) {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        auto sent = std::make_shared<qint64>(0);
        auto more = [this, s, sent] {
          if (s->bytesToWrite() > 0) return;
          if (*sent >= total_) {
            s->disconnectFromHost();
            return;
          }
          const qint64 n = std::min<qint64>(64 * 1024, total_ - *sent);
          QByteArray piece(n, 'x');
          if (*sent == 0) piece.replace(0, 5, "9.99\n");
          *sent += n;
          s->write(piece);
        };
        connect(s, &QTcpSocket::bytesWritten, s, more);
        connect(s, &QTcpSocket::readyRead, s, [this, s, more] {
          s->readAll();
          QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
          if (announce_) head += "Content-Length: " + QByteArray::number(total_) + "\r\n";
          s->write(head + "\r\n");
          more();
        });
      }
    });
  }
  QString Site() const { return QString("http://127.0.0.1:%1/").arg(serverPort()); }

 private:
  qint64 total_;
  bool announce_;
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

TEST_F(PeripheryUiTest, AnOpenReaderOfTheOldVersionFileKeepsItWhole) {
  // The version file is replaced whole, never cut and rewritten in place:
  // whoever still reads the old one (or a kill during the write) sees the
  // old text complete.
  const QString localName = QString::fromStdString(LocalVersionFile());
  ASSERT_TRUE(QDir().mkpath(QFileInfo(localName).absolutePath()));
  const QByteArray old = "5.20\nthe version file of an earlier check\n";
  {
    QFile f(localName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(old);
  }
  QFile reader(localName);
  ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
  LocalServer server(Http(200, "OK", "5.30"));
  EXPECT_EQ(Check(server, false), VersionOutcome::Latest);
  EXPECT_EQ(reader.readAll(), old);
  QFile now(localName);
  ASSERT_TRUE(now.open(QIODevice::ReadOnly));
  EXPECT_EQ(now.readAll(), "5.30");
}

// An answer past the size limit, announced by the server or only found
// while it arrives, to the version check or to the built-in browser.
struct OversizeCase {
  const char* name;
  bool announced;
  bool browser;
};
void PrintTo(const OversizeCase& c, std::ostream* os) { *os << c.name; }

class OversizedAnswerTest : public PeripheryUiTest, public ::testing::WithParamInterface<OversizeCase> {};

TEST_P(OversizedAnswerTest, IsStoppedAtTheLimit) {
  const OversizeCase& c = GetParam();
  if (!c.browser) {
    // A version file is a line or two: a larger answer is no version file.
    // Nothing of it is kept, and the check fails as an unreadable one does
    // (from the menu the message of an unreadable file, at start-up nothing).
    const QString localName = QString::fromStdString(LocalVersionFile());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(localName).absolutePath()));
    QFile::remove(localName);
    StreamingServer server(4 * static_cast<qint64>(kMaxVersionFileBytes), c.announced);
    WriteStringSetting("MakerWebSite", "MakerWebSite", server.Site().toStdString());
    std::optional<VersionOutcome> outcome;
    VersionCheckHooks hooks;
    hooks.finished = [&](VersionOutcome o) { outcome = o; };
    hooks.openHomePage = [this] { ++homePages; };
    QObject context;
    Controlevoornieuwereversie1Click(&context, false, hooks, 5000);
    for (int i = 0; i < 500 && !outcome; ++i) QTest::qWait(20);
    EXPECT_EQ(outcome, VersionOutcome::Unreadable);
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_FALSE(QFile::exists(localName));
    EXPECT_EQ(homePages, 0);
    return;
  }
  StreamingServer server(kMaxWebPageBytes + (1 << 20), c.announced);
  TKalorvistoWebBrowser browser(server.Site() + "big.txt");
  const QString asked = browser.WebBrowser1->toPlainText();
  for (int i = 0; i < 1000 && browser.WebBrowser1->toPlainText() == asked; ++i) QTest::qWait(20);
  const QString page = browser.WebBrowser1->toPlainText();
  EXPECT_TRUE(page.contains(QString::fromStdString(Txt(9751)))) << page.left(200).toStdString();
  EXPECT_LT(page.size(), 10000);
}

INSTANTIATE_TEST_SUITE_P(Answers, OversizedAnswerTest,
                         ::testing::Values(OversizeCase{"VersionCheckAnnounced", true, false},
                                           OversizeCase{"VersionCheckUnannounced", false, false},
                                           OversizeCase{"BrowserAnnounced", true, true},
                                           OversizeCase{"BrowserUnannounced", false, true}),
                         [](const ::testing::TestParamInfo<OversizeCase>& info) { return std::string(info.param.name); });

}  // namespace

// Takes the links the desktop would be asked to open.
class DesktopLinks : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened << url; }
};

namespace {

enum class LinkRoute { Browser, Desktop, Refused };
struct LinkCase {
  const char* name;
  const char* link;
  LinkRoute route;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.link; }

class BrowserLinkTest : public PeripheryUiTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(BrowserLinkTest, GoesWhereItMay) {
  const LinkCase& c = GetParam();
  const QStringList schemes = {"file", "smb", "mailto", "x-kalorvisto-test", "ftp", "javascript"};
  DesktopLinks desktop;
  for (const QString& scheme : schemes) QDesktopServices::setUrlHandler(scheme, &desktop, "Open");
  LocalServer server(Http(200, "OK", "<p>page</p>"));
  TKalorvistoWebBrowser browser(server.Site() + "index.html");
  browser.FollowLink(QUrl(QString::fromLatin1(c.link)));
  for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
  switch (c.route) {
    case LinkRoute::Browser:
      EXPECT_TRUE(desktop.opened.isEmpty());
      EXPECT_TRUE(RecordedMessages().empty());
      EXPECT_TRUE(QUrl(browser.CurrentUrl()).scheme().startsWith("http"));
      EXPECT_NE(browser.CurrentUrl(), server.Site() + "index.html");
      break;
    case LinkRoute::Desktop:
      ASSERT_EQ(desktop.opened.size(), 1);
      EXPECT_EQ(desktop.opened[0].scheme(), "mailto");
      EXPECT_TRUE(RecordedMessages().empty());
      break;
    case LinkRoute::Refused:
      EXPECT_TRUE(desktop.opened.isEmpty());
      ASSERT_EQ(RecordedMessages().size(), 1u);
      EXPECT_EQ(RecordedMessages()[0].text.rfind(Txt(9750), 0), 0u);
      EXPECT_EQ(browser.CurrentUrl(), server.Site() + "index.html");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, BrowserLinkTest,
    ::testing::Values(LinkCase{"RelativePage", "other.html", LinkRoute::Browser},
                      LinkCase{"WebPage", "http://127.0.0.1:1/elsewhere.html", LinkRoute::Browser},
                      LinkCase{"SecureWebPage", "HTTPS://127.0.0.1:1/", LinkRoute::Browser},
                      LinkCase{"MailLink", "mailto:info@kalorvisto.example?subject=x", LinkRoute::Desktop},
                      LinkCase{"LocalFile", "file:///etc/passwd", LinkRoute::Refused},
                      LinkCase{"NetworkShare", "smb://server/share/run.desktop", LinkRoute::Refused},
                      LinkCase{"RegisteredScheme", "x-kalorvisto-test:run?x=1", LinkRoute::Refused},
                      LinkCase{"FileTransfer", "ftp://127.0.0.1/file", LinkRoute::Refused},
                      LinkCase{"Script", "javascript:alert(1)", LinkRoute::Refused}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// Ends the whole test program when a case has not ended after a while: a
// browser that waits for ever on a pipe would otherwise hang the run.
class Watchdog {
 public:
  explicit Watchdog(std::string what) : what_(std::move(what)), thread_([this] {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!done_.wait_for(lock, std::chrono::seconds(60), [this] { return ended_; })) {
      std::fprintf(stderr, "%s never ended\n", what_.c_str());
      std::_Exit(3);
    }
  }) {}
  ~Watchdog() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

 private:
  std::string what_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool ended_ = false;
  std::thread thread_;
};

// A web page as the local server sends it.
QByteArray HtmlAnswer(const QByteArray& page) { return Http(200, "OK", page).replace("text/plain", "text/html"); }

// Waits until the browser shows its page (which holds the text), then lays
// it out, pictures and all.
void LayOutThePage(TKalorvistoWebBrowser& browser, const QString& text = "the page") {
  for (int i = 0; i < 500 && !browser.WebBrowser1->toPlainText().contains(text); ++i) QTest::qWait(20);
  browser.show();
  browser.WebBrowser1->document()->size();
  browser.grab();
}

// The picture the page shows under an address.
QImage PictureOf(const TKalorvistoWebBrowser& browser, const QUrl& name) {
  return browser.WebBrowser1->document()->resource(QTextDocument::ImageResource, name).value<QImage>();
}

struct PageResourceCase {
  const char* name;
  const char* tag;  // %1 stands for the local file's name
  enum Local { DevZero, Pipe, OrdinaryFile } local;
  bool byPath = false;  // named by its path, not by a file: address
};
void PrintTo(const PageResourceCase& c, std::ostream* os) { *os << c.name; }

class PageResourceTest : public PeripheryUiTest, public ::testing::WithParamInterface<PageResourceCase> {};

// A page from a web server may name local files as its pictures or style
// sheets. The browser reads none of them: not /dev/zero (which would fill
// the memory), not a pipe (which would keep the window waiting for ever),
// not an ordinary file; the page itself is shown.
TEST_P(PageResourceTest, LocalFilesNamedByAPageAreNotRead) {
  const PageResourceCase& c = GetParam();
  Watchdog watchdog(c.name);
  QTemporaryDir dir;
  QString local = "/dev/zero";
  if (c.local == PageResourceCase::Pipe) {
    local = dir.filePath("pipe");  // nobody writes into it
    ASSERT_EQ(::mkfifo(QFile::encodeName(local).constData(), 0600), 0);
  } else if (c.local == PageResourceCase::OrdinaryFile) {
    local = dir.filePath("picture.css");
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("p { color: red }");
  }
  const QString tag = QString::fromLatin1(c.tag).arg(c.byPath ? local : QUrl::fromLocalFile(local).toString());
  LocalServer server(HtmlAnswer(("<html><head>" + tag + "</head><body><p>the page " + tag + "</p></body></html>").toUtf8()));
  TKalorvistoWebBrowser browser(server.Site() + "index.html");
  LayOutThePage(browser);
  EXPECT_TRUE(browser.WebBrowser1->toPlainText().contains("the page")) << browser.WebBrowser1->toPlainText().toStdString();
  for (const QUrl& name : {QUrl::fromLocalFile(local), QUrl(local)}) {
    const QImage picture = PictureOf(browser, name);
    EXPECT_LE(picture.width() * picture.height(), 1);
    EXPECT_FALSE(browser.WebBrowser1->document()->resource(QTextDocument::StyleSheetResource, name).toString().contains("red"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, PageResourceTest,
    ::testing::Values(
        PageResourceCase{"PictureOfDevZero", "<img src=\"%1\">", PageResourceCase::DevZero},
        PageResourceCase{"StyleSheetOfDevZero", "<link rel=\"stylesheet\" href=\"%1\">", PageResourceCase::DevZero},
        PageResourceCase{"PictureOfAPipe", "<img src=\"%1\">", PageResourceCase::Pipe},
        PageResourceCase{"StyleSheetOfAPipe", "<link rel=\"stylesheet\" href=\"%1\">", PageResourceCase::Pipe},
        PageResourceCase{"StyleSheetOfAnOrdinaryFile", "<link rel=\"stylesheet\" href=\"%1\">",
                         PageResourceCase::OrdinaryFile},
        PageResourceCase{"PictureOfAPipeByItsPath", "<img src=\"%1\">", PageResourceCase::Pipe, true},
        PageResourceCase{"StyleSheetOfAnOrdinaryFileByItsPath", "<link rel=\"stylesheet\" href=\"%1\">",
                         PageResourceCase::OrdinaryFile, true}),
    [](const ::testing::TestParamInfo<PageResourceCase>& info) { return std::string(info.param.name); });

// Lets whoever waits to read a pipe go on (nobody writes into it), and
// tells whether anyone ever did: opening a pipe for writing without waiting
// succeeds only while it has a reader.
class PipeReleaser {
 public:
  explicit PipeReleaser(const QString& pipe) : pipe_(QFile::encodeName(pipe).toStdString()), thread_([this] {
    while (!stop_) {
      const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        read_ = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }) {}
  ~PipeReleaser() {
    stop_ = true;
    thread_.join();
  }
  bool Read() const { return read_; }

 private:
  std::string pipe_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> read_{false};
  std::thread thread_;
};

// A site setting that names no web address: a pipe, or a folder whose
// version file waits for ever as a pipe does (as one on a stalled network
// mount would). Opening such a file in the window thread would keep the
// program from ever showing a window, at every start; the check opens
// nothing of it and ends as without a connection.
struct LocalSiteCase {
  const char* name;
  const char* site;  // %1 stands for the folder
  const char* pipe;  // the pipe in it
  bool started;
};
void PrintTo(const LocalSiteCase& c, std::ostream* os) { *os << c.name; }

class LocalSiteTest : public PeripheryUiTest, public ::testing::WithParamInterface<LocalSiteCase> {};

TEST_P(LocalSiteTest, IsNoConnectionAndNeverOpened) {
  const LocalSiteCase& c = GetParam();
  Watchdog watchdog(c.name);
  QTemporaryDir dir;
  const QString folder = QDir(dir.path()).absolutePath();
  const QString pipe = folder + "/" + c.pipe;
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  WriteStringSetting("MakerWebSite", "MakerWebSite", QString::fromLatin1(c.site).arg(folder).toStdString());
  PipeReleaser releaser(pipe);
  std::optional<VersionOutcome> outcome;
  VersionCheckHooks hooks;
  hooks.finished = [&](VersionOutcome o) { outcome = o; };
  QObject context;
  Controlevoornieuwereversie1Click(&context, c.started, hooks);
  for (int i = 0; i < 300 && !outcome; ++i) QTest::qWait(20);
  EXPECT_EQ(outcome, VersionOutcome::NoConnection);
  EXPECT_FALSE(releaser.Read());
  if (c.started) {
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, Txt(69));
  } else {
    EXPECT_TRUE(RecordedMessages().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sites, LocalSiteTest,
    ::testing::Values(LocalSiteCase{"APipeAtStartUp", "file://%1/pipe#", "pipe", false},
                      LocalSiteCase{"APipeFromTheMenu", "file://%1/pipe#", "pipe", true},
                      LocalSiteCase{"AFolderThatStalls", "file://%1/", "VersieDravik.txt", false},
                      LocalSiteCase{"AFolderThatStallsInCapitals", "FILE://%1/", "VersieDravik.txt", false}),
    [](const ::testing::TestParamInfo<LocalSiteCase>& info) { return std::string(info.param.name); });

// An SVG picture the page holds itself (a data: address) that names a
// local file in one of the ways SVG has for it.
struct SvgPictureCase {
  const char* name;
  const char* svg;  // %1 stands for the pipe's file: address, %2 for its path
  const char* type = "image/svg+xml";  // as the address declares it
};
void PrintTo(const SvgPictureCase& c, std::ostream* os) { *os << c.name; }

class SvgPictureTest : public PeripheryUiTest, public ::testing::WithParamInterface<SvgPictureCase> {};

// An SVG picture is a drawing that may name other files to draw: its reader
// would open them, a pipe would keep the window waiting for ever. The page
// shows it as the empty stand-in and opens nothing; whatever the address
// calls it, the picture's own bytes tell it is an SVG.
TEST_P(SvgPictureTest, IsShownAsTheStandInAndReadsNothingItNames) {
  const SvgPictureCase& c = GetParam();
  Watchdog watchdog(c.name);
  QTemporaryDir dir;
  const QString pipe = dir.filePath("pipe");  // nobody writes into it
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QByteArray svg =
      QString::fromLatin1(c.svg).replace("%1", QUrl::fromLocalFile(pipe).toString()).replace("%2", pipe).toUtf8();
  const QString address = QString("data:%1;base64,").arg(QLatin1String(c.type)) + QString::fromLatin1(svg.toBase64());
  LocalServer server(HtmlAnswer(("<html><body><p>the page <img src=\"" + address + "\"></p></body></html>").toUtf8()));
  TKalorvistoWebBrowser browser(server.Site() + "index.html");
  LayOutThePage(browser);
  ASSERT_TRUE(browser.WebBrowser1->toPlainText().contains("the page"));
  const QImage picture = PictureOf(browser, QUrl(address));
  EXPECT_LE(picture.width() * picture.height(), 1) << picture.width() << " x " << picture.height();
}

#define KALORVISTO_SVG_HEAD "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" height=\"40\">"
INSTANTIATE_TEST_SUITE_P(
    References, SvgPictureTest,
    ::testing::Values(
        SvgPictureCase{"ImageByItsAddress", KALORVISTO_SVG_HEAD "<image xlink:href=\"%1\" width=\"40\" height=\"40\"/></svg>"},
        SvgPictureCase{"ImageByItsPath", KALORVISTO_SVG_HEAD "<image xlink:href=\"%2\" width=\"40\" height=\"40\"/></svg>"},
        SvgPictureCase{"ImageByAPlainHref", KALORVISTO_SVG_HEAD "<image href=\"%2\" width=\"40\" height=\"40\"/></svg>"},
        SvgPictureCase{"UseOfAnotherFile", KALORVISTO_SVG_HEAD "<use xlink:href=\"%1#part\"/></svg>"},
        SvgPictureCase{"FillByAStyleUrl", KALORVISTO_SVG_HEAD "<rect width=\"40\" height=\"40\" style=\"fill:url(%1)\"/></svg>"},
        SvgPictureCase{"StyleSheetImport", KALORVISTO_SVG_HEAD "<style>@import url(%1); rect { fill: url(%2) }</style>"
                                                               "<rect width=\"40\" height=\"40\"/></svg>"},
        SvgPictureCase{"ExternalEntity", "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY outside SYSTEM \"%1\">]>"
                                         KALORVISTO_SVG_HEAD "<text x=\"0\" y=\"20\">&outside;</text></svg>"},
        SvgPictureCase{"DeclaredAsAPng", KALORVISTO_SVG_HEAD "<image xlink:href=\"%2\" width=\"40\" height=\"40\"/></svg>",
                       "image/png"},
        // Without any reference the drawing is not shown either.
        SvgPictureCase{"WithoutReferences", KALORVISTO_SVG_HEAD "<rect width=\"40\" height=\"40\" fill=\"red\"/></svg>"}),
    [](const ::testing::TestParamInfo<SvgPictureCase>& info) { return std::string(info.param.name); });
#undef KALORVISTO_SVG_HEAD

// A PNG picture of one colour, as a data: address.
QString PngAddress(int side, QColor colour) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "data:image/png;base64," + QString::fromLatin1(png.toBase64());
}

// The pictures of a page together take at most what a page may hold
// decoded; a picture that would go past it shows as the empty stand-in, one
// that still fits after it is shown, and a picture named twice counts once.
// The next page starts anew.
TEST_F(PeripheryUiTest, APagesPicturesAreBoundedTogether) {
  // Each large picture takes 0.4 of the allowance decoded: two fit.
  const int side = static_cast<int>(std::sqrt(0.4 * kMaxPagePictureBytes / 4));
  const QString first = PngAddress(side, Qt::red), second = PngAddress(side, Qt::green),
                third = PngAddress(side, Qt::blue), small = PngAddress(10, Qt::black);
  auto page = [](const QString& text, const QStringList& pictures) {
    QString html = "<html><body><p>" + text + "</p>";
    for (const QString& p : pictures) html += "<img src=\"" + p + "\">";
    return HtmlAnswer((html + "</body></html>").toUtf8());
  };
  LocalServer server(page("the page", {first, second, first, third, small}));
  TKalorvistoWebBrowser browser(server.Site() + "index.html");
  LayOutThePage(browser);
  EXPECT_EQ(PictureOf(browser, QUrl(first)).size(), QSize(side, side));
  EXPECT_EQ(PictureOf(browser, QUrl(second)).size(), QSize(side, side));
  EXPECT_LE(PictureOf(browser, QUrl(third)).width(), 1);
  EXPECT_EQ(PictureOf(browser, QUrl(small)).size(), QSize(10, 10));
  // Another page with the picture that did not fit shows it.
  LocalServer next(page("the next page", {third}));
  browser.Navigate(next.Site() + "next.html");
  LayOutThePage(browser, "the next page");
  EXPECT_EQ(PictureOf(browser, QUrl(third)).size(), QSize(side, side));
}

// The pictures a page shows.
int PicturesShown(const TKalorvistoWebBrowser& browser) {
  int pictures = 0;
  for (QTextBlock b = browser.WebBrowser1->document()->begin(); b.isValid(); b = b.next())
    for (auto f = b.begin(); !f.atEnd(); ++f)
      if (f.fragment().charFormat().isImageFormat()) pictures += f.fragment().length();
  return pictures;
}

// The depth to which the tables of a frame lie one inside the other.
int TableDepth(QTextFrame* frame) {
  int deepest = 0;
  for (QTextFrame* child : frame->childFrames())
    deepest = std::max(deepest, TableDepth(child) + (qobject_cast<QTextTable*>(child) != nullptr ? 1 : 0));
  return deepest;
}

// The longest run of a text between blanks and zero-width spaces.
int LongestRun(const QString& text) {
  int longest = 0, run = 0;
  for (const QChar c : text) {
    run = c.isSpace() || c == QChar(0x200B) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

// A page past what the browser shows of a page (here: the pictures of one
// paragraph, whose import takes time with their square; the characters of a
// text; tables nested deeper than their layout takes within moments) is
// shown up to the bound, and says so at its top and where it is cut; a
// large ordinary page is shown whole, without a word; a word too long to
// lay out within moments is shown whole, broken where it may wrap.
TEST_F(PeripheryUiTest, APageIsShownUpToWhatTheBrowserShowsOfAPage) {
  struct Page {
    const char* name;
    QByteArray html;
    int pictures;  // shown
    bool cut;
    int tables = 0;  // nested one inside the other, shown
    int word = 0;    // the characters of the one word shown whole
  };
  const QByteArray picture = "<img src=\"http://127.0.0.1:1/p.png\">";
  QByteArray ordinary = "<h1>Home</h1>";
  for (int k = 0; k < 20; ++k) {
    ordinary += "<h2>Part</h2><p>Some <b>text</b> and a <a href=\"x.html\">link</a>: " + picture.repeated(50) + "</p><ul>";
    for (int i = 0; i < 100; ++i) ordinary += "<li>an item</li>";
    ordinary += "</ul>";
  }
  const Page pages[] = {
      {"ManyPicturesInOneParagraph", "<p>" + picture.repeated(kPageBounds.pictures + 1000) + "</p>",
       kPageBounds.pictures, true},
      {"ManyCharacters", "<p>" + QByteArray("words ").repeated(kPageBounds.characters / 6 + 1000) + "</p>", 0, true},
      {"TablesNestedFarTooDeep",
       QByteArray("<table><tr><td>").repeated(330) + "w" + QByteArray("</td></tr></table>").repeated(330), 0, true,
       kPageBounds.tables},
      {"OneLongWord", "<p>" + QByteArray(500000, 'w') + "</p>", 0, false, 0, 500000},
      {"AnOrdinaryLargePage", ordinary, 1000, false},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    LocalServer server(HtmlAnswer("<html><body><p>the page</p>" + page.html + "<p>the end</p></body></html>"));
    TKalorvistoWebBrowser browser(server.Site() + "index.html");
    LayOutThePage(browser);
    const QString text = browser.WebBrowser1->toPlainText();
    ASSERT_TRUE(text.contains("the page"));
    EXPECT_EQ(PicturesShown(browser), page.pictures);
    EXPECT_EQ(text.contains("the end"), !page.cut);
    EXPECT_EQ(TableDepth(browser.WebBrowser1->document()->rootFrame()), page.tables);
    if (page.word > 0) {
      EXPECT_TRUE(QString(text).remove(QChar(0x200B)).contains(QString(page.word, 'w')));
      EXPECT_LE(LongestRun(text), kPageBounds.run);
    }
    const QString top = browser.WebBrowser1->document()->firstBlock().text();
    const QString last = browser.WebBrowser1->document()->lastBlock().text();
    EXPECT_EQ(top.startsWith(QString::fromStdString(Txt(3700))), page.cut) << top.toStdString();
    EXPECT_EQ(last == QString::fromStdString(Txt(3705)), page.cut) << last.toStdString();
    if (page.cut) {
      EXPECT_TRUE(top.contains(QString::number(kPageBounds.pictures))) << top.toStdString();
      EXPECT_TRUE(top.contains(QString::number(kPageBounds.tables) + " " + QString::fromStdString(Txt(3708))))
          << top.toStdString();
    }
  }
  // A plain text the same, its long word too.
  const QByteArray word(300000, 'w');
  const QByteArray text =
      "the page\n" + word + "\n" + QByteArray("words ").repeated(kPageBounds.characters / 6 + 1000) + "\nthe end";
  LocalServer server(Http(200, "OK", text));
  TKalorvistoWebBrowser browser(server.Site() + "words.txt");
  LayOutThePage(browser);
  const QString shown = browser.WebBrowser1->toPlainText();
  EXPECT_FALSE(shown.contains("the end"));
  EXPECT_TRUE(browser.WebBrowser1->document()->firstBlock().text().startsWith(QString::fromStdString(Txt(3700))));
  EXPECT_EQ(browser.WebBrowser1->document()->lastBlock().text(), QString::fromStdString(Txt(3705)));
  EXPECT_LE(shown.size(), kPageBounds.characters + 1000);
  EXPECT_TRUE(QString(shown).remove(QChar(0x200B)).contains(QString::fromLatin1(word)));
  EXPECT_LE(LongestRun(shown), kPageBounds.run);
}

// The largest font of a page's text, in pixels.
int LargestFont(QTextDocument* page) {
  int largest = 0;
  for (QTextBlock b = page->begin(); b.isValid(); b = b.next())
    for (auto f = b.begin(); !f.atEnd(); ++f)
      largest = std::max(largest, QFontInfo(f.fragment().charFormat().font().resolve(page->defaultFont())).pixelSize());
  return largest;
}

// An ideograph as the fonts present show it, in the font of the browser's
// pages at `pixels` (0: its own size): from a font that has ideographs, or
// the box of one that lacks them, whose width and line differ from font
// to font.
struct IdeographMeasure {
  double width = 0;   // on one line, in pixels
  double height = 0;  // of its line, in pixels
};
IdeographMeasure MeasuredIdeograph(int pixels) {
  QFont font = QTextBrowser().font();
  if (pixels > 0) font.setPixelSize(pixels);
  constexpr int kCount = 1000;
  QTextLayout layout(QString(kCount, QChar(0x4E2D)), font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(4000000);
  layout.endLayout();
  return {line.naturalTextWidth() / kCount, line.height()};
}

// Pages whose text would lie beyond what the text layout reaches (words in
// a font of thousands of pixels; ideographs in two tables wider than 8
// million pixels on one line), which kept the window frozen for ever, show
// whole, their fonts capped and a paragraph too wide split, without a word
// that they were changed; large fonts within reach stay as they are.
TEST_F(PeripheryUiTest, APageWhoseTextWouldLieBeyondTheLayoutsReachShowsWhole) {
  struct Page {
    const char* name;
    QByteArray html;
    QString text;     // shown whole
    int largest;      // font, in pixels; 0: within the cap
    int paragraphs;   // that hold the text; 0: as the cap leaves it
  };
  auto words = [](int n) { return QByteArray("words ").repeated(n / 6 + 1).left(n); };
  const QByteArray tables = "<table><tr><td><table><tr><td>", tablesEnd = "</td></tr></table></td></tr></table>";
  // As many ideographs as take 10 million pixels on one line at 100 pixels,
  // whatever the font that shows them: in a column 1000 pixels wide their
  // lines stay far within the height bound, so their font keeps its size
  // and the paragraph is split in three. Without a width, each may take a
  // line of its own, and the cap of the font alone may keep the paragraph
  // within its bound on one line (with a font whose ideographs are narrow
  // for their line) or not.
  const int wide = static_cast<int>(std::ceil(10e6 / MeasuredIdeograph(100).width));
  const QString ideographs(wide, QChar(0x4E2D));
  const QByteArray column = "<table><tr><td><table><tr><td width=1000>";
  const Page pages[] = {
      {"ABigFontInTwoTables", tables + "<p style=\"font-size:2000px\">" + words(6000) + "</p>" + tablesEnd,
       QString::fromLatin1(words(6000)).trimmed(), 0, 1},
      {"ManyWordsInABigFont", "<p style=\"font-size:2000px\">" + words(30000) + "</p>",
       QString::fromLatin1(words(30000)).trimmed(), 0, 1},
      {"IdeographsInTwoTablesTooWideOnOneLine",
       column + "<p style=\"font-size:100px\">" + ideographs.toUtf8() + "</p>" + tablesEnd, ideographs, 100, 3},
      {"IdeographsInTwoTables", tables + "<p style=\"font-size:100px\">" + ideographs.toUtf8() + "</p>" + tablesEnd,
       ideographs, 0, 0},
      {"LargeFontsWithinReach", "<h1>Home</h1><p style=\"font-size:48px\">" + words(2000) + "</p>",
       QString::fromLatin1(words(2000)).trimmed(), 48, 1},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    LocalServer server(HtmlAnswer("<html><body><p>the page</p>" + page.html + "<p>the end</p></body></html>"));
    TKalorvistoWebBrowser browser(server.Site() + "index.html");
    LayOutThePage(browser);
    QTextDocument* shown = browser.WebBrowser1->document();
    const QString text = browser.WebBrowser1->toPlainText();
    ASSERT_TRUE(text.contains("the end"));
    EXPECT_FALSE(shown->firstBlock().text().startsWith(QString::fromStdString(Txt(3700))));
    // (A run of ideographs has invisible breaks where it may wrap.)
    auto plain = [](QString s) { return s.remove('\n').remove(QChar(0x200B)); };
    EXPECT_TRUE(plain(text).contains(page.text));
    int paragraphs = 0;
    for (QTextBlock b = shown->begin(); b.isValid(); b = b.next())
      paragraphs += !b.text().isEmpty() && page.text.contains(plain(b.text()).trimmed()) ? 1 : 0;
    if (page.paragraphs > 0) EXPECT_EQ(paragraphs, page.paragraphs);
    if (page.largest > 0)
      EXPECT_EQ(LargestFont(shown), page.largest);
    else
      EXPECT_LE(LargestFont(shown), kTextExtentBounds.largestSize);
    EXPECT_LT(shown->documentLayout()->documentSize().height(), 8388607);
  }
  // Letters and words spaced by thousands of pixels (1.4 million characters
  // of them reached down too far in any font): spaced by their font's size.
  LocalServer server(HtmlAnswer(
      "<html><body><p>the page</p><p style=\"letter-spacing:1000px; word-spacing:5000px\">w w w</p></body></html>"));
  TKalorvistoWebBrowser browser(server.Site() + "index.html");
  LayOutThePage(browser);
  QTextDocument* shown = browser.WebBrowser1->document();
  const QTextBlock spaced = shown->findBlock(static_cast<int>(browser.WebBrowser1->toPlainText().indexOf("w w w")));
  ASSERT_TRUE(spaced.isValid());
  const QTextCharFormat format = spaced.begin().fragment().charFormat();
  const int size = QFontInfo(format.font().resolve(shown->defaultFont())).pixelSize();
  EXPECT_EQ(format.fontLetterSpacingType(), QFont::AbsoluteSpacing);
  EXPECT_EQ(format.fontLetterSpacing(), size);
  EXPECT_EQ(format.fontWordSpacing(), size);
}

// Lays the page the browser shows out to its end, as scrolling there does.
QTextDocument* LaidOutToTheEnd(TKalorvistoWebBrowser& browser) {
  QTextDocument* shown = browser.WebBrowser1->document();
  shown->documentLayout()->blockBoundingRect(shown->lastBlock());
  return shown;
}

// The largest length of a page that moves its text down or sideways (of
// its paragraphs, frames, tables and cells), whatever its sign, and the
// largest side of its pictures.
struct PageLengths {
  double length = 0;
  double pictureSide = 0;
};
PageLengths LargestLengths(QTextDocument* page) {
  PageLengths largest;
  auto take = [&](const QTextFormat& f, std::initializer_list<int> properties) {
    for (const int p : properties)
      if (f.hasProperty(p)) largest.length = std::max(largest.length, std::abs(f.doubleProperty(p)));
  };
  std::function<void(QTextFrame*)> frames = [&](QTextFrame* frame) {
    const QTextFrameFormat f = frame->frameFormat();
    take(f, {QTextFormat::FrameBorder, QTextFormat::FrameMargin, QTextFormat::FramePadding,
             QTextFormat::FrameTopMargin, QTextFormat::FrameBottomMargin, QTextFormat::FrameLeftMargin,
             QTextFormat::FrameRightMargin, QTextFormat::TableCellSpacing, QTextFormat::TableCellPadding});
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      for (const QTextLength& c : table->format().columnWidthConstraints())
        if (c.type() == QTextLength::FixedLength) largest.length = std::max(largest.length, c.rawValue());
      for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c)
          take(table->cellAt(r, c).format(),
               {QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding, QTextFormat::TableCellLeftPadding,
                QTextFormat::TableCellRightPadding, QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder});
    }
    for (QTextFrame* child : frame->childFrames()) frames(child);
  };
  frames(page->rootFrame());
  for (QTextBlock b = page->begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat f = b.blockFormat();
    take(f, {QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin, QTextFormat::BlockLeftMargin,
             QTextFormat::BlockRightMargin, QTextFormat::TextIndent});
    largest.length = std::max(largest.length, f.indent() * page->indentWidth());
    if (f.lineHeightType() != QTextBlockFormat::ProportionalHeight) largest.length = std::max(largest.length, f.lineHeight());
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat c = it.fragment().charFormat();
      if (c.isImageFormat())
        largest.pictureSide = std::max({largest.pictureSide, c.toImageFormat().width(), c.toImageFormat().height()});
    }
  }
  return largest;
}

// A PNG picture `width` by `height` pixels, as a data: address.
QByteArray TallPngAddress(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "data:image/png;base64," + png.toBase64();
}

// Pages whose lengths took their text beyond what the text layout reaches
// (a margin, a padding, an indent, a line height or a picture stand-in of
// 9 million pixels), which kept the window frozen or laid it out at a
// negative height, and a picture of the page's own far taller than the
// window show whole, each length within its bound, without a word that
// they were changed; lengths of an ordinary page stay as they are.
TEST_F(PeripheryUiTest, APageWhoseLengthsWouldTakeItsTextBeyondTheLayoutsReachShowsWhole) {
  struct Page {
    const char* name;
    QByteArray html;
    double length;       // the largest kept, in pixels
    double pictureSide;  // the largest kept, in pixels
  };
  const QByteArray stand_in = "<img src=\"http://127.0.0.1:1/p.png\" ";
  const QByteArray words = QByteArray("words ").repeated(300);
  const double bound = kPageLengthBound, side = kPictureSideBound;
  const Page pages[] = {
      {"ATopMargin", "<p style=\"margin-top:9000000px\">" + words + "</p>", bound, 0},
      {"ABottomMargin", "<p style=\"margin-bottom:9000000px\">" + words + "</p>", bound, 0},
      {"ACellPadding", "<table><tr><td style=\"padding:9000000px\">" + words + "</td></tr></table>", bound, 0},
      {"TableSpacingAndBorders",
       "<table border=9000000 cellspacing=9000000 cellpadding=9000000 style=\"margin:9000000px\"><tr><td>" + words +
           "</td></tr></table>",
       bound, 0},
      {"AnIndent", "<p style=\"margin-left:9000000px; text-indent:9000000px\">" + words + "</p>", bound, 0},
      {"IndentSteps", "<div style=\"-qt-block-indent:300000\">" + words + "</div>", bound, 0},
      {"ALineHeight", "<p style=\"line-height:9000000px\">" + words + "</p>", bound, 0},
      {"AFixedLineHeight", "<p style=\"-qt-line-height-type:fixed; line-height:9000000px\">" + words + "</p>", bound, 0},
      {"AProportionalLineHeight", "<p style=\"line-height:100000000%\">" + words + "</p>", 12, 0},
      {"ATallStandIn", stand_in + "width=10 height=9000000><p>" + words + "</p>", 12, side},
      {"AWideStandInInTables",
       "<table><tr><td><table><tr><td>" + (stand_in + "width=9000000 height=10>").repeated(3) + words +
           "</td></tr></table></td></tr></table>",
       12, side},
      {"ATallPictureOfThePagesOwn", "<img src=\"" + TallPngAddress(1, 900000) + "\"><p>" + words + "</p>", 12, side},
      {"AnOrdinaryPage",
       "<p style=\"margin-left:300px; line-height:150%\">" + words + "</p><table cellpadding=10><tr><td width=40>" +
           stand_in + "width=32 height=32></td><td>" + words + "</td></tr></table>",
       300, 32},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    Watchdog watchdog(page.name);
    LocalServer server(HtmlAnswer("<html><body><p>the page</p>" + page.html + "<p>the end</p></body></html>"));
    TKalorvistoWebBrowser browser(server.Site() + "index.html");
    LayOutThePage(browser);
    QTextDocument* shown = LaidOutToTheEnd(browser);
    const QString text = browser.WebBrowser1->toPlainText();
    EXPECT_TRUE(text.contains("the end"));
    EXPECT_TRUE(text.contains(QString::fromLatin1(words).trimmed()));
    EXPECT_FALSE(shown->firstBlock().text().startsWith(QString::fromStdString(Txt(3700))));
    const PageLengths largest = LargestLengths(shown);
    EXPECT_DOUBLE_EQ(largest.length, page.length);
    EXPECT_LE(largest.pictureSide, page.pictureSide);
    if (page.pictureSide > 0) EXPECT_GT(largest.pictureSide, page.pictureSide / 2);
    const double height = shown->documentLayout()->documentSize().height();
    EXPECT_GT(height, 0);
    EXPECT_LT(height, 8388607);
  }
}

// The size of every column of the tables of a frame, as their constraints
// give it; -1 for a column without one.
std::vector<double> ColumnWidths(QTextFrame* frame) {
  std::vector<double> widths;
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) {
      const QList<QTextLength> constraints = table->format().columnWidthConstraints();
      for (int c = 0; c < table->columns(); ++c)
        widths.push_back(c < constraints.size() && constraints[c].type() == QTextLength::FixedLength
                             ? constraints[c].rawValue()
                             : -1);
    }
    const std::vector<double> inside = ColumnWidths(child);
    widths.insert(widths.end(), inside.begin(), inside.end());
  }
  return widths;
}

// Ideographs in a table column a pixel wide lie one below the other, which
// took 700000 of them beyond the layout's reach: a column that narrow is
// widened when its text would reach too far down, and the page shows whole
// without a word; a narrow column with little text stays as it is.
TEST_F(PeripheryUiTest, ANarrowTableColumnWhoseTextWouldReachTooFarDownIsWidened) {
  struct Page {
    const char* name;
    int ideographs;
    double width;  // of the narrow column, as shown
  };
  // As many as reach 9 million pixels down one below the other, in the
  // line of the font that shows them: past the layout's reach.
  const int many = static_cast<int>(std::ceil(9e6 / MeasuredIdeograph(0).height));
  const Page pages[] = {
      {"FewIdeographs", 2000, 1},
      {"ManyIdeographs", many, kTextExtentBounds.column},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    Watchdog watchdog(page.name);
    const QString ideographs(page.ideographs, QChar(0x4E2D));
    LocalServer server(HtmlAnswer("<html><body><p>the page</p><table><tr><td width=1>" + ideographs.toUtf8() +
                                  "</td><td>w</td></tr></table><p>the end</p></body></html>"));
    TKalorvistoWebBrowser browser(server.Site() + "index.html");
    LayOutThePage(browser);
    QTextDocument* shown = LaidOutToTheEnd(browser);
    const QString text = browser.WebBrowser1->toPlainText();
    EXPECT_TRUE(text.contains("the end"));
    EXPECT_EQ(text.count(QChar(0x4E2D)), page.ideographs);
    EXPECT_FALSE(shown->firstBlock().text().startsWith(QString::fromStdString(Txt(3700))));
    const std::vector<double> widths = ColumnWidths(shown->rootFrame());
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_GE(widths[0], page.width);
    EXPECT_LT(widths[0], page.width + 50);
    EXPECT_EQ(widths[1], -1);
    EXPECT_LT(shown->documentLayout()->documentSize().height(), 8388607);
  }
}

// A page that would reach too far down even at the smallest font and with
// its narrow columns widened (pictures 5000 pixels high one below the
// other, table rows padded by as much) is cut before the picture or the
// row that passes its bound, and says so at its top and where it is cut.
TEST_F(PeripheryUiTest, APageThatWouldStillReachTooFarDownIsCutAndSaysSo) {
  struct Page {
    const char* name;
    QByteArray html;
    int rows;  // of its table, shown; 0: none
  };
  const QByteArray picture = "<p><img src=\"http://127.0.0.1:1/p.png\" width=10 height=5000>a picture</p>";
  const QByteArray row = "<tr><td style=\"padding:5000px\">a row</td></tr>";
  const Page pages[] = {
      {"TallPictures", picture.repeated(1500), 0},
      {"PaddedRows", "<table>" + row.repeated(1000) + "</table>", 599},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    Watchdog watchdog(page.name);
    LocalServer server(HtmlAnswer("<html><body><p>the page</p>" + page.html + "<p>the end</p></body></html>"));
    TKalorvistoWebBrowser browser(server.Site() + "index.html");
    LayOutThePage(browser);
    QTextDocument* shown = LaidOutToTheEnd(browser);
    const QString text = browser.WebBrowser1->toPlainText();
    EXPECT_TRUE(text.contains("the page"));
    EXPECT_FALSE(text.contains("the end"));
    const QString top = shown->firstBlock().text();
    EXPECT_TRUE(top.startsWith(QString::fromStdString(Txt(3700)))) << top.toStdString();
    EXPECT_TRUE(top.contains(QString::number(static_cast<long long>(kTextExtentBounds.height))))
        << top.toStdString();
    EXPECT_FALSE(top.contains(QString::fromStdString(Txt(3701)))) << top.toStdString();
    EXPECT_EQ(shown->lastBlock().text(), QString::fromStdString(Txt(3705)));
    const int pictures = text.count("a picture"), rows = text.count("a row");
    if (page.rows > 0) {
      EXPECT_EQ(rows, page.rows);
      EXPECT_EQ(TableDepth(shown->rootFrame()), 1);
    } else {
      // Each picture with its line takes some 5000 pixels: as many as fit.
      EXPECT_GT(pictures, kTextExtentBounds.height / 5100);
      EXPECT_LT(pictures, kTextExtentBounds.height / 5000);
    }
    const double height = shown->documentLayout()->documentSize().height();
    EXPECT_LT(height, kTextExtentBounds.height + 1000);
  }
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

// Item `item` of one of the dialog's choices, counted from 0 as it shows them.
QRadioButton* ChoiceItem(QGroupBox* group, int item) {
  return group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).at(item);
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
  ChoiceItem(d->RadioGroup2, 1)->click();
  EXPECT_EQ(ReadIntSetting("UitvoerNumeriekFormaat", "UitvoerNumeriekFormaat", -1, -1), 2);
  EXPECT_FALSE(d->Panel2->isHidden());
  EXPECT_EQ(d->Label4->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // The comma, then the close box: the separator of before.
  ChoiceItem(d->RadioGroup1, 2)->click();
  d->Timer1Timer();
  EXPECT_EQ(DecimalSeparator(), ',');
  d->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(NumeriekFormaatSetUp);
  EXPECT_EQ(DecimalSeparator(), '.');
  EXPECT_EQ(ReadIntSetting("DecimaalScheidingsTeken", "DecimaalScheidingsTeken", -1, -1), 0);
  // The comma with OK: numbers everywhere take the comma.
  OpenNumberFormatDialog(nullptr);
  ChoiceItem(NumeriekFormaatSetUp->RadioGroup1, 2)->click();
  NumeriekFormaatSetUp->BitBtn1Click();
  QCoreApplication::processEvents();
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(FormatNumber(1.5, 0, 5, 2), "1,5  ");  // automatic, left-aligned
  EXPECT_EQ(ReadIntSetting("DecimaalScheidingsTeken", "DecimaalScheidingsTeken", -1, -1), 2);
}

// The files in a folder, hidden ones too.
QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST_F(PeripheryUiTest, ExampleProblemLoadsFromTheAboutBox) {
  // The examples folder is the folder of the last project, which holds no
  // example of its own.
  QTemporaryDir projects;
  ASSERT_TRUE(projects.isValid());
  WriteStringSetting("ExampleDirectory", "ExampleDirectory", projects.path().toStdString() + "/");
  // The example is read by the main window's road, as Open reads a project.
  TMDIAppForm window(ProjectServices());

  // Neither there nor to be had from the program: the question of text
  // 149, and No leaves the problem as it was.
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  QTemporaryDir blocked;
  QFile plain(blocked.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  qputenv("XDG_DATA_HOME", blocked.filePath("plain/data").toLocal8Bit());
  auto* box = new TAboutBox;
  box->SpeedButton1Click();
  qputenv("XDG_DATA_HOME", dataHome);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(149));
  EXPECT_FALSE(Model().ExampleLoaded);
  QCoreApplication::processEvents();

  // Not in the examples folder: the program's own copy loads, and nothing
  // is written into the user's folder for it.
  const std::string own = OwnExampleProblem();
  ASSERT_FALSE(own.empty());
  ASSERT_TRUE(QFile::remove(QString::fromStdString(own)));
  RecordedMessages().clear();
  box = new TAboutBox;
  box->SpeedButton1Click();
  EXPECT_TRUE(Model().ExampleLoaded);
  EXPECT_FALSE(Model().ResultsValid);
  EXPECT_EQ(Model().LayerCount, 2);
  EXPECT_EQ(Model().ProjectName, own);
  EXPECT_FALSE(QString::fromStdString(own).startsWith(projects.path()));
  EXPECT_EQ(window.windowTitle(), QString::fromStdString(Txt(150)));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(151));
  EXPECT_TRUE(FilesIn(projects.path()).isEmpty()) << FilesIn(projects.path()).join(' ').toStdString();
  QCoreApplication::processEvents();

  // An example of the examples folder is the one loaded.
  const QString mine = QDir(projects.path()).filePath("Example.Kalorvisto");
  ASSERT_TRUE(QFile::copy(QString::fromStdString(own), mine));
  ResetModel();
  RecordedMessages().clear();
  box = new TAboutBox;
  box->SpeedButton1Click();
  EXPECT_TRUE(Model().ExampleLoaded);
  EXPECT_EQ(Model().ProjectName, mine.toStdString());
  QCoreApplication::processEvents();
}

// The program's own copy of the example is the example as shipped: a copy
// an earlier session wrote over is put back before it is loaded, so no
// session's changes stay in the example.
TEST_F(PeripheryUiTest, TheProgramsOwnExampleIsTheShippedOneEveryTime) {
  const std::string own = OwnExampleProblem();
  ASSERT_FALSE(own.empty());
  QFile file(QString::fromStdString(own));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray shipped = file.readAll();
  file.close();
  ASSERT_FALSE(shipped.isEmpty());
  for (const QByteArray& earlier : {shipped + "\r\n", QByteArray("WindowsversieBeideZijden\r\n\r\n3\r\n"), QByteArray()}) {
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(earlier);
    file.close();
    EXPECT_EQ(OwnExampleProblem(), own);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), shipped) << earlier.left(40).toStdString();
    file.close();
  }
}

TEST_F(PeripheryUiTest, StartUpWritesNothingIntoTheFolderOfTheLastProject) {
  QTemporaryDir projects;
  ASSERT_TRUE(projects.isValid());
  WriteStringSetting("ExampleDirectory", "ExampleDirectory", projects.path().toStdString() + "/");
  {
    TMDIAppForm window(ProjectServices());
    QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(FilesIn(projects.path()).isEmpty()) << FilesIn(projects.path()).join(' ').toStdString();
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

#include "periphery_ui_test.moc"

namespace kalorvisto {
namespace {

// The example's Save As starts where the user's projects are (the folder
// the open dialog starts in), not in the program's own examples folder.
TEST(ExampleSaveAsTest, StartsInTheUsersFolderNotTheExamplesFolder) {
  ResetModel();
  ResetInMemorySettings();
  SetLanguage(false);
  SetMessageBoxPresenter({});
  QTemporaryDir projects;
  ASSERT_TRUE(projects.isValid());
  WriteInputDirectory(projects.filePath("earlier.Kalorvisto").toStdString());
  TMDIAppForm window(ProjectServices());
  const std::string own = OwnExampleProblem();
  ASSERT_FALSE(own.empty());
  ASSERT_EQ(window.Road().OpenExampleProblem(own), OpenOutcome::Read);
  QString shownFolder;
  QTimer::singleShot(0, [&shownFolder] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
        shownFolder = dialog->directory().absolutePath();
        dialog->reject();
      }
  });
  EXPECT_EQ(window.Road().SaveAsCommand(), SaveOutcome::Cancelled);
  EXPECT_EQ(QFileInfo(shownFolder).canonicalFilePath().toStdString(),
            QFileInfo(projects.path()).canonicalFilePath().toStdString());
}

}  // namespace
}  // namespace kalorvisto

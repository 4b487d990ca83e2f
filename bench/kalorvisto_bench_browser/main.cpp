// Benchmark of the built-in browser on large pages: serves a page built in
// code from a local server, opens it in the browser window offscreen and
// reports the time until the page shows, laid out at the window's width,
// and the time to lay it out to its end and draw it there, with the height
// it takes.
//
//   kalorvisto_bench_browser [KIND [N [SIZE]]]
//
// KIND: http-pictures (N pictures named by http in one paragraph),
// pixels (N one-pixel pictures of the page's own in one paragraph),
// pixels-spaced (the same with a blank between each), bold (N bold words),
// paragraphs, breaks, cells (one table row of N cells), rows (a table of N
// rows), items (a list of N items), lists (lists of 100 items, N items in
// all), links (N links in one paragraph), divisions (N divisions one after
// the other), tables (N tables of one cell), picture-paragraphs (N pictures named by
// http, each in a paragraph of its own), nested (N nested divisions),
// nested-tables (N tables nested, each in the one cell of the one before),
// word (one word of N characters, no blank in it),
// big-font (N characters of words in a font of SIZE pixels, 2000 when not
// given, in a paragraph in two tables one inside the other), cjk-tables (N
// ideographs in a paragraph in two tables one inside the other),
// margins (N paragraphs, each after a top margin of SIZE pixels, 9000000
// when not given), paddings (a table of N rows, its cells padded by SIZE
// pixels, 9000000), indents (N characters of words in a paragraph indented
// by SIZE pixels, 9000000), line-height (N characters of words in lines
// SIZE pixels high, 9000000), narrow-column (N ideographs in a table cell
// SIZE pixels wide, 1), tall-pictures (N stand-ins of pictures SIZE pixels
// high, 9000000, each in a paragraph of its own), wide-pictures (N
// stand-ins SIZE pixels wide, 10000, in a paragraph in two tables one
// inside the other),
// style-rules (a style sheet of N rules over 1000 paragraphs), style-sheet
// (the same over one paragraph),
// unclosed-bold (N bold starts never ended), text (N kB of plain words in one paragraph), text-paragraphs (the same in
// N paragraphs), or
// all (each kind, N each).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef KALORVISTO_BENCH_NO_UI

int main() {
  std::printf("kalorvisto_bench_browser: unavailable in the build without windows\n");
  return 0;
}

#else

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QEventLoop>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "app/ui/web_services.h"
#include "platform/message_box.h"

using namespace kalorvisto;

namespace {

// Answers every request with the one page.
class PageServer : public QTcpServer {
 public:
  explicit PageServer(QByteArray page) : page_(std::move(page)) {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          s->readAll();
          s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(page_.size()) +
                   "\r\nConnection: close\r\n\r\n" + page_);
          s->disconnectFromHost();
        });
      }
    });
  }
  QString Site() const { return QString("http://127.0.0.1:%1/").arg(serverPort()); }

 private:
  QByteArray page_;
};

QByteArray OnePixel(int k) {
  QImage image(1, 1, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(static_cast<QRgb>(k * 2654435761u)));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "data:image/png;base64," + png.toBase64();
}

// SIZE: the font size of the kind big-font, the length of the kinds that
// have one, in pixels; 0: the kind's own.
int givenSize = 0;
int SizeOr(int own) { return givenSize > 0 ? givenSize : own; }

QByteArray Page(const char* kind, int n) {
  QByteArray body;
  const QByteArray k = kind;
  if (k == "http-pictures") {
    body = "<p>";
    for (int i = 0; i < n; ++i) body += "<img src=\"http://127.0.0.1:1/p" + QByteArray::number(i) + ".png\">";
    body += "</p>";
  } else if (k == "pixels" || k == "pixels-spaced") {
    body = "<p>";
    for (int i = 0; i < n; ++i) body += "<img src=\"" + OnePixel(i) + "\">" + (k == "pixels" ? "" : " ");
    body += "</p>";
  } else if (k == "bold") {
    body = "<p>";
    for (int i = 0; i < n; ++i) body += "<b>w</b> ";
    body += "</p>";
  } else if (k == "paragraphs") {
    for (int i = 0; i < n; ++i) body += "<p>w</p>";
  } else if (k == "breaks") {
    body = "<p>";
    for (int i = 0; i < n; ++i) body += "w<br>";
    body += "</p>";
  } else if (k == "cells") {
    body = "<table><tr>";
    for (int i = 0; i < n; ++i) body += "<td>w</td>";
    body += "</tr></table>";
  } else if (k == "rows") {
    body = "<table>";
    for (int i = 0; i < n; ++i) body += "<tr><td>w</td></tr>";
    body += "</table>";
  } else if (k == "items") {
    body = "<ul>";
    for (int i = 0; i < n; ++i) body += "<li>w</li>";
    body += "</ul>";
  } else if (k == "picture-paragraphs") {
    for (int i = 0; i < n; ++i) body += "<p><img src=\"http://127.0.0.1:1/p" + QByteArray::number(i) + ".png\"></p>";
  } else if (k == "lists") {
    for (int i = 0; i < n; i += 100) {
      body += "<ul>";
      for (int j = 0; j < 100; ++j) body += "<li>w</li>";
      body += "</ul>";
    }
  } else if (k == "links") {
    body = "<p>";
    for (int i = 0; i < n; ++i) body += "<a href=\"p" + QByteArray::number(i) + ".html\">w</a> ";
    body += "</p>";
  } else if (k == "divisions") {
    for (int i = 0; i < n; ++i) body += "<div>w</div>";
  } else if (k == "tables") {
    for (int i = 0; i < n; ++i) body += "<table><tr><td>w</td></tr></table>";
  } else if (k == "style-rules") {
    body = "<style>";
    for (int i = 0; i < n; ++i) body += ".c" + QByteArray::number(i) + " p { color: red }\n";
    body += "</style>";
    for (int i = 0; i < 1000; ++i) body += "<p>w</p>";
  } else if (k == "style-sheet") {
    body = "<style>";
    for (int i = 0; i < n; ++i) body += ".c" + QByteArray::number(i) + " p { color: red }\n";
    body += "</style><p>w</p>";
  } else if (k == "unclosed-bold") {
    for (int i = 0; i < n; ++i) body += "<b>w";
  } else if (k == "nested") {
    for (int i = 0; i < n; ++i) body += "<div>";
    body += "w";
    for (int i = 0; i < n; ++i) body += "</div>";
  } else if (k == "nested-tables") {
    for (int i = 0; i < n; ++i) body += "<table><tr><td>";
    body += "w";
    for (int i = 0; i < n; ++i) body += "</td></tr></table>";
  } else if (k == "big-font") {
    body = "<table><tr><td><table><tr><td><p style=\"font-size:" + QByteArray::number(SizeOr(2000)) + "px\">" +
           QByteArray("words ").repeated(n / 6 + 1).left(n) + "</p></td></tr></table></td></tr></table>";
  } else if (k == "margins") {
    for (int i = 0; i < n; ++i) body += "<p style=\"margin-top:" + QByteArray::number(SizeOr(9000000)) + "px\">w</p>";
  } else if (k == "paddings") {
    body = "<table>";
    for (int i = 0; i < n; ++i) body += "<tr><td style=\"padding:" + QByteArray::number(SizeOr(9000000)) + "px\">w</td></tr>";
    body += "</table>";
  } else if (k == "indents") {
    body = "<p style=\"margin-left:" + QByteArray::number(SizeOr(9000000)) + "px; text-indent:" +
           QByteArray::number(SizeOr(9000000)) + "px\">" + QByteArray("words ").repeated(n / 6 + 1).left(n) + "</p>";
  } else if (k == "line-height") {
    body = "<p style=\"line-height:" + QByteArray::number(SizeOr(9000000)) + "px\">" +
           QByteArray("words ").repeated(n / 6 + 1).left(n) + "</p>";
  } else if (k == "narrow-column") {
    body = "<table><tr><td width=" + QByteArray::number(SizeOr(1)) + ">" + QString(n, QChar(0x4E2D)).toUtf8() +
           "</td></tr></table>";
  } else if (k == "tall-pictures") {
    for (int i = 0; i < n; ++i)
      body += "<p><img src=\"http://127.0.0.1:1/p.png\" width=10 height=" + QByteArray::number(SizeOr(9000000)) + "></p>";
  } else if (k == "wide-pictures") {
    body = "<table><tr><td><table><tr><td><p>";
    for (int i = 0; i < n; ++i)
      body += "<img src=\"http://127.0.0.1:1/p.png\" height=10 width=" + QByteArray::number(SizeOr(10000)) + ">";
    body += "</p></td></tr></table></td></tr></table>";
  } else if (k == "cjk-tables") {
    body = "<table><tr><td><table><tr><td><p>" + QString(n, QChar(0x4E2D)).toUtf8() +
           "</p></td></tr></table></td></tr></table>";
  } else if (k == "word") {
    body = "<p>" + QByteArray(n, 'w') + "</p>";
  } else if (k == "text-paragraphs") {
    for (int i = 0; i < n; ++i) body += "<p>" + QByteArray("words ").repeated(128) + "</p>";
  } else if (k == "text") {
    body = "<p>";
    for (int i = 0; i < n * 128; ++i) body += "words ";
    body += "</p>";
  } else {
    return {};
  }
  return "<html><body><p>the page</p>" + body + "<p>the end</p></body></html>";
}

int Measure(const char* kind, int n) {
  const QByteArray page = Page(kind, n);
  if (page.isEmpty()) {
    std::fprintf(stderr, "unknown kind %s\n", kind);
    return 2;
  }
  PageServer server(page);
  QElapsedTimer clock;
  clock.start();
  TKalorvistoWebBrowser browser(server.Site() + "page.html");
  // Shown at once, as the program opens it: the page is laid out as it
  // comes, at the window's width.
  browser.show();
  const QString asked = browser.WebBrowser1->toPlainText();
  while (browser.WebBrowser1->toPlainText() == asked && clock.elapsed() < 3600 * 1000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  const double shown = clock.nsecsElapsed() * 1e-9;
  // Laid out to its end, as scrolling there does, and drawn there.
  QTextDocument* shownPage = browser.WebBrowser1->document();
  shownPage->documentLayout()->blockBoundingRect(shownPage->lastBlock());
  browser.WebBrowser1->verticalScrollBar()->setValue(browser.WebBrowser1->verticalScrollBar()->maximum());
  browser.grab();
  const double drawn = clock.nsecsElapsed() * 1e-9 - shown;
  std::printf("%-14s N=%-8d %9.1f kB   shown after %8.2f s, drawn in %8.2f s, %d characters, %.0f px high\n", kind, n,
              page.size() / 1024.0, shown, drawn, static_cast<int>(shownPage->characterCount()),
              shownPage->documentLayout()->documentSize().height());
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  SetRecordedAnswer(mrOK);
  const char* kind = argc > 1 ? argv[1] : "all";
  const int n = argc > 2 ? std::atoi(argv[2]) : 20000;
  if (argc > 3) givenSize = std::atoi(argv[3]);
  if (std::strcmp(kind, "all") != 0) return Measure(kind, n);
  for (const char* k : {"http-pictures", "pixels", "pixels-spaced", "bold", "paragraphs", "breaks", "cells", "rows", "items", "lists", "links", "divisions", "tables",
                        "picture-paragraphs", "style-rules", "style-sheet", "nested", "nested-tables", "word", "big-font", "cjk-tables", "margins", "paddings", "indents", "line-height", "narrow-column",
                        "tall-pictures", "wide-pictures", "unclosed-bold", "text", "text-paragraphs"})
    if (const int r = Measure(k, n); r != 0) return r;
  return 0;
}

#endif

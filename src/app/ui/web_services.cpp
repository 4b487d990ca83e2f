#include "app/ui/web_services.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "platform/message_box.h"
#include "platform/ui/http_download.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_geometry.h"
#include "shell/atomic_file.h"
#include "shell/model.h"
#include "shell/text_table.h"
#include "app/ui/child_windows.h"
#include "app/ui/page_document_fit.h"
#include "app/page_text_extent.h"
#include "app/web_page_bounds.h"

namespace kalorvisto {

QPointer<TKalorvistoWebBrowser> KalorvistoWebBrowser;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

constexpr int kLinkRefusedText = 9750;
constexpr int kPageTooLargeText = 9751;
constexpr int kPageCutText = 3700;          // "Only the first part of this page is shown: ... at most"
constexpr int kPageCutPicturesText = 3701;  // "pictures,"
constexpr int kPageCutElementsText = 3702;  // "elements,"
constexpr int kPageCutDepthText = 3703;     // "elements one inside the other,"
constexpr int kPageCutItemsText = 3704;     // "items of one list,"
constexpr int kPageCutHereText = 3705;      // "The page is cut here."
constexpr int kPageCutStyleText = 3706;     // "style rules times elements and"
constexpr int kPageCutCharactersText = 3707;  // "characters of text."
constexpr int kPageCutTablesText = 3708;      // "tables one inside the other,"
constexpr int kPageCutInTablesText = 3709;    // "Inside a table an element or a character counts twice, ..."
constexpr int kPageCutHeightText = 3710;      // "what lies within"
constexpr int kPageCutHeightEndText = 3711;   // "pixels of its top, after its fonts have been made smaller ..."

// What the top of a page cut at the bounds says.
QString PageCutNotice() {
  const PageBounds& b = kPageBounds;
  auto bound = [](long long n, int text) { return QString(" %1 ").arg(n) + T(text); };
  return T(kPageCutText) + bound(b.pictures, kPageCutPicturesText) + bound(b.elements, kPageCutElementsText) +
         bound(b.depth, kPageCutDepthText) + bound(b.tables, kPageCutTablesText) +
         bound(b.listItems, kPageCutItemsText) + bound(b.styleWork, kPageCutStyleText) +
         bound(b.characters, kPageCutCharactersText) + " " + T(kPageCutInTablesText);
}

// What the top of a page cut because its text would lie too far down says.
QString PageTooTallNotice() {
  return T(kPageCutText) + " " + T(kPageCutHeightText) +
         QString(" %1 ").arg(static_cast<long long>(kTextExtentBounds.height)) + T(kPageCutHeightEndText);
}

// Says at the top of the page shown (`notice`), and at its end, that it
// was cut.
void MarkPageCut(QTextDocument* page, const QString& notice) {
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  QTextCursor top(page);
  top.movePosition(QTextCursor::Start);
  top.insertBlock(QTextBlockFormat(), QTextCharFormat());
  top.movePosition(QTextCursor::Start);
  top.setBlockFormat(QTextBlockFormat());
  top.insertText(notice, bold);
  QTextCursor end(page);
  end.movePosition(QTextCursor::End);
  end.insertBlock(QTextBlockFormat(), QTextCharFormat());
  end.insertText(T(kPageCutHereText), bold);
}

// Shows a page of HTML in `view`. It is imported into a document of its
// own, which is laid out only once the view has it, so that its text can be
// fitted to what the layout reaches before (or cut where it would still
// reach further, which its top and end then say); its parent is the view, whose
// loadResource gives the document its pictures and style sheets.
void ShowHtmlPage(QTextBrowser* view, const QString& html, const QUrl& base, bool cut) {
  auto* page = new QTextDocument(view);
  page->setUndoRedoEnabled(false);
  page->setDefaultFont(view->font());
  page->setBaseUrl(base);
  page->setHtml(html);
  const bool tooTall = FitPageDocument(page);
  if (cut || tooTall) {
    QStringList notices;
    if (cut) notices << PageCutNotice();
    if (tooTall) notices << PageTooTallNotice();
    MarkPageCut(page, notices.join(' '));
  }
  // No page size yet: the view gives the page its own, and lays it out
  // once then, not before at no width and again whenever the view's text
  // options are set.
  page->setDefaultTextOption(view->document()->defaultTextOption());
  page->setPageSize(QSizeF(0, 0));
  // The view deletes a document of its own that it no longer shows, but
  // keeps one of another parent: the page before goes here.
  QTextDocument* before = view->document();
  const bool pageBefore = before->parent() == view;
  view->setDocument(page);
  if (pageBefore) delete before;
}

// The raster formats a page's picture may have: their header gives the
// size before anything is decoded, and they name no other file. An SVG is a
// drawing that may name other files to draw (pictures, style sheets,
// entities), which its reader opens wherever they are, and its size is known
// only once it is drawn: it is not shown.
bool ShownPictureFormat(const QByteArray& format) {
  static const QList<QByteArray> formats = {"png", "jpeg", "jpg", "gif", "bmp"};
  return formats.contains(format.toLower());
}

// The bytes a data: address holds ("data:[type][;base64],payload").
std::optional<QByteArray> DataPayload(const QUrl& address) {
  const QByteArray whole = QByteArray::fromPercentEncoding(address.toEncoded(QUrl::RemoveScheme));
  const qsizetype comma = whole.indexOf(',');
  if (comma < 0) return std::nullopt;
  const QByteArray payload = whole.mid(comma + 1);
  if (whole.left(comma).trimmed().toLower().endsWith(";base64")) return QByteArray::fromBase64(payload);
  return payload;
}

// What a picture of a format takes decoded, per pixel: no less than the
// 32 bits it is drawn with.
qint64 DecodedBytesPerPixel(QImage::Format format) {
  const int bits = format == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(format).bitsPerPixel();
  return std::max<qint64>(4, (bits + 7) / 8);
}

QPixmap StandIn() {
  QPixmap none(1, 1);
  none.fill(Qt::transparent);
  return none;
}

// The view of the pages. A page's pictures and style sheets are taken only
// from the page itself (data: addresses, as large as the page may be): a
// page from anywhere may name a local file, and reading that as the text
// document would, without a look at what it is, fills the memory on
// /dev/zero or waits for ever on a pipe. Nothing is fetched for them over
// the network either. Any other name gets an empty stand-in: for nothing at
// all the document, and the drawing of a picture, would read the file
// themselves. The view decodes a page's pictures itself, each once, and
// only while they fit together in what a page's pictures may take.
class PageView : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  // A new page: its pictures start from the whole allowance.
  void NewPage() {
    pictures_.clear();
    spent_ = 0;
  }
  QVariant loadResource(int type, const QUrl& name) override {
    const QUrl resolved = document()->baseUrl().resolved(name);
    const bool own = resolved.scheme().compare("data", Qt::CaseInsensitive) == 0;
    if (type == QTextDocument::ImageResource) return own ? PagePicture(resolved) : StandIn();
    if (own) return {};  // a style sheet: the document decodes it
    if (type == QTextDocument::StyleSheetResource) return QString(" ");
    return QByteArray(" ");
  }

 private:
  // The picture a data: address holds, or the stand-in: for a format not
  // shown, or when its size as its header gives it would take the page's
  // pictures past their allowance.
  QPixmap PagePicture(const QUrl& address) {
    const auto known = pictures_.constFind(address);
    if (known != pictures_.constEnd()) return *known;
    QPixmap picture = StandIn();
    if (const std::optional<QByteArray> bytes = DataPayload(address)) {
      QBuffer buffer;
      buffer.setData(*bytes);
      buffer.open(QIODevice::ReadOnly);
      QImageReader reader(&buffer);
      reader.setDecideFormatFromContent(true);
      const QSize size = ShownPictureFormat(reader.format()) ? reader.size() : QSize();
      const qint64 need =
          size.isValid() && !size.isEmpty() ? qint64(size.width()) * size.height() * DecodedBytesPerPixel(reader.imageFormat()) : 0;
      QImage decoded;
      if (need > 0 && need <= kMaxPagePictureBytes - spent_ && reader.read(&decoded)) {
        spent_ += need;
        picture = QPixmap::fromImage(std::move(decoded));
      }
    }
    pictures_.insert(address, picture);
    return picture;
  }

  QHash<QUrl, QPixmap> pictures_;
  qint64 spent_ = 0;
};

void HandleVersionAnswer(bool started, const VersionCheckHooks& hooks, const DownloadAnswer& answer) {
  VersionVerdict verdict =
      JudgeVersionAnswer(answer.transferred, answer.httpStatus, answer.body.toStdString(), ProgramVersion);
  // An answer stopped at the size limit is no version file; it fails as an
  // unreadable one does, and nothing of it is kept.
  if (answer.tooLarge) verdict = {VersionOutcome::Unreadable, 0};
  if (verdict.outcome != VersionOutcome::NoConnection && !answer.tooLarge) {
    // The version file stays in the suite folder until the next check. It
    // is replaced whole: a failed or killed write leaves the old one.
    ReplaceFileContents(LocalVersionFile(), std::string_view(answer.body.constData(), answer.body.size()));
  }
  switch (verdict.outcome) {
    case VersionOutcome::NoConnection:
      if (started) ShowMessageBox(Txt(69), MsgKind::Information, MbOK);
      break;
    case VersionOutcome::Unreadable:
      if (started) {
        ShowMessageBox(Txt(68), MsgKind::Error, MbOK);
        if (hooks.openHomePage) hooks.openHomePage();
      }
      break;
    case VersionOutcome::Latest:
      if (started) ShowMessageBox(Txt(63), MsgKind::Information, MbOK);
      break;
    case VersionOutcome::Newer:
      if (ShowMessageBox(NewerVersionQuestion(verdict.published, ProgramVersion), MsgKind::Information,
                         MbYes | MbNo) == mrYes) {
        if (ShowMessageBox(Txt(67), MsgKind::Information, MbOK) == mrOK) {
          ClosingForUpdate() = true;
          const bool closing = hooks.exitProgram && hooks.exitProgram();
          // Declining the Exit question keeps the program running as before:
          // the status indicator must follow the number format again.
          if (!closing) ClosingForUpdate() = false;
        } else {
          ClosingForUpdate() = false;
        }
        if (hooks.openHomePage) hooks.openHomePage();
      }
      break;
  }
  if (hooks.finished) hooks.finished(verdict.outcome);
}

}  // namespace

void Controlevoornieuwereversie1Click(QObject* context, bool started, VersionCheckHooks hooks, int timeLimitMs) {
  const QString suite = QFileInfo(Q(LocalVersionFile())).absolutePath();
  if (!QDir().mkpath(suite)) {
    if (hooks.finished) hooks.finished(VersionOutcome::NoConnection);
    return;
  }
  DownloadInBackground(context, Q(VersionFileUrl()), timeLimitMs, static_cast<qint64>(kMaxVersionFileBytes),
                       [started, hooks](const DownloadAnswer& answer) { HandleVersionAnswer(started, hooks, answer); });
}

void Homepage1Click(QMdiArea* area, bool internal) {
  const QString url = Q(HomePageUrl(IsDutch));
  if (internal && area) {
    if (AboutBoxExists()) CloseAboutBox();
    OpenWebBrowser(area, url);
    return;
  }
  if (!QDesktopServices::openUrl(QUrl(url))) QMessageBox::critical(nullptr, T(724), T(725));
}

void Email1Click() {
  if (!QDesktopServices::openUrl(QUrl(Q(FeedbackMailLink(ProgramVersion)))))
    QMessageBox::critical(nullptr, T(724), T(725));
}

// ---------------------------------------------------------------------------
// built-in browser

TKalorvistoWebBrowser::TKalorvistoWebBrowser(const QString& url, QWidget* parent) : QWidget(parent) {
  setObjectName("KalorvistoWebBrowser");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Built in WebBrowser");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setFixedHeight(40);
  auto tool = [this](QStyle::StandardPixmap icon, const QString& hint) {
    auto* b = new QToolButton(Panel1);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setAutoRaise(true);
    return b;
  };
  SpeedButton1 = tool(QStyle::SP_ArrowBack, "Backwards");
  SpeedButton2 = tool(QStyle::SP_ArrowForward, "Forwards");
  SpeedButton3 = tool(QStyle::SP_BrowserReload, "Refresh");
  SpeedButton1->move(8, 6);
  SpeedButton2->move(40, 6);
  SpeedButton3->move(72, 6);
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), T(329), Panel1);
  BitBtn1->adjustSize();
  layout->addWidget(Panel1);
  WebBrowser1 = new PageView(this);
  WebBrowser1->setOpenLinks(false);
  // A page's text is fitted to what the layout reaches at this width and
  // wider (kTextExtentBounds). The text is laid out at the width of the
  // viewport, also before the window is first shown, when the viewport is
  // still as narrow as a new widget.
  WebBrowser1->viewport()->setMinimumWidth(kPageViewMinimumWidth);
  WebBrowser1->setMinimumWidth(kPageViewMinimumWidth + 40);
  layout->addWidget(WebBrowser1, 1);
  network_ = new QNetworkAccessManager(this);
  connect(SpeedButton1, &QToolButton::clicked, this, &TKalorvistoWebBrowser::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TKalorvistoWebBrowser::SpeedButton2Click);
  connect(SpeedButton3, &QToolButton::clicked, this, &TKalorvistoWebBrowser::SpeedButton3Click);
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    if (parentWidget() && qobject_cast<QMdiSubWindow*>(parentWidget()))
      parentWidget()->close();
    else
      close();
  });
  connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &TKalorvistoWebBrowser::FollowLink);
  resize(900, 650);
  Navigate(url);
}

TKalorvistoWebBrowser::~TKalorvistoWebBrowser() = default;

void TKalorvistoWebBrowser::FollowLink(const QUrl& link) {
  const QUrl target = QUrl(CurrentUrl()).resolved(link);
  const QString scheme = target.scheme().toLower();
  // Web pages are shown here, mail links go to the user's mail program.
  // Nothing else is handed to the desktop: a page must not make it open a
  // local file, a network share or a program registered for some scheme.
  if (scheme == "http" || scheme == "https")
    Navigate(target.toString());
  else if (scheme == "mailto")
    QDesktopServices::openUrl(target);
  else
    ShowMessageBox(Txt(kLinkRefusedText) + "\n" + target.toDisplayString().toStdString(), MsgKind::Warning, MbOK);
}

void TKalorvistoWebBrowser::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::LanguageChange) return;
  BitBtn1->setText(T(329));
  BitBtn1->adjustSize();
  BitBtn1->move(Panel1->width() - BitBtn1->width() - 20, (Panel1->height() - BitBtn1->height()) / 2);
}

void TKalorvistoWebBrowser::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  BitBtn1->move(Panel1->width() - BitBtn1->width() - 20, (Panel1->height() - BitBtn1->height()) / 2);
}

void TKalorvistoWebBrowser::Navigate(const QString& url, bool addToHistory) {
  if (addToHistory) {
    while (history_.size() > position_ + 1) history_.removeLast();
    history_ << url;
    position_ = static_cast<int>(history_.size()) - 1;
  }
  SpeedButton1->setEnabled(position_ > 0);
  SpeedButton2->setEnabled(position_ + 1 < history_.size());
  const int request = ++request_;
  QNetworkRequest r{QUrl(url)};
  r.setTransferTimeout(kVersionCheckTimeLimitMs);
  QNetworkReply* reply = network_->get(r);
  LimitDownloadSize(reply, kMaxWebPageBytes);
  static_cast<PageView*>(WebBrowser1)->NewPage();
  WebBrowser1->setHtml("<p>" + url.toHtmlEscaped() + " ...</p>");
  connect(reply, &QNetworkReply::finished, this, [this, reply, request, url] {
    reply->deleteLater();
    if (request != request_) return;  // a later page was asked meanwhile
    WebBrowser1->document()->setBaseUrl(QUrl(url));
    if (DownloadWasTooLarge(reply)) {
      WebBrowser1->setHtml("<h3>" + T(kPageTooLargeText).toHtmlEscaped() + QString(" (%1 MB)").arg(kMaxWebPageBytes >> 20) +
                           "</h3><p>" + url.toHtmlEscaped() + "</p>");
      return;
    }
    if (reply->error() != QNetworkReply::NoError) {
      WebBrowser1->setHtml("<h3>" + T(725).toHtmlEscaped() + "</h3><p>" + url.toHtmlEscaped() + "</p><p>" +
                           reply->errorString().toHtmlEscaped() + "</p>");
      return;
    }
    const QByteArray body = reply->readAll();
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // Only as much of a page as shows within moments, its words too long
    // broken, its fonts and paragraphs fitted to what the layout reaches;
    // the top of the page and its end say that it was cut.
    const std::string_view bytes(body.constData(), static_cast<std::size_t>(body.size()));
    const bool plain = type.startsWith("text/plain");
    const PageCut cut = plain ? CutTextAtBound(bytes) : CutPageAtBounds(bytes);
    const QString shown = QString::fromStdString(ShownPart(bytes, cut));
    if (plain) {
      WebBrowser1->setPlainText(shown);
      if (cut.cut) MarkPageCut(WebBrowser1->document(), PageCutNotice());
    } else {
      ShowHtmlPage(WebBrowser1, shown, QUrl(url), cut.cut);
    }
  });
}

void TKalorvistoWebBrowser::SpeedButton1Click() {
  if (position_ <= 0) return;
  --position_;
  Navigate(history_[position_], false);
}

void TKalorvistoWebBrowser::SpeedButton2Click() {
  if (position_ + 1 >= history_.size()) return;
  ++position_;
  Navigate(history_[position_], false);
}

void TKalorvistoWebBrowser::SpeedButton3Click() {
  if (position_ >= 0) Navigate(history_[position_], false);
}

void OpenWebBrowser(QMdiArea* area, const QString& url) {
  if (KalorvistoWebBrowser) {
    if (QWidget* sub = KalorvistoWebBrowser->parentWidget()) sub->close();
  }
  auto* browser = new TKalorvistoWebBrowser(url);
  KalorvistoWebBrowser = browser;
  QMdiSubWindow* sub = AddWorkspaceChild(area, browser, {});
  sub->resize(900, 650);
  KeepWindowGeometry(sub, "KalorvistoWebBrowser");
  sub->show();
}

}  // namespace kalorvisto

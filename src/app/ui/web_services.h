#pragma once
// The maker's web site from the program: the version check (at start-up in
// the background and silent unless a newer version exists, or from the
// Help menu), the home page in the built-in or the user's browser, the
// feedback e-mail, and the built-in browser window.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "shell/version_check.h"

class QMdiArea;
class QNetworkAccessManager;
class QPushButton;
class QTextBrowser;
class QToolButton;
class QUrl;

namespace kalorvisto {

struct VersionCheckHooks {
  // Runs the Exit command (with its own question); true when the program
  // closes.
  std::function<bool()> exitProgram;
  // Opens the home page as the main window's command does.
  std::function<void()> openHomePage;
  // Told the outcome when the check has ended (tests, the main window).
  std::function<void(VersionOutcome)> finished;
};

constexpr int kVersionCheckTimeLimitMs = 10000;
// The largest page the built-in browser fetches; a larger one is stopped
// with a message in the window instead of filling the memory.
constexpr qint64 kMaxWebPageBytes = qint64(16) << 20;
// What the pictures of one page may take together once decoded: a page of
// pictures that each stay small as a file can still ask gigabytes of memory
// and minutes of decoding.
constexpr qint64 kMaxPagePictureBytes = qint64(128) << 20;

// Starts the version check. started False: the start-up check, which speaks
// only of a newer version. The answer is handled on the user-interface
// thread when it comes; context bounds its life.
void Controlevoornieuwereversie1Click(QObject* context, bool started, VersionCheckHooks hooks,
                                      int timeLimitMs = kVersionCheckTimeLimitMs);

// The home page in the built-in browser (internal) or the user's browser.
void Homepage1Click(QMdiArea* area, bool internal);
// The feedback e-mail in the user's mail program.
void Email1Click();

// The built-in browser: back, forward, refresh and close above a text
// browser that fetches its pages itself. Its links to web pages open in it,
// mail links in the user's mail program; any other kind of link (files,
// shares, schemes other programs registered) is refused with a message.
// A page's pictures and style sheets are taken only from the page itself
// (data: addresses): never from a local file, nor over the network. Of the
// pictures only raster ones are shown (no SVG), and only as many as fit
// together in kMaxPagePictureBytes. A page is shown up to the element that
// would pass what a page may hold (kPageBounds, app/web_page_bounds.h),
// with a word at its top and where it was cut; a word too long to lay out
// within moments gets invisible break opportunities, and the fonts and
// paragraphs of a page are fitted to what the text layout reaches
// (app/ui/page_document_fit.h).
class TKalorvistoWebBrowser : public QWidget {
  Q_OBJECT
 public:
  explicit TKalorvistoWebBrowser(const QString& url, QWidget* parent = nullptr);
  ~TKalorvistoWebBrowser() override;

  void Navigate(const QString& url, bool addToHistory = true);
  void SpeedButton1Click();  // back
  void SpeedButton2Click();  // forward
  void SpeedButton3Click();  // refresh
  // A click on a link of the page.
  void FollowLink(const QUrl& link);
  QString CurrentUrl() const { return history_.value(position_); }
  QTextBrowser* WebBrowser1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // A language switch puts the close button in the new language.
  void changeEvent(QEvent* event) override;

 private:
  QWidget* Panel1 = nullptr;
  QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QNetworkAccessManager* network_ = nullptr;
  QStringList history_;
  int position_ = -1;
  int request_ = 0;
};
extern QPointer<TKalorvistoWebBrowser> KalorvistoWebBrowser;
// Closes an open browser window and opens a new one on the page.
void OpenWebBrowser(QMdiArea* area, const QString& url);

}  // namespace kalorvisto

#include "platform/ui/http_download.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace kalorvisto {
namespace {
constexpr const char* kTooLargeProperty = "kalorvistoTooLarge";
}  // namespace

void LimitDownloadSize(QNetworkReply* reply, qint64 maxBytes) {
  auto stop = [reply] {
    if (reply->property(kTooLargeProperty).toBool()) return;
    reply->setProperty(kTooLargeProperty, true);
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, stop] {
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > maxBytes) stop();
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [maxBytes, stop](qint64 received, qint64 total) {
    if (received > maxBytes || total > maxBytes) stop();
  });
}

bool DownloadWasTooLarge(const QNetworkReply* reply) { return reply->property(kTooLargeProperty).toBool(); }

void DownloadInBackground(QObject* context, const QString& url, int timeoutMs, qint64 maxBytes,
                          std::function<void(const DownloadAnswer&)> done) {
  // Only web addresses are fetched. Qt opens a file: address at once, in
  // the calling thread: a pipe, or a folder on a stalled network mount,
  // would hold the window thread there for ever (at start-up before any
  // window shows). Any other address is answered as a failed transfer, in
  // the same way as a real answer: later, on this thread.
  const QUrl address(url);
  if (address.scheme().compare("http", Qt::CaseInsensitive) != 0 &&
      address.scheme().compare("https", Qt::CaseInsensitive) != 0) {
    QTimer::singleShot(0, context, [done = std::move(done)] {
      if (done) done(DownloadAnswer{});
    });
    return;
  }
  auto* manager = new QNetworkAccessManager(context);
  QNetworkRequest request{address};
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setTransferTimeout(timeoutMs);
  const QString agent = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  request.setHeader(QNetworkRequest::UserAgentHeader, agent.isEmpty() ? QStringLiteral("Kalorvisto") : agent);
  QNetworkReply* reply = manager->get(request);
  LimitDownloadSize(reply, maxBytes);
  QObject::connect(reply, &QNetworkReply::finished, manager, [manager, reply, done = std::move(done)] {
    DownloadAnswer answer;
    answer.tooLarge = DownloadWasTooLarge(reply);
    answer.transferred = reply->error() == QNetworkReply::NoError && !answer.tooLarge;
    answer.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (answer.transferred) answer.body = reply->readAll();
    reply->deleteLater();
    manager->deleteLater();
    if (done) done(answer);
  });
}

}  // namespace kalorvisto

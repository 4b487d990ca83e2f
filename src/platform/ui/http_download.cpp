#include "platform/ui/http_download.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace kalorvisto {

void DownloadInBackground(QObject* context, const QString& url, int timeoutMs,
                          std::function<void(const DownloadAnswer&)> done) {
  auto* manager = new QNetworkAccessManager(context);
  QNetworkRequest request{QUrl(url)};
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setTransferTimeout(timeoutMs);
  const QString agent = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  request.setHeader(QNetworkRequest::UserAgentHeader, agent.isEmpty() ? QStringLiteral("Kalorvisto") : agent);
  QNetworkReply* reply = manager->get(request);
  QObject::connect(reply, &QNetworkReply::finished, manager, [manager, reply, done = std::move(done)] {
    DownloadAnswer answer;
    answer.transferred = reply->error() == QNetworkReply::NoError;
    answer.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (answer.transferred) answer.body = reply->readAll();
    reply->deleteLater();
    manager->deleteLater();
    if (done) done(answer);
  });
}

}  // namespace kalorvisto

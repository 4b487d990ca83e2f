#pragma once
// One small file fetched over HTTP in the background, with a time limit and
// a size limit: the program's stand-in for the platform's internet client.
// The answer arrives on the user-interface thread.
#include <QByteArray>
#include <QString>
#include <functional>

class QNetworkReply;
class QObject;

namespace kalorvisto {

struct DownloadAnswer {
  bool transferred = false;  // the transfer ended without error or time-out
  int httpStatus = 0;        // the server's status code (0: none)
  bool tooLarge = false;     // stopped: the answer grew past the size limit
  QByteArray body;
};

// Stops (aborts) a download once its answer is larger than maxBytes: as soon
// as the server announces such a size, or the bytes received pass it, so an
// endless or oversized answer never grows in memory. DownloadWasTooLarge
// then tells this stop from other failures.
void LimitDownloadSize(QNetworkReply* reply, qint64 maxBytes);
bool DownloadWasTooLarge(const QNetworkReply* reply);

// Starts the download of url; done runs once with the answer, unless
// context is destroyed first. The cache is bypassed. An answer larger than
// maxBytes is stopped and comes back without its body, tooLarge set. Only
// http and https addresses are fetched: any other comes back untransferred.
void DownloadInBackground(QObject* context, const QString& url, int timeoutMs, qint64 maxBytes,
                          std::function<void(const DownloadAnswer&)> done);

}  // namespace kalorvisto

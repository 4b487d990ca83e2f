#pragma once
// One small file fetched over HTTP in the background, with a time limit:
// the program's stand-in for the platform's internet client. The answer
// arrives on the user-interface thread.
#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

namespace kalorvisto {

struct DownloadAnswer {
  bool transferred = false;  // the transfer ended without error or time-out
  int httpStatus = 0;        // the server's status code (0: none)
  QByteArray body;
};

// Starts the download of url; done runs once with the answer, unless
// context is destroyed first. The cache is bypassed.
void DownloadInBackground(QObject* context, const QString& url, int timeoutMs,
                          std::function<void(const DownloadAnswer&)> done);

}  // namespace kalorvisto

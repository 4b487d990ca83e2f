#include "report/ui/print_messages.h"

#include <QMessageBox>

namespace kalorvisto {
namespace {
std::function<void(const QString&)>& Recorder() {
  static std::function<void(const QString&)> recorder;
  return recorder;
}
}  // namespace

void ShowPrintError(const QString& text, QWidget* parent) {
  if (Recorder()) {
    Recorder()(text);
    return;
  }
  QMessageBox::critical(parent, QString(), text, QMessageBox::Ok);
}

void SetPrintErrorRecorder(std::function<void(const QString&)> recorder) { Recorder() = std::move(recorder); }

}  // namespace kalorvisto

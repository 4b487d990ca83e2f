#include "report/ui/print_messages.h"

#include <QApplication>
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
  // Owned by the top-level window, never by a child of the workspace, and
  // modal for the whole program, so that it opens in front of the main
  // window and takes the keys.
  QWidget* owner = parent != nullptr ? parent->window() : QApplication::activeWindow();
  QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok, owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void SetPrintErrorRecorder(std::function<void(const QString&)> recorder) { Recorder() = std::move(recorder); }

}  // namespace kalorvisto

#pragma once
// The fixed English messages of the printer and the print preview go to the
// platform's standard error dialog. Tests install a recorder instead.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kalorvisto {

// Shows `text` in a standard error dialog with an OK button.
void ShowPrintError(const QString& text, QWidget* parent = nullptr);

// While set, messages go to the recorder and no dialog opens.
void SetPrintErrorRecorder(std::function<void(const QString&)> recorder);

}  // namespace kalorvisto

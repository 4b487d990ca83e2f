#include "report/ui/page_setup_fields.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "input/field_value.h"
#include "shell/number_text.h"

namespace kalorvisto {
namespace {

// The text the box writes for its value.
QString Written(const QDoubleSpinBox* spin) { return spin->prefix() + spin->textFromValue(spin->value()) + spin->suffix(); }

// Reads one margin field when its typing ends (the focus leaves it, or Enter).
class MarginFieldReader : public QObject {
 public:
  MarginFieldReader(QDoubleSpinBox* spin, QLineEdit* line) : QObject(spin), spin_(spin), line_(line) {
    shown_ = line_->text();
    // Arrows and the wheel write the field themselves.
    connect(spin_, &QDoubleSpinBox::valueChanged, this, [this] { shown_ = line_->text(); });
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != spin_) return false;
    if (e->type() == QEvent::FocusIn) {
      shown_ = line_->text();
    } else if (e->type() == QEvent::FocusOut) {
      Take();
    } else if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      // Refused, Enter does not close the box either.
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Take()) return true;
    }
    return false;
  }

 private:
  // False when the text typed holds no number: the field shows the margin
  // it held again, before the message takes the focus.
  bool Take() {
    const QString text = line_->text();
    if (text == shown_) return true;  // the box's own text
    // The box's select-all leaves its unit standing: "2.400 mm" holds the
    // number "2.400", refused (or taken) as that.
    QString number = text.trimmed();
    const QString prefix = spin_->prefix().trimmed(), suffix = spin_->suffix().trimmed();
    if (!prefix.isEmpty() && number.startsWith(prefix)) number.remove(0, prefix.size());
    if (!suffix.isEmpty() && number.endsWith(suffix)) number.chop(suffix.size());
    number = number.trimmed();
    if (const std::optional<double> x = FieldValue(number.toStdString())) {
      spin_->setValue(*x);
      line_->setText(Written(spin_));
      shown_ = line_->text();
      return true;
    }
    line_->setText(shown_);
    RefuseNoNumber(number.toStdString());
    return false;
  }

  QDoubleSpinBox* spin_;
  QLineEdit* line_;
  QString shown_;
};

// Numbers written with the separator chosen, no thousands grouped.
QLocale ChosenSeparatorLocale() {
  QLocale locale = DecimalSeparator() == ',' ? QLocale(QLocale::Dutch, QLocale::Netherlands) : QLocale::c();
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

}  // namespace

void ReadMarginsAsTheForms(QDialog* dialog) {
  if (!dialog) return;
  for (QDoubleSpinBox* spin : dialog->findChildren<QDoubleSpinBox*>()) {
    auto* line = spin->findChild<QLineEdit*>();
    if (!line) continue;
    const double value = spin->value();
    spin->setLocale(ChosenSeparatorLocale());
    spin->setValue(value);
    spin->setKeyboardTracking(false);
    // Any text may be typed; it is judged when the typing ends, as in every
    // number field, not dropped key by key.
    line->setValidator(nullptr);
    line->setText(Written(spin));
    spin->installEventFilter(new MarginFieldReader(spin, line));
  }
}

}  // namespace kalorvisto

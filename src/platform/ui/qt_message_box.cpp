/*
 * Builds, shows and evaluates the program's modal message box. ShowQtMessageBox takes a box from
 * CreateMessageBox, runs it with exec and lets ModalResultOf turn the clicked button into a result
 * number. The table kButtons serves both ways: its flags decide which buttons are added, and its
 * results are looked up again from the standard button that was pressed. InstallQtMessageBox hands
 * ShowQtMessageBox over as the presenter.
 */
#include "platform/ui/qt_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPushButton>

#include "shell/scaling.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr double kOpacity = 225.0 / 255.0;

// The platform's button order; captions are handed out in this order.
struct ButtonInfo {
  MsgButton flag;
  QMessageBox::StandardButton standard;
  int result;
};
// The order matters twice: it decides which caption id a button receives, and in CreateMessageBox
// a later row can take over as the escape button.
constexpr ButtonInfo kButtons[] = {{MbYes, QMessageBox::Yes, mrYes},
                                   {MbNo, QMessageBox::No, mrNo},
                                   {MbOK, QMessageBox::Ok, mrOK},
                                   {MbCancel, QMessageBox::Cancel, mrCancel}};

QMessageBox::Icon IconOf(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Confirmation: return QMessageBox::Question;
    case MsgKind::Custom: break;
  }
  return QMessageBox::NoIcon;
}

QString Rgb(const QColor& c) { return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

// Text colour, weight and background by kind.
QString StyleOf(MsgKind kind) {
  QColor text(0, 0, 0);
  // Read from the palette at each call, so Confirmation and Custom boxes follow the application's
  // current button colour.
  QColor back = QApplication::palette().color(QPalette::Button);
  bool bold = false;
  switch (kind) {
    case MsgKind::Warning: text = QColor(84, 127, 133); back = QColor(225, 247, 246); bold = true; break;
    case MsgKind::Error: text = QColor(255, 0, 0); back = QColor(250, 234, 222); bold = true; break;
    case MsgKind::Information:
      text = QColor(128, 0, 0);
      back = QApplication::palette().color(QPalette::ToolTipBase);
      break;
    case MsgKind::Confirmation:
    case MsgKind::Custom: break;
  }
  return QStringLiteral("QMessageBox { background-color: %1; } QMessageBox QLabel { color: %2; font-weight: %3; }")
      .arg(Rgb(back), Rgb(text), bold ? QStringLiteral("bold") : QStringLiteral("normal"));
}

// Whether a window that stays on top is shown (the progress window of a
// run, a plot dialog): it would cover a box of the ordinary layer, OK and
// all, while the box holds the program.
bool WindowOnTopShown() {
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    // The type is compared as well as the flag, so that tool tips, popups and splash screens,
    // which can also carry the on-top hint, do not count.
    const Qt::WindowType type = w->windowType();
    if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint) &&
        (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
      return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<QMessageBox> CreateMessageBox(const std::string& msg, MsgKind kind, unsigned buttons,
                                              QWidget* parent) {
  const MessageBoxTexts texts = ChooseMessageBoxTexts(kind, buttons);
  auto box = std::make_unique<QMessageBox>(parent);
  box->setIcon(IconOf(kind));
  box->setText(QString::fromStdString(msg));
  // Plain text keeps a message that contains markup characters, such as a "<" in a file name, from
  // being rendered as HTML.
  box->setTextFormat(Qt::PlainText);
  // Counts only the buttons really added. With Yes and Cancel requested, Yes takes captionIds[0]
  // and Cancel takes captionIds[1]; once the ids run out, a button keeps Qt's own caption.
  std::size_t caption = 0;
  QAbstractButton* escape = nullptr;
  for (const ButtonInfo& b : kButtons) {
    if (!(buttons & b.flag)) continue;
    QPushButton* button = box->addButton(b.standard);
    if (caption < texts.captionIds.size()) button->setText(QString::fromStdString(Txt(texts.captionIds[caption++])));
    // Cancel wins over No, and No over OK. For Yes, No and Cancel, No is chosen first and then
    // replaced by Cancel; for No and OK, OK finds escape already set and leaves it. With Yes alone
    // nothing is set here and Qt applies its own rule.
    if (b.flag == MbCancel || b.flag == MbNo || (escape == nullptr && b.flag == MbOK)) escape = button;
  }
  if (escape != nullptr) box->setEscapeButton(escape);
  box->setStyleSheet(StyleOf(kind));
  box->setWindowOpacity(kOpacity);
  QFont font(QStringLiteral("Times New Roman"));
  font.setPointSize(MessageBoxFontSize(GetScreenScaleFactor()));
  box->setFont(font);
  box->setWindowTitle(texts.titleId != 0 ? QString::fromStdString(Txt(texts.titleId)) : QString());
  return box;
}

int ModalResultOf(const QMessageBox& box, const QAbstractButton* pressed) {
  if (pressed == nullptr) return mrCancel;
  // The cast is needed only because standardButton takes a non-const pointer; the button is merely
  // looked up.
  const QMessageBox::StandardButton standard = box.standardButton(const_cast<QAbstractButton*>(pressed));
  for (const ButtonInfo& b : kButtons) {
    if (b.standard == standard) return b.result;
  }
  return mrCancel;
}

int ShowQtMessageBox(const std::string& msg, MsgKind kind, unsigned buttons) {
  auto box = CreateMessageBox(msg, kind, buttons, QApplication::activeWindow());
  // Over a window that stays on top the box stays on top as well, in front.
  if (WindowOnTopShown()) box->setWindowFlag(Qt::WindowStaysOnTopHint);
  // The on-top flag has to be set before this, because changing window flags hides a widget that
  // is already shown.
  box->exec();
  // The clicked button belongs to the box, so it is evaluated while the box still exists.
  return ModalResultOf(*box, box->clickedButton());
}

void InstallQtMessageBox() { SetMessageBoxPresenter(ShowQtMessageBox); }

}  // namespace kalorvisto

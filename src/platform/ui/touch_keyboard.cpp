/*
 * Draws a grid of push buttons and turns each click into a key press and release for the widget
 * that has the focus. The constructor makes the buttons from kRows and connects each one to Press
 * with its label. Because neither the keyboard nor its buttons accept the focus, the field being
 * filled in remains the focus widget while keys are clicked. Shift is remembered in shift_ between
 * two presses.
 */
#include "platform/ui/touch_keyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace kalorvisto {
namespace {
// Labels are separated by single spaces, and a label longer than one character takes two columns.
// Each row adds up to 13 columns, the first as 11 single keys plus 2 for Bksp; a changed row
// should keep that sum to stay aligned.
const char* const kRows[] = {"1 2 3 4 5 6 7 8 9 0 - Bksp", "q w e r t y u i o p + Tab", "a s d f g h j k l , . Enter",
                             "Shift z x c v b n m e E Space"};
}  // namespace

TouchKeyboard::TouchKeyboard(QWidget* parent) : QWidget(parent) {
  setObjectName("TouchKeyboard1");
  // A key never takes the focus from the field it types into.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_StyledBackground, false);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setSpacing(3);
  int row = 0;
  for (const char* line : kRows) {
    int column = 0;
    for (const QString& key : QString(line).split(' ')) {
      auto* b = new QPushButton(key, this);
      b->setFocusPolicy(Qt::NoFocus);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      const int span = key.size() > 1 ? 2 : 1;
      grid->addWidget(b, row, column, 1, span);
      column += span;
      // The label is captured by value, because the list that key refers to is gone when the
      // button is clicked.
      connect(b, &QPushButton::clicked, this, [this, key] { Press(key); });
    }
    ++row;
  }
  hide();
}

void TouchKeyboard::Press(const QString& key) {
  if (key == "Shift") {
    shift_ = !shift_;
    return;
  }
  QWidget* target = QApplication::focusWidget();
  if (!target) return;
  int code = 0;
  QString text;
  if (key == "Bksp") {
    code = Qt::Key_Backspace;
  } else if (key == "Enter") {
    code = Qt::Key_Return;
    text = "\r";
  } else if (key == "Tab") {
    code = Qt::Key_Tab;
    text = "\t";
  } else if (key == "Space") {
    code = Qt::Key_Space;
    text = " ";
  } else {
    text = shift_ ? key.toUpper() : key;
    // Qt's codes for letters are those of the capitals, so "q" and "Q" both send Key_Q and only
    // the text carries the case.
    code = text.at(0).toUpper().unicode();
    // Shift holds for one character. The named keys above leave it set, so Shift, Space, q types a
    // space and then "Q".
    shift_ = false;
  }
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

void TouchKeyboard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(128, 128, 128));
  g.setColorAt(1, QColor(192, 192, 192));
  p.fillRect(rect(), g);
}

}  // namespace kalorvisto

#pragma once
// Typing a count into a count field as a user does: the old text selected
// and replaced key by key, then Enter.
#include <QSpinBox>
#include <QString>
#include <QTest>

namespace kalorvisto::test {

inline void TypeCount(QSpinBox* spin, const QString& text) {
  spin->setFocus();
  spin->selectAll();
  QTest::keyClick(spin, Qt::Key_Delete);
  QTest::keyClicks(spin, text);
  QTest::keyClick(spin, Qt::Key_Return);
}

// The count typed without Enter, then a button pressed and released in one
// pass of events, as a quick click or a touch does: the press ends the
// typing, the release clicks, before anything queued meanwhile has run.
inline void TypeCountThenPress(QSpinBox* spin, const QString& text, QWidget* button) {
  spin->setFocus();
  spin->selectAll();
  QTest::keyClick(spin, Qt::Key_Delete);
  QTest::keyClicks(spin, text);
  QTest::mousePress(button, Qt::LeftButton);
  QTest::mouseRelease(button, Qt::LeftButton);
}

}  // namespace kalorvisto::test

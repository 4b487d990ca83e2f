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

}  // namespace kalorvisto::test

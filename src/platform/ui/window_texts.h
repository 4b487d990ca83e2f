#pragma once
// The texts of a window that follow a language switch: each is set once
// while the window is built and set again, in the same order, on every
// switch, so that an open window never keeps the language it was opened in.
#include <functional>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace kalorvisto {

class WindowTexts {
 public:
  // Runs `say` now and on every later SayAgain.
  void Say(std::function<void()> say) {
    say();
    texts_.push_back(std::move(say));
  }
  // The caption of a label, button or frame, and the control's hint.
  QWidget* Text(QWidget* w, std::function<QString()> text, std::function<QString()> hint = nullptr) {
    Say([w, text = std::move(text), hint = std::move(hint)] {
      if (text) {
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text());
        else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text());
      }
      if (hint) w->setToolTip(hint());
    });
    return w;
  }
  QLabel* Label(std::function<QString()> text) {
    auto* l = new QLabel;
    Text(l, std::move(text));
    return l;
  }
  void SayAgain() const {
    for (const auto& say : texts_) say();
  }

 private:
  std::vector<std::function<void()>> texts_;
};

}  // namespace kalorvisto

#pragma once
// The time-step estimate window: shows the number of time steps that the
// control-quantities form's advice estimated, or, when the explicit estimate
// reached the limit of 25,000,000 steps, a warning instead.
#include <functional>

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalorvisto {

class TSchattingTijdstappen : public QWidget {
  Q_OBJECT
 public:
  // steps and fout: NTotaalTijdstappenSchatting and Fout of the advice;
  // refusal: why no count serves the explicit run, where more steps would
  // not help, in the language in force (shown in place of the warning about
  // the step limit); withinBound: the count is within the error bound by
  // the run's own estimate (the explicit text says so), predicted: as the
  // last trial predicts it, not tried at the count itself (said too).
  TSchattingTijdstappen(int steps, bool fout, std::function<QString()> refusal = {}, QWidget* parent = nullptr,
                        bool withinBound = false, bool predicted = false);
  ~TSchattingTijdstappen() override;

  void SetEstimateTexts();
  void FormActivate();

  QFrame* Panel1 = nullptr;
  QFrame* Panel2 = nullptr;
  QFrame* Panel3 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 protected:
  // A language switch puts every caption in the new language at once.
  void changeEvent(QEvent* event) override;

 private:
  int steps_;
  bool fout_;
  std::function<QString()> refusal_;
  bool withinBound_;
  bool predicted_;
};

// The one estimate window while it exists.
extern QPointer<TSchattingTijdstappen> SchattingTijdstappen;

}  // namespace kalorvisto

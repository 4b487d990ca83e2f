#pragma once
// The control-quantities form: output times (typed or generated), the
// stability parameter of the explicit scheme, the number of time steps, the
// place-step interval of the numerical report and the method, with the
// time-step advice. Fields write the model as they are left, OK refuses
// quantities a run cannot use, Cancel puts back the copy of the last
// activation, and any other close asks the emergency-close question. The
// plain rules live in input/control_logic.h.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "input/control_logic.h"
#include "input/form_inputs.h"
#include "platform/ui/count_spin_box.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace kalorvisto {

class TStuurgrootheden : public QWidget {
  Q_OBJECT
 public:
  explicit TStuurgrootheden(QWidget* parent = nullptr);
  ~TStuurgrootheden() override;

  void FormActivate();
  void ApplyControlQuantityTexts();
  // Field handlers.
  // The output-time count typed in range.
  void SpinEdit1Change(int n);
  void HyperGrid1Exit();
  void MaskEdit1Exit();
  void SpinEdit2Exit();
  void SpinEdit3Exit();
  void RadioGroup1Click(int item);
  void LayoutTimeStepPanel(bool compact);
  // Commands.
  void Button1Click();  // advice
  void BitBtn4Click();  // generate
  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel
  // The problem holds input of this form that OK has not taken (what is
  // being typed is stored first).
  bool HoldsUnconfirmedInput();
  // The problem differs from the input the form opened on (nothing stored).
  bool InputChangedSinceOpening() const;
  QMdiSubWindow* SubWindow() const;
  QMdiArea* Area() const;

  // The last estimate of the advice, read by the estimate window.
  int NTotaalTijdstappenSchatting = 0;
  bool Fout = false;
  bool EmergencyClose = true;

  // ---- the form's components, under the names of the program's design ----
  QLabel *LabelEffect1 = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
         *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr,
         *Label11 = nullptr, *Image1 = nullptr;
  CountSpinBox* SpinEdit1 = nullptr;
  QSpinBox *SpinEdit2 = nullptr, *SpinEdit3 = nullptr;
  QTableWidget* HyperGrid1 = nullptr;
  QLineEdit *MaskEdit1 = nullptr, *Edit1 = nullptr, *Edit2 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* MethodItem[3] = {nullptr, nullptr, nullptr};
  QFrame *Panel2 = nullptr, *Panel3 = nullptr;
  QPushButton *Button1 = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A language switch puts every caption in the new language at once.
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillTable();
  // The advice once the other forms are settled.
  void ShowAdvice();
  void CloseEstimateWindow();
  void CloseForm();

  // The input as the form opened on it, given back by Cancel, and the
  // problem it belongs to.
  std::optional<ControlFormInput> opened_;
  uint64_t openedProblem_ = 0;
  QButtonGroup* methods_ = nullptr;
  bool filling_ = false;
  // The time-step field is being stored: its message takes the focus, and
  // the field's leaving then must not store (and say) it a second time.
  bool storingTimeSteps_ = false;
};

// The one control-quantities form while it exists.
extern QPointer<TStuurgrootheden> Stuurgrootheden;

// Closes an open control-quantities form and opens a new one in the
// workspace (the control-quantities command and its tool button).
TStuurgrootheden* OpenControlQuantitiesForm(QMdiArea* area);

}  // namespace kalorvisto

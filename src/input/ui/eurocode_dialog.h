#pragma once
// The EN 1992-1-2 dialog: fills one table of the layers form's current layer
// with the properties of normal-weight concrete. Which table is fixed when
// the dialog is created, from the layers form's CodeEurocode.
#include <QPointer>
#include <QWidget>

#include "calc1d/eurocode.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QWidget;

namespace kalorvisto {

class TVolgensEurocode : public QWidget {
  Q_OBJECT
 public:
  explicit TVolgensEurocode(int code, QWidget* parent = nullptr);
  ~TVolgensEurocode() override;

  // Apply: fills the table of the open layers form (nothing without one).
  void BitBtn1Click();
  void CheckBox1Click();

  QLabel* LabelEffect1 = nullptr;
  QLabel* LabelEffect2 = nullptr;
  QLabel* Label1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* Siliceous = nullptr;
  QRadioButton* Calcareous = nullptr;
  QWidget* Panel1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn11 = nullptr;

 protected:
  // A language switch puts the dialog's captions in the new language.
  void changeEvent(QEvent* event) override;

 private:
  void ApplyTexts();
  EurocodeTableCode code_;
  bool VergelijkenMetEN_1992_1_1 = false;
};

extern QPointer<TVolgensEurocode> VolgensEurocode;

// Closes an open Eurocode dialog and opens a new one for the layers form's
// CodeEurocode, in the workspace (nullptr: a window of its own).
TVolgensEurocode* OpenEurocodeDialog(QMdiArea* area);

}  // namespace kalorvisto

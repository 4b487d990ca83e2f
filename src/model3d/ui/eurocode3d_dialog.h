#pragma once
// The EN 1992-1-2 dialog of the 3D model form: fills the conductivity or the
// specific-heat table of the form's visible category with the properties of
// normal-weight concrete and puts the Eurocode description in (a description
// of the category's own only after a question). The table is
// fixed when the dialog is created; the form closes the dialog when it
// closes itself.
#include <QPointer>
#include <QWidget>

class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;

namespace kalorvisto {

class TVolgensEurocode3D : public QWidget {
  Q_OBJECT
 public:
  explicit TVolgensEurocode3D(bool conductivity, QWidget* parent = nullptr);
  ~TVolgensEurocode3D() override;

  // Apply: fills the table of the open 3D model form. With no form open
  // any more the dialog closes and nothing changes.
  void BitBtn1Click();

  QLabel* LabelEffect1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* Siliceous = nullptr;
  QRadioButton* Calcareous = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* LabelEffect2 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn11 = nullptr;

 protected:
  // A language switched while the dialog is open renews its captions.
  void changeEvent(QEvent* event) override;

 private:
  void ApplyTexts();
  void Close();
  bool conductivity_;
};

extern QPointer<TVolgensEurocode3D> VolgensEurocode3D;

// Closes an open dialog and opens a new one in the workspace (nullptr: a
// window of its own).
TVolgensEurocode3D* OpenEurocode3DDialog(QMdiArea* area, bool conductivity);

}  // namespace kalorvisto

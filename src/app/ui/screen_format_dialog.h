#pragma once
// The screen-format dialog: automatic scaling by the screen height, or a
// chosen percentage of the design size (80 to 150).
#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;

namespace kalorvisto {

class TAanpassenFormaatSchermen : public QWidget {
  Q_OBJECT
 public:
  // rescaleMain: the main window scales itself again, adjusts its menu font
  // and takes the whole screen (after OK, also when the value was refused).
  explicit TAanpassenFormaatSchermen(std::function<void()> rescaleMain, QWidget* parent = nullptr);
  ~TAanpassenFormaatSchermen() override;

  void CheckBox1Click();
  void CheckBox2Click();
  // OK; true when the dialog closed.
  bool BitBtn1Click();
  void BitBtn8Click();

  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr;
  QWidget* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn8 = nullptr, *BitBtn2 = nullptr;
  int Percentage = 100;

 protected:
  // A language switch puts the captions in the new language.
  void changeEvent(QEvent* event) override;

 private:
  void ApplyTexts();
  void CloseWindow();
  std::function<void()> rescaleMain_;
  QLabel* heading_ = nullptr;
};
extern QPointer<TAanpassenFormaatSchermen> AanpassenFormaatSchermen;

// Closes an open dialog and opens a new one.
void OpenScreenFormatDialog(QMdiArea* area, std::function<void()> rescaleMain);

}  // namespace kalorvisto

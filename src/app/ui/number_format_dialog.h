#pragma once
// The number-format dialog: the decimal separator, the output format and
// the alignment, with live examples. While it is open the chosen separator
// is the program's within a second; OK stores the choice, any other close
// goes back to the stored one. A change of the output format is stored at
// once, a change of alignment when the dialog closes.
#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QTimer;

namespace kalorvisto {

class TNumeriekFormaatSetUp : public QWidget {
  Q_OBJECT
 public:
  explicit TNumeriekFormaatSetUp(QWidget* parent = nullptr);
  ~TNumeriekFormaatSetUp() override;

  void RadioGroup1Click();
  void RadioGroup2Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void BitBtn1Click();  // OK
  void Timer1Timer();
  void ShowNumberExamples(int choice);
  // A press on the map hides the separator group and the examples over it;
  // the release shows them again.
  void Image1MouseDown();
  void Image1MouseUp();

  // The workspace window in front as the dialog opened: closed from the
  // front, the dialog gives the front back to it (a category wizard, say,
  // rather than the form it belongs to, which the workspace stacks next).
  void SetInFrontBefore(QMdiSubWindow* sub);

  int SeparatorItem() const;
  int FormatItem() const;

  QGroupBox *RadioGroup1 = nullptr, *RadioGroup2 = nullptr;
  QWidget* Panel2 = nullptr;
  QWidget *Panel1 = nullptr, *Panel4 = nullptr;  // the examples; the map's panel
  QWidget* Image1 = nullptr;                     // the world map of separators
  QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  QLabel* LabelEffect1 = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn3 = nullptr;
  QTimer* Timer1 = nullptr;
  double TestVariableG = 3.141592653589793;
  bool TestVariableGBool = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A language switch puts the captions in the new language.
  void changeEvent(QEvent* event) override;

 private:
  void ApplyTexts();
  QButtonGroup* separators_ = nullptr;
  QButtonGroup* formats_ = nullptr;
  bool closed_ = false;
  QPointer<QMdiSubWindow> inFrontBefore_;
  QSize mapMinimum_;
};
extern QPointer<TNumeriekFormaatSetUp> NumeriekFormaatSetUp;

// Opens the dialog in the workspace, only when none is open.
void OpenNumberFormatDialog(QMdiArea* area);

}  // namespace kalorvisto

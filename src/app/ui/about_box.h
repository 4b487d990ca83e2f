#pragma once
// The about box, which greets the user and loads the example problem, and
// the limits window with the largest input sizes and two memory figures.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace kalorvisto {

class TAboutBox : public QWidget {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  void SpeedButton1Click();  // Example
  void Timer1Timer();
  void CloseBox();

  QLabel *Label3D1 = nullptr, *Version = nullptr, *Label2 = nullptr, *Label8 = nullptr, *Label1 = nullptr;
  QLabel* Image2 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  // A language switch puts the box's captions in the new language.
  void changeEvent(QEvent* event) override;

 private:
  void ApplyTexts();
};
extern QPointer<TAboutBox> AboutBox;

// The file version of the program: major.minor.release.build.
QString ExecutableVersion();

class TKalorvistoMogelijkheden : public QWidget {
  Q_OBJECT
 public:
  explicit TKalorvistoMogelijkheden(QWidget* parent = nullptr);
  void FormActivate();
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 protected:
  // A language switch shows the limits in the new language.
  void changeEvent(QEvent* event) override;
};
extern QPointer<TKalorvistoMogelijkheden> KalorvistoMogelijkheden;
// Closes an open limits window and opens a new one.
void OpenLimitsWindow(QMdiArea* area);

// The example problem as the program keeps it in its own data folder
// (under the user's data folder, never a folder of the user's projects):
// put there from the copy inside the program when it is missing or differs
// from it. The
// Example command loads it when the examples folder (the folder of the
// last project) holds no example of its own. Empty when it cannot be had.
std::string OwnExampleProblem();
// Loads the example problem the Example button found readable; false when
// the user kept the problem open before (nothing was read). The main window
// puts its road here; without one the box reads the example itself.
std::function<bool(const std::string& path)>& ExampleOpener();
// Makes the files shipped inside the program (example, pictures) readable.
void RegisterShippedFiles();

}  // namespace kalorvisto

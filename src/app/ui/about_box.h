#pragma once
// The about box, which greets the user and loads the example problem, and
// the limits window with the largest input sizes and two memory figures.
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace kalorvisto {

// What the about box needs of the main window.
struct AboutBoxHooks {
  std::function<void()> openCommand;          // the Open command
  std::function<void(bool is3D)> showDimension;  // dimension label, grid button and menu item
  std::function<void(const QString&)> setCaption;
};
AboutBoxHooks& AboutHooks();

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

// The example problem, shipped with the program, put into the examples
// folder when it is not there yet (first use).
void InstallExampleProblem();
// Makes the files shipped inside the program (example, pictures) readable.
void RegisterShippedFiles();

}  // namespace kalorvisto

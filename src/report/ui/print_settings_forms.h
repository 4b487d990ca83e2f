#pragma once
// The three small windows that set how printed reports look: the paper
// settings form (print direction of graphics, frame lines, and the two
// others), the header text form (text and font of the header line) and the
// logo form (the bitmap printed on every page, with its place and size in
// millimetres). They only store settings; the report editor reads them
// before every print and preview.
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "report/print_settings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;

namespace kalorvisto {

class TForm77;
class TForm85;

// A window of these forms: an MDI child of the main window when there is
// one, freed when closed, at its remembered position.
class PrintSettingsWindow : public QWidget {
  Q_OBJECT
 public:
  PrintSettingsWindow(const QString& name, int helpContext, QMdiArea* area);
  // Shows the window (in its workspace when it has one).
  void ShowWindow();
  // Closes the window (its sub-window in a workspace).
  void CloseWindow();
  virtual void Activate() {}

 protected:
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void OpenHelp(int context);
  QMdiArea* area_;

 private:
  QString name_;
  int helpContext_;
};

// The paper settings form.
class TForm81 : public PrintSettingsWindow {
  Q_OBJECT
 public:
  enum GrafischOrientationType { poPortraitGraf, poLandscapeGraf };
  explicit TForm81(QMdiArea* area = nullptr);
  ~TForm81() override;
  // Every activation reads the stored settings again.
  void Activate() override;

  GrafischOrientationType GrafischOrientation = poPortraitGraf;

  QGroupBox* GroupBox2;
  QRadioButton *RadioButton1, *RadioButton2;
  QLabel* Label3;
  QPushButton *BitBtn3, *BitBtn6, *BitBtn7, *BitBtn2, *BitBtn1, *BitBtn4;

  void BitBtn2Click();  // OK
  void BitBtn3Click();  // header text form
  void BitBtn6Click();  // logo form
  void BitBtn7Click();  // frame lines on/off

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void ShowFrameLineState(bool withHint);
  QImage Image1, Image2;  // glyphs of the frame-line button: on, off
  // The header and logo forms this one opened (they die with it).
  QPointer<TForm77> header_;
  QPointer<TForm85> logo_;
};

// The header text form.
class TForm77 : public PrintSettingsWindow {
  Q_OBJECT
 public:
  explicit TForm77(QMdiArea* area = nullptr);

  HeaderFontSetting HeaderFont;
  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton *BitBtn4, *BitBtn1, *BitBtn2, *BitBtn3;

  void BitBtn4Click();  // font
  void BitBtn1Click();  // OK

  // Chooses a font (and colour); false when cancelled. Replaced by tests.
  static std::function<bool(HeaderFontSetting&, QWidget*)>& FontChooser();

 private:
  void ShowHeaderFont();
};

// The logo form.
class TForm85 : public PrintSettingsWindow {
  Q_OBJECT
 public:
  explicit TForm85(QMdiArea* area = nullptr);

  double TopLogo = 0, LeftLogo = 0, WidthLogo = 25, HeightLogo = 20;
  QString LogoFileName;

  QLabel *Label5, *Label1, *Label2, *Label3, *Label4, *Label6, *Label7;
  QLineEdit *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4;
  QLabel* Image1;  // the logo stretched to 200 x 138
  QPushButton *BitBtn1, *BitBtn3, *BitBtn2, *BitBtn4;
  bool HasPicture() const { return !picture_.isNull(); }

  void BitBtn1Click();  // load a bitmap
  void BitBtn3Click();  // empty the picture

  // The file dialog of the load button: the chosen path, empty when
  // cancelled. Replaced by tests.
  static std::function<QString(QWidget*)>& FileChooser();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void ShowPicture(const QImage& picture);
  // Reads field i (0 top, 1 left, 2 width, 3 height) as every form reads a
  // number; text that holds no number is refused and the value stays.
  void TakeField(int i);
  QImage picture_;
  QString shown_[4];  // the text that stands for each value as read
};

// The editor's toolbar command: closes an open paper settings form and
// opens a new one.
TForm81* OpenPaperSettingsForm(QMdiArea* area = nullptr);

}  // namespace kalorvisto

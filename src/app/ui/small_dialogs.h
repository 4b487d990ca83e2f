#pragma once
// The dimension dialog, the dialog that removes entries from the
// recent-files list, and the help viewer.
#include <QDialog>
#include <QPointer>
#include <functional>

#include "shell/recent_files.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTextBrowser;

namespace kalorvisto {

// The choice between a layered 1D problem and a 3D block model.
class TDravikRekenDimensie : public QDialog {
  Q_OBJECT
 public:
  // applied: the main window adapts itself after OK. mayChange, asked at OK
  // before a choice of the other dimension is applied, closes the windows of
  // the dimension left; false (a window kept its unsaved text) keeps the
  // dimension and the dialog open.
  TDravikRekenDimensie(QWidget* parent, std::function<void()> applied,
                       std::function<bool(bool to3D)> mayChange = {});
  ~TDravikRekenDimensie() override;

  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel
  QRadioButton* Item(int index) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  // A language switch puts the captions in the new language (the choice
  // stays as it is).
  void changeEvent(QEvent* event) override;

 private:
  void ApplyTexts();
  QGroupBox* RadioGroup1 = nullptr;
  QButtonGroup* items_ = nullptr;
  QRadioButton* item1D_ = nullptr;
  QRadioButton* item3D_ = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  bool EmergencyClose = true;
  std::function<void()> applied_;
  std::function<bool(bool to3D)> mayChange_;
};
extern QPointer<TDravikRekenDimensie> DravikRekenDimensie;

// Chooses entries to blank in the recent-files list.
class TVerwijderenBestandenLijst : public QDialog {
  Q_OBJECT
 public:
  // changed: the menu is renewed after entries were blanked.
  TVerwijderenBestandenLijst(RecentFilesList& list, std::function<void()> changed);
  ~TVerwijderenBestandenLijst() override;

  void BitBtn1Click();  // OK
  void BitBtn4Click();  // check or uncheck all
  QListWidget* CheckListBox1 = nullptr;  // the recent files, to be checked

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A language switch puts the captions in the new language.
  void changeEvent(QEvent* event) override;

 private:
  void ApplyTexts();
  RecentFilesList& list_;
  std::function<void()> changed_;
  QLabel* heading_ = nullptr;
  QPushButton *all_ = nullptr, *ok_ = nullptr, *cancel_ = nullptr;
  int Aantal = 0;
  bool CheckAll = false;
};
extern QPointer<TVerwijderenBestandenLijst> VerwijderenBestandenLijst;

// Our own help viewer: shows the help file of the language, or says that it
// is missing.
class HelpViewer : public QDialog {
  Q_OBJECT
 public:
  HelpViewer(QWidget* parent, const QString& helpFile, int context);
  ~HelpViewer() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* message_ = nullptr;
};
// Opens the help file at its start (context 0) or at a context topic.
void ShowHelp(QWidget* parent, const QString& helpFile, int context);
// Closes every help window.
void CloseAllHelpWindows();

}  // namespace kalorvisto

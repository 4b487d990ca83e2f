#pragma once
// The problem-description dialog: free text that heads the result report.
// Every activation shows the model's description again; OK writes the
// memo's lines back, Cancel leaves the model as it was, and any other close
// asks the emergency-close question.
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;

namespace kalorvisto {

class TForm3 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* parent = nullptr);
  ~TForm3() override;

  void FormActivate();
  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel
  // The memo holds text that OK has not written.
  bool HoldsUnconfirmedInput() const;

  QLabel* Label1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  bool EmergencyClose = true;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A language switch puts every caption in the new language at once.
  void changeEvent(QEvent* event) override;

 private:
  void ApplyTexts();
  // The description as OK writes it from the memo.
  std::vector<std::string> TypedLines() const;
  void CloseWindow();
};

extern QPointer<TForm3> Form3;

// Closes an open description dialog and opens a new one in the workspace.
TForm3* OpenProblemDescriptionDialog(QMdiArea* area);

}  // namespace kalorvisto

#pragma once
// The editor's find, replace and font dialogs (the platform's common
// dialogs, which Qt lacks): modeless find and replace boxes that report
// their buttons, and a font box with a colour choice.
#include <QColor>
#include <QDialog>
#include <QFont>

class QCheckBox;
class QLabel;
class QComboBox;
class QFontDialog;
class QLineEdit;
class QPushButton;

namespace kalorvisto {

class EditorFindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit EditorFindDialog(QWidget* parent);
  QString FindText() const;
  QLineEdit* FindEdit = nullptr;
  QCheckBox* MatchCase = nullptr;  // offered as the platform's box does; the search ignores it
  QCheckBox* WholeWord = nullptr;
  QPushButton *FindButton = nullptr, *CancelButton = nullptr;
 signals:
  void Find(const QString& text);

 protected:
  // The captions in the current language, again at every switch.
  void changeEvent(QEvent* e) override;

 private:
  void SetTexts();
  QLabel* findLabel_ = nullptr;
};

class EditorReplaceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit EditorReplaceDialog(QWidget* parent);
  QString FindText() const;
  QString ReplaceText() const;
  QLineEdit* FindEdit = nullptr;
  QLineEdit* ReplaceEdit = nullptr;
  QCheckBox* MatchCase = nullptr;
  QCheckBox* WholeWord = nullptr;
  QPushButton *FindButton = nullptr, *ReplaceButton = nullptr, *ReplaceAllButton = nullptr,
              *CancelButton = nullptr;
 signals:
  void Find(const QString& text);
  void Replace(const QString& text, const QString& with);
  void ReplaceAll(const QString& text, const QString& with);

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void SetTexts();
  QLabel *findLabel_ = nullptr, *replaceLabel_ = nullptr;
};

// A font with its colour; false when cancelled.
bool ChooseFontAndColour(QWidget* parent, QFont& font, QColor& colour);

}  // namespace kalorvisto

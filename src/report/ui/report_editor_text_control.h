#pragma once
#include <QTextEdit>

namespace kalorvisto {

class TEditForm;

// The rich-text control: no wrap, both scroll bars, a tab stop every 720
// twips; the editor's handling of paste and its mouse and key events.
class TRichEdit : public QTextEdit {
  Q_OBJECT
 public:
  explicit TRichEdit(TEditForm* form);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TEditForm* form_;
};

}  // namespace kalorvisto

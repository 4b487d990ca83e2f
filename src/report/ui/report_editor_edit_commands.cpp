// The report editor's edit commands beside the control's own: Clear,
// Paste (text before a picture), a picture put in at the caret, and which
// of the clipboard commands can be used.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "platform/ui/rtf_text_document.h"
#include "report/ui/report_editor.h"

namespace kalorvisto {

void TEditForm::Clear() {
  RichEdit1->selectAll();
  RichEdit1->textCursor().removeSelectedText();
  RichEdit1->document()->setModified(false);
}

void TEditForm::Paste() {
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  if (!clip) return;
  if (clip->hasText()) RichEdit1->paste();
  else if (clip->hasImage()) InsertPictureIntoText(qvariant_cast<QImage>(clip->imageData()));
}

void TEditForm::InsertPictureIntoText(const QImage& image) {
  QCoreApplication::processEvents();
  QTextCursor c = RichEdit1->textCursor();
  InsertImageAtCursor(c, image);
  RichEdit1->setTextCursor(c);
}

void TEditForm::UpdateEditCommands() {
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  const bool canPaste = clip && (clip->hasText() || clip->hasImage());
  Paste1->setEnabled(canPaste);
  Paste2->setEnabled(canPaste);
  PasteButton->setEnabled(canPaste);
  const bool selected = RichEdit1->textCursor().hasSelection();
  for (QAction* a : {Cut1, Cut2, Copy1, Copy2, Delete1}) a->setEnabled(selected);
  CutButton->setEnabled(selected);
  CopyButton->setEnabled(selected);
}

}  // namespace kalorvisto

/*
 * Gives the rich-text box the editor's settings and passes to the form what concerns the whole
 * editor: pasted pictures, Escape and the right-click menu. Key and mouse releases go to QTextEdit
 * first and then to UpdateEditCommands, so the form sees the caret and selection as the event left
 * them.
 */
#include "report/ui/report_editor_text_control.h"

#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTextOption>

#include "report/ui/report_editor.h"

namespace kalorvisto {

TRichEdit::TRichEdit(TEditForm* form) : QTextEdit(form), form_(form) {
  // No wrap, both scroll bars, rich text, a tab stop every 720 twips.
  setLineWrapMode(QTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setReadOnly(false);
  setAcceptRichText(true);
  document()->setDocumentMargin(4);
  QTextOption option = document()->defaultTextOption();
  option.setTabStopDistance(48);  // \deftab720
  document()->setDefaultTextOption(option);
}

// Accepts the two kinds of clip that insertFromMimeData handles; a picture without text must be
// allowed here or it would not get that far.
bool TRichEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() || source->hasImage();
}

void TRichEdit::insertFromMimeData(const QMimeData* source) {
  // Text first, with the richer formats of the same clip; else a picture.
  if (source->hasText()) {
    QTextEdit::insertFromMimeData(source);
  } else if (source->hasImage()) {
    form_->InsertPictureIntoText(qvariant_cast<QImage>(source->imageData()));
  }
}

void TRichEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    form_->EscapeInText();
    e->accept();
    return;
  }
  QTextEdit::keyPressEvent(e);
}

void TRichEdit::keyReleaseEvent(QKeyEvent* e) {
  QTextEdit::keyReleaseEvent(e);
  form_->UpdateEditCommands();
}

void TRichEdit::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    // Refreshed before the menu opens, because popup returns at once. QTextEdit does not get this
    // press, so the selection stays as it is for the menu's commands.
    form_->UpdateEditCommands();
    form_->PopupMenu1->popup(viewport()->mapToGlobal(e->position().toPoint()));
    e->accept();
    return;
  }
  QTextEdit::mousePressEvent(e);
}

void TRichEdit::mouseReleaseEvent(QMouseEvent* e) {
  QTextEdit::mouseReleaseEvent(e);
  form_->UpdateEditCommands();
}

}  // namespace kalorvisto

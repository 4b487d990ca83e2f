// The report editor's Find, Find next and Replace: forward from the
// selection (Find) or from the start (Replace), without regard to case and
// not limited to whole words, whatever the boxes' choices say.
#include <QTextCursor>
#include <QTextDocument>

#include "platform/message_box.h"
#include "report/ui/report_editor.h"
#include "report/ui/report_editor_dialogs.h"
#include "shell/text_table.h"

namespace kalorvisto {

void TEditForm::CreateFindAndReplace() {
  FindDialog1 = new EditorFindDialog(this);
  ReplaceDialog1 = new EditorReplaceDialog(this);
  connect(FindDialog1, &EditorFindDialog::Find, this, [this](const QString& t) { FindNext(t); });
  connect(ReplaceDialog1, &EditorReplaceDialog::Find, this, [this](const QString& t) { FindNext(t); });
  connect(ReplaceDialog1, &EditorReplaceDialog::Replace, this,
          [this](const QString& t, const QString& w) { ReplaceOnce(t, w); });
  connect(ReplaceDialog1, &EditorReplaceDialog::ReplaceAll, this,
          [this](const QString& t, const QString& w) { ReplaceOnce(t, w); });
}

void TEditForm::FindText() {
  ZoekVolgende1->setEnabled(true);
  FindDialog1->show();
  FindDialog1->raise();
}

bool TEditForm::FindNext(const QString& text) {
  LastFindText = text;
  const QTextCursor sel = RichEdit1->textCursor();
  const int start = sel.hasSelection() ? sel.selectionEnd() : 0;
  // Without regard to case and not limited to whole words, whatever the
  // dialog's boxes say.
  const QTextCursor hit = text.isEmpty() ? QTextCursor() : RichEdit1->document()->find(text, start);
  if (hit.isNull()) {
    ShowMessageBox(Txt(433) + "\"" + text.toStdString() + "\"", MsgKind::Warning, MbOK);
    return false;
  }
  RichEdit1->setFocus();
  QTextCursor c(RichEdit1->document());
  c.setPosition(hit.selectionStart());
  c.setPosition(hit.selectionStart() + int(text.size()), QTextCursor::KeepAnchor);
  RichEdit1->setTextCursor(c);
  return true;
}

void TEditForm::ReplaceText() {
  ReplaceDialog1->show();
  ReplaceDialog1->raise();
}

bool TEditForm::ReplaceOnce(const QString& text, const QString& with) {
  // The first hit from the start, within the text as long as it was opened.
  const QTextCursor hit = text.isEmpty() ? QTextCursor() : RichEdit1->document()->find(text, 0);
  if (hit.isNull() || hit.selectionStart() + text.size() > ToEndDocument) {
    ShowMessageBox(Txt(433) + "\"" + text.toStdString() + "\"", MsgKind::Warning, MbOK);
    return false;
  }
  QTextCursor c(RichEdit1->document());
  c.setPosition(hit.selectionStart());
  c.setPosition(hit.selectionStart() + int(text.size()), QTextCursor::KeepAnchor);
  RichEdit1->setTextCursor(c);
  c.insertText(with);
  RichEdit1->setTextCursor(c);
  return true;
}

}  // namespace kalorvisto

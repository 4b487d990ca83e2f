// The report editor's format commands: bold, italic, underline, alignment,
// font name and size (on the whole text while its box is ticked), the font
// box, word wrap, and the format controls refreshed from the text.
#include <QComboBox>
#include <QSpinBox>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolButton>

#include "report/ui/report_editor.h"
#include "report/ui/report_editor_shared.h"

namespace kalorvisto {

using namespace editor_shared;

QTextCharFormat TEditForm::CurrText() const { return RichEdit1->currentCharFormat(); }

// Only the properties set in f change; the rest of the text's format stays, so a mixed selection
// made bold keeps its fonts and sizes. Without a selection the format goes to what is typed next.
void TEditForm::MergeCurrText(const QTextCharFormat& f) { RichEdit1->mergeCurrentCharFormat(f); }

// With the whole-text flag set, the selection is widened to the full text so that the format call
// that follows reaches all of it. Each call needs its WholeTextEnd, or the text stays selected and
// the next key typed replaces it.
void TEditForm::WholeTextBegin() {
  if (BewerkingGeheleTekst) RichEdit1->selectAll();
}

// Collapses the selection to its start, which after selectAll is position 0. The selection the
// user had before is not restored.
void TEditForm::WholeTextEnd() {
  if (!BewerkingGeheleTekst) return;
  QTextCursor c = RichEdit1->textCursor();
  c.setPosition(c.selectionStart());
  RichEdit1->setTextCursor(c);
}

// The button's checked state is the wish, not the format of the text, so a caller other than the
// button itself must flip it first. Any property besides weight and italic is taken as underline.
void TEditForm::StyleButtonClick(QToolButton* button, int property) {
  if (FUpdating) return;
  WholeTextBegin();
  QTextCharFormat f;
  const bool on = button->isChecked();
  if (property == QTextFormat::FontWeight) f.setFontWeight(on ? QFont::Bold : QFont::Normal);
  else if (property == QTextFormat::FontItalic) f.setFontItalic(on);
  else f.setFontUnderline(on);
  MergeCurrText(f);
  WholeTextEnd();
}

void TEditForm::BoldButtonClick() { StyleButtonClick(BoldButton, QTextFormat::FontWeight); }
void TEditForm::ItalicButtonClick() { StyleButtonClick(ItalicButton, QTextFormat::FontItalic); }
void TEditForm::UnderlineButtonClick() { StyleButtonClick(UnderlineButton, QTextFormat::FontUnderline); }

// Tag 1 is right, 2 is centre and any other value left; the Characters submenu passes the same
// tags.
void TEditForm::AlignClick(int tag) {
  if (FUpdating) return;
  WholeTextBegin();
  RichEdit1->setAlignment(tag == 1 ? Qt::AlignRight : tag == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
  WholeTextEnd();
  (tag == 1 ? RightAlign : tag == 2 ? CenterAlign : LeftAlign)->setChecked(true);
}

void TEditForm::FontNameChange(const QString& name) {
  if (FUpdating) return;
  WholeTextBegin();
  QTextCharFormat f;
  f.setFontFamilies(QStringList{name});
  MergeCurrText(f);
  WholeTextEnd();
}

void TEditForm::FontSizeChange() {
  // The name box falls back to the editor's own font when the text's format names no family.
  FontName->setEditText(CurrText().fontFamilies().toStringList().value(0, RichEdit1->font().family()));
  // Showing the size of the text is no change of it: while the controls are
  // refreshed the text keeps its sizes.
  if (FUpdating) return;
  WholeTextBegin();
  const int size = FontSize->value();
  // A point size must be above zero, so a 0 in the box merges nothing.
  if (size > 0) {
    QTextCharFormat f;
    f.setFontPointSize(size);
    MergeCurrText(f);
  }
  WholeTextEnd();
}

void TEditForm::FontDialogCommand() {
  QFont font = RichEdit1->font();
  QColor colour = CurrText().foreground().style() != Qt::NoBrush ? CurrText().foreground().color() : QColor(Qt::black);
  // Without a font box to ask, or when it is cancelled, the text keeps its format.
  if (!AskFont || !AskFont(font, colour)) return;
  QTextCharFormat f;
  f.setFontFamilies(QStringList{font.family()});
  // A font sized in pixels reports a point size of -1; 10 points stand in for it.
  f.setFontPointSize(font.pointSizeF() > 0 ? font.pointSizeF() : 10);
  f.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
  f.setFontItalic(font.italic());
  f.setFontUnderline(font.underline());
  f.setFontStrikeOut(font.strikeOut());
  f.setForeground(colour);
  MergeCurrText(f);
}

void TEditForm::ToggleWordWrap() {
  // wrap is the state to switch to: true when the lines are not wrapped now.
  const bool wrap = RichEdit1->lineWrapMode() == QTextEdit::NoWrap;
  RichEdit1->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  RichEdit1->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  Wordwrap1->setChecked(wrap);
}

void TEditForm::SelectionChange() {
  // Setting the controls below can fire their change handlers, which would write the shown format
  // back into the text; the flag makes them return early. It must be cleared on every way out, or
  // the format commands stay dead.
  FUpdating = true;
  const QTextBlockFormat b = RichEdit1->textCursor().blockFormat();
  Ruler->ShowIndents(b);
  const QTextCharFormat f = CurrText();
  BoldButton->setChecked(f.fontWeight() >= QFont::DemiBold);
  ItalicButton->setChecked(f.fontItalic());
  UnderlineButton->setChecked(f.fontUnderline());
  // The format gives 0 when it sets no size of its own, and then the editor's font decides.
  const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : RichEdit1->font().pointSizeF();
  FontSize->setValue(Round(pt));
  FontName->setEditText(f.fontFamilies().toStringList().value(0, RichEdit1->font().family()));
  // Only the horizontal bits count; a justified paragraph is neither right nor centred and so
  // shows as left.
  const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
  (a & Qt::AlignRight ? RightAlign : a & Qt::AlignHCenter ? CenterAlign : LeftAlign)->setChecked(true);
  FUpdating = false;
}

}  // namespace kalorvisto

/*
 * Draws the indent ruler, lets the user drag its three handles and writes the result into the
 * paragraphs. Positions live in HandleLeft as pixels: ShowIndents fills them from a paragraph
 * format, and a drag changes them through Press, Move and Release. Release passes the handle to
 * RulerDropped, which turns pixels back into points and merges them into the text. The drag offset
 * and flag live on the form, so RulerDropped relies on the Press that set them.
 */
#include "report/ui/report_editor_ruler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextBlockFormat>
#include <QTextCursor>

#include "report/ui/report_editor.h"
#include "report/ui/report_editor_shared.h"

namespace kalorvisto {

using namespace editor_shared;

TEditorRuler::TEditorRuler(TEditForm* form) : QWidget(form), form_(form) {
  setFixedHeight(26);
  setAutoFillBackground(true);
}

// The first resize carries an old width of -1, so the handle then gets the place of a zero right
// indent: 600 - 8 - 6 = 586 in a ruler 600 wide.
void TEditorRuler::resizeEvent(QResizeEvent* e) {
  // The right-indent handle keeps its distance from the right edge.
  if (e->oldSize().width() > 0) HandleLeft[RightInd] += e->size().width() - e->oldSize().width();
  else HandleLeft[RightInd] = e->size().width() - Round(6 * kPixelsPerPoint) - 6;
  QWidget::resizeEvent(e);
}

void TEditorRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  // The line, and a tick at every default tab stop (720 twips: 48 pixels).
  const int lineLeft = 4;
  p.setPen(Qt::darkGray);
  p.drawLine(lineLeft, 12, width() - lineLeft, 12);
  for (int x = lineLeft + 2; x < width() - lineLeft; x += 48) p.drawLine(x, 9, x, 15);
  // The handles: first-line indent on the top row, left and right indents
  // on the bottom row.
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(70, 70, 70));
  p.setPen(Qt::NoPen);
  auto triangle = [&](int left, bool down) {
    const double w = kHandleWidth;
    QPolygonF t;
    if (down) t << QPointF(left, 1) << QPointF(left + w, 1) << QPointF(left + w / 2, 10);
    else t << QPointF(left, 24) << QPointF(left + w, 24) << QPointF(left + w / 2, 15);
    p.drawPolygon(t);
  };
  triangle(HandleLeft[FirstInd], true);
  triangle(HandleLeft[LeftInd], false);
  triangle(HandleLeft[RightInd], false);
}

// Here and in Move, x counts from the handle's current left edge, and taking off half the width
// centres the handle on the pointer: a handle at 100 pressed at 108 goes to 100 + 8 - 5 = 103.
void TEditorRuler::Press(Handle h, int x) {
  if (h == None) return;
  dragged_ = h;
  form_->FDragOfs = kHandleWidth / 2;
  HandleLeft[h] = HandleLeft[h] + x - form_->FDragOfs;
  form_->FDragging = true;
  update();
}

void TEditorRuler::Move(int x) {
  if (!form_->FDragging || dragged_ == None) return;
  HandleLeft[dragged_] = HandleLeft[dragged_] + x - form_->FDragOfs;
  update();
}

// The drag state is cleared before the form is told, so the handle travels as an argument. Without
// a drag nothing is written.
void TEditorRuler::Release() {
  if (dragged_ == None) return;
  const Handle h = dragged_;
  dragged_ = None;
  form_->FDragging = false;
  form_->RulerDropped(h);
}

void TEditorRuler::mousePressEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  const bool top = pt.y() < height() / 2;
  Handle hit = None;
  auto within = [&](Handle h) { return pt.x() >= HandleLeft[h] && pt.x() < HandleLeft[h] + kHandleWidth; };
  if (top && within(FirstInd)) hit = FirstInd;
  else if (!top && within(LeftInd)) hit = LeftInd;
  else if (!top && within(RightInd)) hit = RightInd;
  if (hit != None) Press(hit, pt.x() - HandleLeft[hit]);
}

void TEditorRuler::mouseMoveEvent(QMouseEvent* e) {
  if (dragged_ != None) Move(int(e->position().x()) - HandleLeft[dragged_]);
}

void TEditorRuler::mouseReleaseEvent(QMouseEvent*) { Release(); }

// A hanging paragraph with left margin 40 and text indent -20 puts the first-line handle at 22 and
// the left handle at 42.
void TEditorRuler::ShowIndents(const QTextBlockFormat& b) {
  // Indents in points at 4/3 pixels a point: the first line's absolute
  // indent, the other lines' offset from it, the right indent.
  const double firstPx = b.leftMargin() + b.textIndent();
  const double offsetPx = -b.textIndent();
  HandleLeft[FirstInd] = Round(firstPx) + 2;
  HandleLeft[LeftInd] = Round(firstPx + offsetPx) + 2;
  HandleLeft[RightInd] = ClientWidth() - Round(b.rightMargin() + 6 * kPixelsPerPoint) - 6;
  update();
}

// A dropped handle sets the indents of the selection's paragraphs, in
// whole points.
void TEditForm::RulerDropped(TEditorRuler::Handle h) {
  const int* left = Ruler->HandleLeft;
  const QTextBlockFormat current = RichEdit1->textCursor().blockFormat();
  double firstPt = (current.leftMargin() + current.textIndent()) / kPixelsPerPoint;
  double offsetPt = -current.textIndent() / kPixelsPerPoint;
  double rightPt = current.rightMargin() / kPixelsPerPoint;
  // Reads firstPt by reference, so a first-line drop must store the new firstPt before the call;
  // the offset then absorbs the change and the left indent follows its own handle. Handles at 41
  // and 81 with FDragOfs 5 give 30 and 60 points, so an offset of 30.
  auto offsetFromLeftHandle = [&] { return Round((left[TEditorRuler::LeftInd] + FDragOfs - 6) / kPixelsPerPoint) - firstPt; };
  if (h == TEditorRuler::FirstInd) {
    firstPt = Round((left[TEditorRuler::FirstInd] + FDragOfs - 6) / kPixelsPerPoint);
    offsetPt = offsetFromLeftHandle();
  } else if (h == TEditorRuler::LeftInd) {
    offsetPt = offsetFromLeftHandle();
  } else if (h == TEditorRuler::RightInd) {
    // In a ruler 600 wide, a handle at 547 gives (53 + 5 - 2) * 0.75 = 42, less 12, so 30 points.
    rightPt = Round((Ruler->ClientWidth() - left[TEditorRuler::RightInd] + FDragOfs - 2) / kPixelsPerPoint) - 12;
  }
  // The merge keeps properties not set here, such as alignment, but gives the whole selection all
  // three indents, the undragged ones taken from the cursor's paragraph.
  QTextBlockFormat f;
  f.setTextIndent(-offsetPt * kPixelsPerPoint);
  f.setLeftMargin((firstPt + offsetPt) * kPixelsPerPoint);
  f.setRightMargin(rightPt * kPixelsPerPoint);
  RichEdit1->textCursor().mergeBlockFormat(f);
  SelectionChange();
}

}  // namespace kalorvisto

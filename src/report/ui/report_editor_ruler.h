#pragma once
#include <QWidget>

class QTextBlockFormat;

namespace kalorvisto {

class TEditForm;

// The ruler under the tool bar: first-line, left and right indent handles
// at their Left positions (pixels) and a tick at every default tab stop.
class TEditorRuler : public QWidget {
  Q_OBJECT
 public:
  explicit TEditorRuler(TEditForm* form);
  enum Handle { None = -1, FirstInd = 0, LeftInd = 1, RightInd = 2 };
  int HandleLeft[3] = {2, 2, 0};
  static constexpr int kHandleWidth = 10;
  // Ruler client width, as the indent rules use it.
  int ClientWidth() const { return width(); }
  // The handles at the indents of a paragraph.
  void ShowIndents(const QTextBlockFormat& b);
  // A press on a handle at x, a move to x, a release (tests drive these).
  void Press(Handle h, int x);
  void Move(int x);
  void Release();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TEditForm* form_;
  Handle dragged_ = None;
};

}  // namespace kalorvisto

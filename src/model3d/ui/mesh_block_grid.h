#pragma once
// The mesh blocks of one direction in the 3D model form: the direction's
// heading, the block count with its arrows, and the grid of the blocks
// (length and intervals typed; the interval length and the running total
// derived from them). Every cell writes into Model().Data3D when it is
// changed; the count is taken when typing ends, and a lower count that drops
// blocks holding data is asked first. Checking the blocks is the form's.
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace kalorvisto {

class MeshBlockGrid : public QWidget {
  Q_OBJECT
 public:
  explicit MeshBlockGrid(QWidget* parent = nullptr);

  // The captions of the grid's columns and its hint, in the language shown.
  void SetTexts();
  // Shows the blocks of a direction (0 X, 1 Y, 2 Z) from the record.
  void ShowBlocks(int direction);
  int Direction() const { return direction_; }
  // The count typed into the field: an empty field changes nothing, a count
  // outside 1..the maximum is refused with a message, and a lower count
  // that drops blocks holding data is asked first.
  void TakeBlockCount();
  // The arrows: one block more, or one less but not below 1.
  void StepBlockCount(int step);
  // Every column as wide as the longer half of its caption (captions wrap
  // onto two lines) or its widest value; gives the width the grid needs.
  int FitColumns();
  // The form closes: nothing typed reaches the model any more, and nothing
  // more is said.
  void EndInput();

  QLabel* DirectionHeading() const { return heading_; }
  QLabel* CountLabel() const { return countLabel_; }
  QLineEdit* CountField() const { return count_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }
  QTableWidget* Grid() const { return grid_; }

 private:
  void UpdateDerivedColumns();
  void OnCellChanged(int row, int column);
  // Said once the typing or the edit has ended, not inside it.
  void SayLater(const QString& message, int kind);
  void RefuseNoNumberLater(const std::string& text);

  int direction_ = 0;
  bool updating_ = false;  // the grid itself is writing its cells
  bool ended_ = false;
  QLabel* heading_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QLineEdit* count_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  QTableWidget* grid_ = nullptr;
};

}  // namespace kalorvisto

#pragma once
// One temperature-dependent table of a material category in the 3D model
// form, the conductivity or the specific heat: its title, the grid of
// (temperature, value) points, the point-count field and the Eurocode and
// picture buttons. The grid shows the table of the category it is given and
// stores every changed cell into Model().Data3D; a cell left as shown keeps
// its value exactly, and text that reads as no number is refused. The
// controls stand in a column of the category part's table layout, which
// lines the two tables up row by row.
#include <QObject>
#include <QString>

#include "platform/ui/count_spin_box.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace kalorvisto {

class CategoryTable : public QObject {
  Q_OBJECT
 public:
  // The controls are made in `parent` and placed in `column` of `tables`.
  CategoryTable(bool conductivity, QWidget* parent, QGridLayout* tables, int column);

  // The category whose table the grid shows and stores.
  void SetCategory(int category) { category_ = category; }

  // Title, captions and hints in the language shown.
  void SetTexts();
  // The point-number column takes the room of its caption or of "25"; the
  // temperature and the value share the rest equally, each as wide as the
  // longest word of its caption ("Warmtegel.coëff." cannot wrap).
  void FitColumns();

  // The count field shows the category's point count, held in 1..25.
  void ShowCount();
  // The count the field shows becomes the category's (the points kept).
  void TakeCount();
  // The category's points in the grid, one row per point.
  void ShowTable();
  // The rows the grid shows into the category; a specific heat of 0 or
  // below keeps the stored one, and says so.
  void StoreTable();
  // A lowered point count that would drop points is asked first; false
  // when the user keeps them, and the field shows the old count again.
  bool PointCountAccepted();

  // The form closes: nothing typed reaches the model any more, and nothing
  // more is said.
  void EndInput();

  QLabel* Title() const { return title_; }
  QTableWidget* Grid() const { return grid_; }
  QLabel* CountLabel() const { return countLabel_; }
  CountSpinBox* CountField() const { return count_; }
  QPushButton* EurocodeButton() const { return eurocode_; }
  QPushButton* PictureButton() const { return picture_; }

 signals:
  // A point count typed in range.
  void countTyped();
  void eurocodeClicked();
  void pictureClicked();

 private:
  void OnCellChanged(int row, int column);
  // Said once the edit has ended, not inside it.
  void SayLater(const QString& message, int kind);
  void RefuseNoNumberLater(const std::string& text);

  bool conductivity_;
  int category_ = 1;
  bool updating_ = false;  // the grid itself is writing its cells or its count
  bool ended_ = false;
  QLabel* title_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLabel* countLabel_ = nullptr;
  CountSpinBox* count_ = nullptr;
  QPushButton* eurocode_ = nullptr;
  QPushButton* picture_ = nullptr;
};

}  // namespace kalorvisto

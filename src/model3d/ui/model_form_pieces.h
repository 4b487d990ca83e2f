#pragma once
// Small pieces the parts of the 3D model form are built of: the number text
// of their cells and fields (shown with FormatNumber, read back exactly while
// unchanged, fields filtered while typed, cells refused whole when their text
// reads as no number), and
// the frames, headings and colour swatches of the parts. Their own
// namespace keeps these short names apart from the other forms' pieces.
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QFrame;
class QObject;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace kalorvisto::form3d {

// FormatNumber(x; 8, 8, decimals) as a QString.
QString Fmt(double x, int decimals);

// A cell or field that still shows the stored value as it was formatted is
// read back as that value, so that leaving it never rounds the model to
// the shown digits.
std::string ExactOrTyped(const QString& shown, double stored, int decimals);

// The number a cell's typed text holds, read as the other forms' cells read
// it: nothing when the text reads as no number ("1.234,5", "-", "1E"), holds
// letters ("5 mm" is no 5: nothing typed is dropped unseen) or may group
// thousands ("2.400" with the comma chosen). An emptied cell holds 0.
std::optional<double> TypedCellNumber(const QString& typed);

// A number field keeps only the characters a number can hold while typing.
void FilterWhileTyping(QLineEdit* edit, bool integer);

// Writes a cell's text, reusing the item so that a grid may be rewritten
// from inside its own itemChanged.
void SetCell(QTableWidget* grid, int row, int column, const QString& text, bool editable, bool readOnlyLook);
// The text of a cell ("" when it has no item).
QString CellText(const QTableWidget* grid, int row, int column);

// The framed panel of a part, a part's heading and a colour swatch.
QFrame* Panel(QWidget* parent);
QLabel* Heading(QWidget* parent);
QFrame* Swatch(QWidget* parent);
// The swatch shows the drawing colour of a category (nothing for a number
// that is no category).
void SetSwatch(QFrame* shape, int category);

// Runs `what` from the event loop, after the typing that asked for it has
// ended, unless the part's input ended meanwhile (the press on Cancel that
// ended the typing closes the form: it has nothing more to say about what
// was typed). Dropped with `owner`.
void LaterUnlessEnded(QObject* owner, const bool& ended, std::function<void()> what);

}  // namespace kalorvisto::form3d

#include "report/ui/report_editor_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalorvisto {
namespace {

// The common box of both dialogs: search text, the two check boxes and a
// column of buttons on the right.
QGridLayout* SearchGrid(QDialog* d, QLineEdit*& findEdit, QCheckBox*& wholeWord, QCheckBox*& matchCase) {
  auto* grid = new QGridLayout(d);
  grid->addWidget(new QLabel("Find what:"), 0, 0);
  findEdit = new QLineEdit;
  grid->addWidget(findEdit, 0, 1);
  wholeWord = new QCheckBox("Match whole word only");
  matchCase = new QCheckBox("Match case");
  return grid;
}

}  // namespace

EditorFindDialog::EditorFindDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Find");
  QGridLayout* grid = SearchGrid(this, FindEdit, WholeWord, MatchCase);
  grid->addWidget(WholeWord, 1, 0, 1, 2);
  grid->addWidget(MatchCase, 2, 0, 1, 2);
  FindButton = new QPushButton("Find Next");
  FindButton->setDefault(true);
  auto* cancel = new QPushButton("Cancel");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(FindButton);
  buttons->addWidget(cancel);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 3, 1);
  connect(FindButton, &QPushButton::clicked, this, [this] { emit Find(FindText()); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString EditorFindDialog::FindText() const { return FindEdit->text(); }
void EditorFindDialog::SetFindText(const QString& text) { FindEdit->setText(text); }

EditorReplaceDialog::EditorReplaceDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Replace");
  QGridLayout* grid = SearchGrid(this, FindEdit, WholeWord, MatchCase);
  grid->addWidget(new QLabel("Replace with:"), 1, 0);
  ReplaceEdit = new QLineEdit;
  grid->addWidget(ReplaceEdit, 1, 1);
  grid->addWidget(WholeWord, 2, 0, 1, 2);
  grid->addWidget(MatchCase, 3, 0, 1, 2);
  FindButton = new QPushButton("Find Next");
  FindButton->setDefault(true);
  ReplaceButton = new QPushButton("Replace");
  ReplaceAllButton = new QPushButton("Replace All");
  auto* cancel = new QPushButton("Cancel");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {FindButton, ReplaceButton, ReplaceAllButton, cancel}) buttons->addWidget(b);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 4, 1);
  connect(FindButton, &QPushButton::clicked, this, [this] { emit Find(FindText()); });
  connect(ReplaceButton, &QPushButton::clicked, this, [this] { emit Replace(FindText(), ReplaceText()); });
  connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { emit ReplaceAll(FindText(), ReplaceText()); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString EditorReplaceDialog::FindText() const { return FindEdit->text(); }
QString EditorReplaceDialog::ReplaceText() const { return ReplaceEdit->text(); }

bool ChooseFontAndColour(QWidget* parent, QFont& font, QColor& colour) {
  QDialog box(parent);
  box.setWindowTitle("Font");
  auto* layout = new QVBoxLayout(&box);
  auto* fonts = new QFontDialog(font, &box);
  fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  fonts->setWindowFlags(Qt::Widget);
  layout->addWidget(fonts);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Color:"));
  // The sixteen colours of the platform's font box.
  static const struct {
    const char* name;
    QRgb rgb;
  } kColours[] = {{"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
                  {"Navy", 0x000080},  {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
                  {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},   {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
                  {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF}};
  auto* colours = new QComboBox;
  for (const auto& c : kColours) {
    QPixmap swatch(16, 12);
    swatch.fill(QColor(c.rgb));
    colours->addItem(QIcon(swatch), c.name, QColor(c.rgb));
    if (QColor(c.rgb) == colour) colours->setCurrentIndex(colours->count() - 1);
  }
  row->addWidget(colours);
  row->addStretch();
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  if (box.exec() != QDialog::Accepted) return false;
  font = fonts->currentFont();
  colour = colours->currentData().value<QColor>();
  return true;
}

}  // namespace kalorvisto

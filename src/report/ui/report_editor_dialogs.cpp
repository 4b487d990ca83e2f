/*
 * Builds the editor's find and replace boxes and a modal box for a font with its colour. The find
 * and replace boxes do no searching: a button click emits a signal with the texts as typed at that
 * moment, and the receiver does the work. Both start from one shared grid, and each sets its
 * captions in one method that runs at construction and again at a language change. The font box
 * runs its own event loop and writes to the caller's font and colour only once accepted.
 */
#include "report/ui/report_editor_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kTxtCancel = 290;
// kTxtReplace is both the title of the replace box and the caption of its Replace button; the find
// buttons of both boxes show kTxtFindNext.
constexpr int kTxtFindWhat = 9285, kTxtWholeWord = 9286, kTxtMatchCase = 9287, kTxtFindNext = 9288,
              kTxtFind = 9289, kTxtReplace = 9290, kTxtReplaceAll = 9291, kTxtReplaceWith = 9292,
              kTxtFont = 9293, kTxtColour = 9294;

// Looks the text up on each call and keeps nothing, so running SetTexts again is enough to renew
// the captions.
QString T(int id) { return QString::fromStdString(Txt(id)); }

// The common box of both dialogs: search text, the two check boxes and a
// column of buttons on the right.
QGridLayout* SearchGrid(QDialog* d, QLabel*& findLabel, QLineEdit*& findEdit, QCheckBox*& wholeWord,
                        QCheckBox*& matchCase) {
  // Constructed on the dialog, the grid becomes its layout, and widgets added to it become the
  // dialog's children.
  auto* grid = new QGridLayout(d);
  findLabel = new QLabel;
  grid->addWidget(findLabel, 0, 0);
  findEdit = new QLineEdit;
  grid->addWidget(findEdit, 0, 1);
  // The check boxes are made here but not placed, as their rows differ: 1 and 2 in the find box, 2
  // and 3 in the replace box, where row 1 holds the replacement text. Until the caller adds them
  // to the grid they have no parent to delete them.
  wholeWord = new QCheckBox;
  matchCase = new QCheckBox;
  return grid;
}

}  // namespace

EditorFindDialog::EditorFindDialog(QWidget* parent) : QDialog(parent) {
  QGridLayout* grid = SearchGrid(this, findLabel_, FindEdit, WholeWord, MatchCase);
  grid->addWidget(WholeWord, 1, 0, 1, 2);
  grid->addWidget(MatchCase, 2, 0, 1, 2);
  FindButton = new QPushButton;
  // Enter in the search field presses this button.
  FindButton->setDefault(true);
  CancelButton = new QPushButton;
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(FindButton);
  buttons->addWidget(CancelButton);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 3, 1);
  // Only the text is sent; the state of the check boxes is not part of the signal.
  connect(FindButton, &QPushButton::clicked, this, [this] { emit Find(FindText()); });
  // Hiding keeps the dialog and its fields, so the last search text is still there when it is
  // shown again.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
  // Must come after all widgets are made, as SetTexts uses their pointers unchecked.
  SetTexts();
}

void EditorFindDialog::SetTexts() {
  setWindowTitle(T(kTxtFind));
  findLabel_->setText(T(kTxtFindWhat));
  WholeWord->setText(T(kTxtWholeWord));
  MatchCase->setText(T(kTxtMatchCase));
  FindButton->setText(T(kTxtFindNext));
  CancelButton->setText(T(kTxtCancel));
}

void EditorFindDialog::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::LanguageChange) SetTexts();
}

QString EditorFindDialog::FindText() const { return FindEdit->text(); }

EditorReplaceDialog::EditorReplaceDialog(QWidget* parent) : QDialog(parent) {
  QGridLayout* grid = SearchGrid(this, findLabel_, FindEdit, WholeWord, MatchCase);
  replaceLabel_ = new QLabel;
  grid->addWidget(replaceLabel_, 1, 0);
  ReplaceEdit = new QLineEdit;
  grid->addWidget(ReplaceEdit, 1, 1);
  grid->addWidget(WholeWord, 2, 0, 1, 2);
  grid->addWidget(MatchCase, 3, 0, 1, 2);
  FindButton = new QPushButton;
  FindButton->setDefault(true);
  ReplaceButton = new QPushButton;
  ReplaceAllButton = new QPushButton;
  CancelButton = new QPushButton;
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {FindButton, ReplaceButton, ReplaceAllButton, CancelButton}) buttons->addWidget(b);
  buttons->addStretch();
  // Column 2, spanning all four rows: two text fields and two check boxes.
  grid->addLayout(buttons, 0, 2, 4, 1);
  connect(FindButton, &QPushButton::clicked, this, [this] { emit Find(FindText()); });
  connect(ReplaceButton, &QPushButton::clicked, this, [this] { emit Replace(FindText(), ReplaceText()); });
  connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { emit ReplaceAll(FindText(), ReplaceText()); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
  SetTexts();
}

void EditorReplaceDialog::SetTexts() {
  setWindowTitle(T(kTxtReplace));
  findLabel_->setText(T(kTxtFindWhat));
  replaceLabel_->setText(T(kTxtReplaceWith));
  WholeWord->setText(T(kTxtWholeWord));
  MatchCase->setText(T(kTxtMatchCase));
  FindButton->setText(T(kTxtFindNext));
  ReplaceButton->setText(T(kTxtReplace));
  ReplaceAllButton->setText(T(kTxtReplaceAll));
  CancelButton->setText(T(kTxtCancel));
}

void EditorReplaceDialog::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::LanguageChange) SetTexts();
}

QString EditorReplaceDialog::FindText() const { return FindEdit->text(); }
QString EditorReplaceDialog::ReplaceText() const { return ReplaceEdit->text(); }

bool ChooseFontAndColour(QWidget* parent, QFont& font, QColor& colour) {
  QDialog box(parent);
  box.setWindowTitle(T(kTxtFont));
  auto* layout = new QVBoxLayout(&box);
  auto* fonts = new QFontDialog(font, &box);
  fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  // Makes the font dialog an ordinary child widget that can sit in the layout instead of opening
  // as a window of its own.
  fonts->setWindowFlags(Qt::Widget);
  // The font part is a dialog of its own: Escape (or Enter) inside it ends
  // that part alone, which would hide it and leave an empty box. It ends
  // the whole box instead.
  QObject::connect(fonts, &QDialog::finished, &box, [&box](int result) {
    if (result == QDialog::Accepted) box.accept();
    else box.reject();
  });
  layout->addWidget(fonts);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(T(kTxtColour)));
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
    // The entry just added is the last one, hence count() - 1. A colour outside the list matches
    // none, and the combo box stays on its first entry, Black.
    if (QColor(c.rgb) == colour) colours->setCurrentIndex(colours->count() - 1);
  }
  row->addWidget(colours);
  row->addStretch();
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  // On a cancel the caller's font and colour are left untouched.
  if (box.exec() != QDialog::Accepted) return false;
  font = fonts->currentFont();
  // The colour comes from the data stored with the entry, not from its name.
  colour = colours->currentData().value<QColor>();
  return true;
}

}  // namespace kalorvisto

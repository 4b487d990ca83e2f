// The report editor's menus: the menu bar (Files, Print, Edit with its
// Characters submenu) and the popup menu of the right mouse button. Their
// captions and hints come from the text table (report_editor_texts.cpp).
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "report/ui/report_editor.h"

namespace kalorvisto {

void TEditForm::CreateMenus() {
  MainMenu1 = new QMenuBar(this);
  // The cast is unchecked: the editor must have its QVBoxLayout before the menus are made, or this
  // goes through a null pointer.
  static_cast<QVBoxLayout*>(layout())->setMenuBar(MainMenu1);
  CreateFilesMenu();
  CreatePrintMenu();
  CreateEditMenu();
  CreatePopupMenu();
}

// Adds an action with an empty caption, to be filled in later; an empty key means no shortcut. The
// menu owns the action, and because the connection is tied to the editor, the command is not
// called once the editor is gone.
QAction* TEditForm::AddMenuCommand(QMenu* menu, const QKeySequence& key, const std::function<void()>& command) {
  auto* a = menu->addAction(QString());
  if (!key.isEmpty()) {
    a->setShortcut(key);
    // The key works only while the focus is in this editor or one of its children, so the same key
    // can serve other windows of the program.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);  // the shortcut works wherever the focus is in the editor
  }
  connect(a, &QAction::triggered, this, command);
  return a;
}

void TEditForm::CreateFilesMenu() {
  Bestanden1 = MainMenu1->addMenu(QString());
  Nieuwtekstbestand1 = AddMenuCommand(Bestanden1, {}, [] {});  // present, does nothing
  Inlezentekstbestand1 = AddMenuCommand(Bestanden1, {}, [this] { FileOpen(); });
  Schrijventekstbestand1 = AddMenuCommand(Bestanden1, {}, [this] { FileSave(); });
  SchrijventekstbestandAls1 = AddMenuCommand(Bestanden1, {}, [this] { FileSaveAs(); });
  Bestanden1->addSeparator();
  // When the editor sits inside another widget, such as an MDI subwindow, that frame is what has
  // to close; a free-standing editor closes itself.
  Eindeteksteditor1 = AddMenuCommand(Bestanden1, {}, [this] {
    if (parentWidget()) parentWidget()->close();
    else close();
  });
}

void TEditForm::CreatePrintMenu() {
  Printer1 = MainMenu1->addMenu(QString());
  Afdrukkentekstfile1 = AddMenuCommand(Printer1, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); });
  Instellenprinter1 = AddMenuCommand(Printer1, {}, [this] { PageSetup(); });
  Kopbovenuitvoeroppapier1 = AddMenuCommand(Printer1, {}, [] {});
  BitmapLogobovenelkepagina1 = AddMenuCommand(Printer1, {}, [] {});
  Kaderlijnenrondom1 = AddMenuCommand(Printer1, {}, [this] { ToggleFrameLines(); });
  // A checkable action flips its own mark on a click. ToggleFrameLines then sets the mark from the
  // stored state, so the two agree even if that state was changed elsewhere; page numbering works
  // alike.
  Kaderlijnenrondom1->setCheckable(true);
  Printpreview1 = AddMenuCommand(Printer1, {}, [this] { Preview(); });
  Paginasnummeren1 = AddMenuCommand(Printer1, {}, [this] { TogglePageNumbering(); });
  Paginasnummeren1->setCheckable(true);
}

void TEditForm::CreateEditMenu() {
  Edit1 = MainMenu1->addMenu(QString());
  // Refreshed as the menu opens, so the commands match the text at that moment. Copy and Delete
  // refresh as well, since their shortcuts work without opening the menu.
  connect(Edit1, &QMenu::aboutToShow, this, [this] { UpdateEditCommands(); });
  Herstel1 = AddMenuCommand(Edit1, {}, [this] { RichEdit1->undo(); });
  Edit1->addSeparator();
  Zoeken1 = AddMenuCommand(Edit1, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FindText(); });
  ZoekVolgende1 = AddMenuCommand(Edit1, QKeySequence(Qt::CTRL | Qt::Key_N), [this] { FindNext(LastFindText); });
  // Off until FindText has opened the find box, and a disabled action ignores its shortcut too.
  // From then on FindNext goes on from the end of the selection: a three-letter hit at 10 is left
  // selected from 10 to 13, so the next search starts at 13.
  ZoekVolgende1->setEnabled(false);
  Vervangen1 = AddMenuCommand(Edit1, QKeySequence(Qt::CTRL | Qt::Key_R), [this] { ReplaceText(); });
  Edit1->addSeparator();
  Cut1 = AddMenuCommand(Edit1, QKeySequence(Qt::CTRL | Qt::Key_T), [this] { RichEdit1->cut(); });
  Copy1 = AddMenuCommand(Edit1, QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
    RichEdit1->copy();
    UpdateEditCommands();
  });
  Paste1 = AddMenuCommand(Edit1, QKeySequence(Qt::CTRL | Qt::Key_V), [this] { Paste(); });
  Delete1 = AddMenuCommand(Edit1, QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
    // textCursor() returns a copy, but an edit through it changes the document itself. Without a
    // selection nothing is removed.
    RichEdit1->textCursor().removeSelectedText();
    UpdateEditCommands();
  });
  Tekstschermschoon1 = AddMenuCommand(Edit1, {}, [this] { Clear(); });
  SelectAll1 = AddMenuCommand(Edit1, {}, [this] { RichEdit1->selectAll(); });
  Edit1->addSeparator();
  Karakters1 = Edit1->addMenu(QString());
  // The numbers are AlignClick's tags, not places in the menu: 0 left, 2 centre, 1 right.
  Left1 = AddMenuCommand(Karakters1, {}, [this] { AlignClick(0); });
  Center1 = AddMenuCommand(Karakters1, {}, [this] { AlignClick(2); });
  Right1 = AddMenuCommand(Karakters1, {}, [this] { AlignClick(1); });
  Wordwrap1 = AddMenuCommand(Karakters1, {}, [this] { ToggleWordWrap(); });
  Wordwrap1->setCheckable(true);
  Fonts1 = AddMenuCommand(Karakters1, {}, [this] { FontDialogCommand(); });
  Vet1 = AddMenuCommand(Karakters1, QKeySequence(Qt::CTRL | Qt::Key_B), [this] {
    // The button is flipped first because BoldButtonClick reads its state: on bold text the button
    // is down, the flip releases it and the weight becomes normal. Italic and underline below need
    // the same order.
    BoldButton->setChecked(!BoldButton->isChecked());
    BoldButtonClick();
  });
  Schuin1 = AddMenuCommand(Karakters1, QKeySequence(Qt::CTRL | Qt::Key_I), [this] {
    ItalicButton->setChecked(!ItalicButton->isChecked());
    ItalicButtonClick();
  });
  Onderstreept1 = AddMenuCommand(Karakters1, QKeySequence(Qt::CTRL | Qt::Key_U), [this] {
    UnderlineButton->setChecked(!UnderlineButton->isChecked());
    UnderlineButtonClick();
  });
}

// The popup menu, with its fixed captions.
void TEditForm::CreatePopupMenu() {
  // PopupMenu1 must exist before this runs; only its entries are made here. They carry no
  // shortcuts, because one key on two actions of the same scope is ambiguous and would trigger
  // neither.
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { UpdateEditCommands(); });
  Cut2 = PopupMenu1->addAction("C&ut", this, [this] { RichEdit1->cut(); });
  Copy2 = PopupMenu1->addAction("&Copy", this, [this] {
    RichEdit1->copy();
    UpdateEditCommands();
  });
  Paste2 = PopupMenu1->addAction("&Paste", this, [this] { Paste(); });
  Allesselecteren1 = PopupMenu1->addAction("&Select All", this, [this] { RichEdit1->selectAll(); });
  Printen1 = PopupMenu1->addAction("P&rint text", this, [this] { Print(); });
}

}  // namespace kalorvisto

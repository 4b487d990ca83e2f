// The main window's menus, built from their table: each item with the
// command it runs, its picture and shortcut, its caption and hint; and the
// recent files of the File menu.
#include "app/ui/main_window.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "app/ui/child_windows.h"
#include "app/ui/hint_routing.h"
#include "app/ui/main_window_pictures.h"
#include "input/ui/control_form.h"
#include "input/ui/problem_description_dialog.h"
#include "platform/ui/command_triggers.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

// Builds the main window's menus from one static table and keeps their texts current. BuildMenus
// walks the table once, creates an action for each item and the ten recent-file slots, and stores
// the pointers in window members that the tool bar and the other commands then use. ApplyMenuTexts
// walks the same table to put the captions and hints on those actions, so it needs BuildMenus
// first. MRUGDisplay refreshes the recent-file slots from the list held by road_, and runs again
// after one of them has been used.
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

}  // namespace

// One entry of a menu: an item, a separator, or the place of the recent
// files (the items MRUG1 to MRUG10, which open the list's entries).
struct TMDIAppForm::MenuEntry {
  // Item is the default, so an ordinary entry leaves the kind out. The other two kinds leave name,
  // item and run null, so the kind must be tested before any of these is used.
  enum Kind { Item, Separator, RecentFiles } kind = Item;
  const char* name = nullptr;             // the item's object name
  // A pointer to member rather than an action: the table is static and holds nothing that belongs
  // to one window, and the action is reached as this->*item.
  QAction* TMDIAppForm::*item = nullptr;  // where the window keeps it
  // A plain function pointer takes only lambdas without captures, which is why the window comes in
  // as the argument.
  void (*run)(TMDIAppForm&) = nullptr;    // what the item runs
  // The command of the list it runs: the roads settle by its kind, and the
  // tests find every such item by it.
  std::optional<ProblemCommand> command = {};
  // The picture is either one of the style's standard icons or a glyph; no entry of the table
  // gives both, and some give neither.
  std::optional<QStyle::StandardPixmap> icon = {};
  std::optional<Glyph> glyph = {};
  QKeySequence shortcut = {};
  // Its caption and hint; -1: the language texts set them by the dimension.
  int caption = -1, hint = -1;
};

// One menu of the menu bar. The order of the entries is their order on the screen, as BuildMenus
// adds them one after another.
struct TMDIAppForm::MenuOfTheTable {
  QMenu* TMDIAppForm::*menu;
  const char* titlePrefix;
  int title, tip;  // tip -1: none
  std::vector<MenuEntry> entries;
};

// The table is built at the first call and shared by the later ones. Standard shortcuts such as
// QKeySequence::Open take the platform's key bindings at that moment, so the first call has to
// come after the application object exists.
const std::vector<TMDIAppForm::MenuOfTheTable>& TMDIAppForm::MenuTable() {
  using E = MenuEntry;
  using W = TMDIAppForm;
  const E separator{.kind = E::Separator};
  static const std::vector<MenuOfTheTable> table = {
      {&W::FileMenu, "|| ", 1, 2,
       {{.name = "Nieuwprobleem1", .item = &W::Nieuwprobleem1, .run = [](W& w) { w.road_.NewProblemCommand(); },
         .command = ProblemCommand::New, .icon = QStyle::SP_FileIcon, .shortcut = QKeySequence::New, .caption = 3,
         .hint = 4},
        {.name = "OpenItem", .item = &W::OpenItem, .run = [](W& w) { w.road_.OpenCommand(); },
         .command = ProblemCommand::Open, .icon = QStyle::SP_DialogOpenButton, .shortcut = QKeySequence::Open,
         .caption = 5, .hint = 6},
        {.kind = E::RecentFiles},
        {.name = "Wissenlijst1", .item = &W::Wissenlijst1, .run = [](W& w) { w.Wissenlijst1Click(); },
         .caption = 1107, .hint = 9104},
        separator,
        {.name = "SaveItem", .item = &W::SaveItem, .run = [](W& w) { w.road_.SaveCommand(); },
         .command = ProblemCommand::Save, .icon = QStyle::SP_DialogSaveButton, .shortcut = QKeySequence::Save,
         .caption = 7, .hint = 8},
        {.name = "BewaarAls1", .item = &W::BewaarAls1, .run = [](W& w) { w.road_.SaveAsCommand(); },
         .command = ProblemCommand::SaveAs, .caption = 9, .hint = 10},
        separator,
        {.name = "Berekening1", .item = &W::Berekening1, .run = [](W& w) { w.road_.Calculate(); },
         .command = ProblemCommand::Calculate, .glyph = Glyph::Calculate, .shortcut = QKeySequence(Qt::Key_F9),
         .caption = 11, .hint = 12},
        separator,
        {.name = "ExitItem", .item = &W::ExitItem, .run = [](W& w) { w.ExitItemClick(); },
         .command = ProblemCommand::Exit, .icon = QStyle::SP_DialogCloseButton, .caption = 13, .hint = 14}}},
      {&W::InvoerControle1, "", 15, 16,
       {{.name = "EenofDriedimensionaal1", .item = &W::EenofDriedimensionaal1,
         .run = [](W& w) { w.EenofDriedimensionaal1Click(); }, .caption = 737, .hint = 9105},
        separator,
        {.name = "Beschrijvingprobleem1", .item = &W::Beschrijvingprobleem1,
         .run = [](W& w) { OpenProblemDescriptionDialog(w.mdi_); }, .glyph = Glyph::Description, .caption = 17,
         .hint = 18},
        {.name = "GroothedenLagen", .item = &W::GroothedenLagen, .run = [](W& w) { w.GroothedenLagenClick(); },
         .glyph = Glyph::Layers},
        {.name = "RandvoorwaardenLinkerzijde", .item = &W::RandvoorwaardenLinkerzijde,
         .run = [](W& w) { w.RandvoorwaardenLinkerzijdeClick(); }, .glyph = Glyph::Boundary},
        {.name = "Stuurgrootheden1", .item = &W::Stuurgrootheden1,
         .run = [](W& w) { OpenControlQuantitiesForm(w.mdi_); }, .glyph = Glyph::Control, .caption = 25,
         .hint = 26},
        separator,
        {.name = "Echoinvoergegevens1", .item = &W::Echoinvoergegevens1, .run = [](W& w) { w.road_.EchoInput(); },
         .command = ProblemCommand::Echo, .caption = 27, .hint = 28}}},
      {&W::Uitvoer1, "", 42, -1,
       {{.name = "Numeriek1", .item = &W::Numeriek1, .run = [](W& w) { w.road_.NumericalOutput(); },
         .command = ProblemCommand::NumericalOutput, .glyph = Glyph::Numbers, .caption = 29, .hint = 30},
        {.name = "GrafischeWeergaveRekenresultaten", .item = &W::GrafischeWeergaveRekenresultaten,
         .run = [](W& w) { w.road_.GraphButton(); }, .command = ProblemCommand::Graph, .glyph = Glyph::Graph,
         .caption = 31, .hint = 32},
        {.name = "Grafischeweergaverooster1", .item = &W::Grafischeweergaverooster1,
         .run = [](W& w) { w.road_.MeshView(); }, .command = ProblemCommand::MeshView, .glyph = Glyph::Grid}}},
      {&W::Opties, "", 36, 43,
       {{.name = "UitvoerNEDERLANDS1", .item = &W::UitvoerNEDERLANDS1,
         .run = [](W& w) { w.UitvoerNEDERLANDS1Click(); }, .caption = 37, .hint = 44},
        {.name = "Uitvoerwetenschappelijkformaat1", .item = &W::Uitvoerwetenschappelijkformaat1,
         .run = [](W& w) { w.Uitvoerwetenschappelijkformaat1Click(); }, .caption = 1110, .hint = 9101},
        separator,
        {.name = "Calculator1", .item = &W::Calculator1, .run = [](W& w) { w.Calculator1Click(); }, .caption = 46,
         .hint = 47},
        {.name = "Achtergrondwerkblad1", .item = &W::Achtergrondwerkblad1,
         .run = [](W& w) { w.Achtergrondwerkblad1Click(); }, .caption = 48, .hint = 49},
        {.name = "Aanpassenformaatschermen1", .item = &W::Aanpassenformaatschermen1,
         .run = [](W& w) { w.Aanpassenformaatschermen1Click(); }, .caption = 1004, .hint = 1001}}},
      {&W::Help1, "", 33, 1223,
       {{.name = "Hulpindex1", .item = &W::Hulpindex1, .run = [](W& w) { w.SpeedButton2Click(); },
         .icon = QStyle::SP_DialogHelpButton, .caption = 34, .hint = 39},
        separator,
        {.name = "About1", .item = &W::About1, .run = [](W& w) { OpenAboutBox(w.mdi_); }, .caption = 35,
         .hint = 9103},
        {.name = "Begrenzingen1", .item = &W::Begrenzingen1, .run = [](W& w) { w.Begrenzingen1Click(); },
         .caption = 56, .hint = 9102},
        separator,
        {.name = "Email1", .item = &W::Email1, .run = [](W& w) { w.Email1Click(); }, .caption = 50, .hint = 51},
        {.name = "Homepage1", .item = &W::Homepage1, .run = [](W& w) { w.Homepage1Click(); }, .caption = 52,
         .hint = 53},
        {.name = "Controlevoornieuwereversie1", .item = &W::Controlevoornieuwereversie1,
         .run = [](W& w) { w.Controlevoornieuwereversie1Click(true); }, .caption = 54, .hint = 55}}},
  };
  return table;
}

// Has to run before BuildToolBar, which hands the actions stored here to its buttons as their
// default actions. Menus and recent-file slots get no text here: ApplyMenuTexts and MRUGDisplay
// supply it.
void TMDIAppForm::BuildMenus() {
  auto action = [this](const QString& name, std::optional<ProblemCommand> command, std::function<void()> run) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    // The window is the connection's context, so the connection ends with it. The checked flag of
    // triggered is dropped, since run takes no argument.
    connect(a, &QAction::triggered, this, std::move(run));
    // Items without a command, such as EenofDriedimensionaal1, stay unmarked.
    if (command) NameProblemCommand(a, *command);
    return a;
  };
  for (const MenuOfTheTable& m : MenuTable()) {
    QMenu* menu = menuBar()->addMenu(QString());
    this->*m.menu = menu;
    for (const MenuEntry& e : m.entries) {
      switch (e.kind) {
        case MenuEntry::Separator: menu->addSeparator(); break;
        case MenuEntry::RecentFiles:
          // The ten slots are made once and kept; MRUGDisplay later only shows, hides and relabels
          // them. The index counts from 0 but the name and the list position from 1: k = 0 gives
          // MRUG1, is kept in MRUG[0] and opens recent file 1.
          for (int k = 0; k < 10; ++k) {
            QAction* a = action(QString("MRUG%1").arg(k + 1), ProblemCommand::RecentFile, [this, k] {
              road_.OpenRecentFile(k + 1);
              MRUGDisplay();
            });
            MRUG[static_cast<std::size_t>(k)] = a;
            menu->addAction(a);
          }
          break;
        case MenuEntry::Item: {
          const auto run = e.run;
          QAction* a = action(e.name, e.command, [this, run] { run(*this); });
          if (e.icon) a->setIcon(style()->standardIcon(*e.icon));
          if (e.glyph) SetGlyph(a, *e.glyph);
          if (!e.shortcut.isEmpty()) a->setShortcut(e.shortcut);
          this->*e.item = a;
          menu->addAction(a);
          break;
        }
      }
    }
  }
}

// Changes texts only, so it can be repeated on the same actions. Items with caption -1, such as
// GroothedenLagen, are passed over here; DimensionApplied sets that one's text.
void TMDIAppForm::ApplyMenuTexts() {
  for (const MenuOfTheTable& m : MenuTable()) {
    QMenu* menu = this->*m.menu;
    menu->setTitle(m.titlePrefix + T(m.title));
    // Uitvoer1 has tip -1 and so gets no tool tip.
    if (m.tip >= 0) menu->setToolTip(T(m.tip));
    for (const MenuEntry& e : m.entries)
      if (e.kind == MenuEntry::Item && e.caption >= 0) ShowHint(this->*e.item, e.caption, e.hint);
  }
}

// One hint text feeds both the tool tip and the status tip, through ShortHint and LongHint, and is
// also kept whole in the "hint" property. A negative captionId leaves the caption as it is; hintId
// has no such escape and must be a real text number.
void TMDIAppForm::ShowHint(QAction* action, int captionId, int hintId) {
  if (captionId >= 0) action->setText(T(captionId));
  const QString hint = T(hintId);
  action->setToolTip(ShortHint(hint));
  action->setStatusTip(LongHint(hint));
  action->setProperty("hint", hint);
}

void TMDIAppForm::MRUGDisplay() {
  // The error_code form of exists does not throw: a path that cannot be examined, for instance on
  // a drive that is not there, counts as not existing.
  const auto items = road_.Recent().MenuItems([](const std::string& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
  });
  Wissenlijst1->setVisible(road_.Recent().ClearListVisible());
  // The list may give at most ten items, the number of slots that BuildMenus fills.
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* a = MRUG[i];
    a->setVisible(items[i].visible);
    a->setText(Q(items[i].caption));
    a->setStatusTip(Q(items[i].hint));
    a->setToolTip(Q(items[i].hint));
    // The empty icon matters: a slot is reused for other files, and without it an earlier warning
    // sign would stay on.
    a->setIcon(items[i].visible && items[i].grey ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
  }
}

}  // namespace kalorvisto

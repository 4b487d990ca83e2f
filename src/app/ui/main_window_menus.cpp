// The main window's menus: their items, the commands they run, their
// pictures and shortcuts, their captions and hints, and the recent files of
// the File menu.
#include "app/ui/main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <filesystem>
#include <system_error>

#include "app/ui/child_windows.h"
#include "app/ui/hint_routing.h"
#include "app/ui/main_window_pictures.h"
#include "input/ui/control_form.h"
#include "input/ui/problem_description_dialog.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

}  // namespace

void TMDIAppForm::BuildMenus() {
  QStyle* st = style();
  auto action = [this](const QString& name, auto slot) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  // An item of a command that touches the problem names its command: the
  // roads settle by its kind, and the tests find every such item by it.
  auto command = [&action](const QString& name, ProblemCommand c, auto slot) {
    QAction* a = action(name, slot);
    a->setProperty(kProblemCommandProperty, static_cast<int>(c));
    return a;
  };
  FileMenu = menuBar()->addMenu(QString());
  Nieuwprobleem1 = command("Nieuwprobleem1", ProblemCommand::New, [this] { road_.NewProblemCommand(); });
  Nieuwprobleem1->setIcon(st->standardIcon(QStyle::SP_FileIcon));
  Nieuwprobleem1->setShortcut(QKeySequence::New);
  OpenItem = command("OpenItem", ProblemCommand::Open, [this] { road_.OpenCommand(); });
  OpenItem->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
  OpenItem->setShortcut(QKeySequence::Open);
  SaveItem = command("SaveItem", ProblemCommand::Save, [this] { road_.SaveCommand(); });
  SaveItem->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
  SaveItem->setShortcut(QKeySequence::Save);
  BewaarAls1 = command("BewaarAls1", ProblemCommand::SaveAs, [this] { road_.SaveAsCommand(); });
  Berekening1 = command("Berekening1", ProblemCommand::Calculate, [this] { road_.Calculate(); });
  SetGlyph(Berekening1, Glyph::Calculate);
  Berekening1->setShortcut(QKeySequence(Qt::Key_F9));
  ExitItem = command("ExitItem", ProblemCommand::Exit, [this] { ExitItemClick(); });
  ExitItem->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
  Wissenlijst1 = action("Wissenlijst1", [this] { Wissenlijst1Click(); });
  FileMenu->addAction(Nieuwprobleem1);
  FileMenu->addAction(OpenItem);
  for (int k = 0; k < 10; ++k) {
    MRUG[static_cast<std::size_t>(k)] = command(QString("MRUG%1").arg(k + 1), ProblemCommand::RecentFile, [this, k] {
      road_.OpenRecentFile(k + 1);
      MRUGDisplay();
    });
    FileMenu->addAction(MRUG[static_cast<std::size_t>(k)]);
  }
  FileMenu->addAction(Wissenlijst1);
  FileMenu->addSeparator();
  FileMenu->addAction(SaveItem);
  FileMenu->addAction(BewaarAls1);
  FileMenu->addSeparator();
  FileMenu->addAction(Berekening1);
  FileMenu->addSeparator();
  FileMenu->addAction(ExitItem);

  InvoerControle1 = menuBar()->addMenu(QString());
  EenofDriedimensionaal1 = action("EenofDriedimensionaal1", [this] { EenofDriedimensionaal1Click(); });
  Beschrijvingprobleem1 = action("Beschrijvingprobleem1", [this] { OpenProblemDescriptionDialog(mdi_); });
  SetGlyph(Beschrijvingprobleem1, Glyph::Description);
  GroothedenLagen = action("GroothedenLagen", [this] { GroothedenLagenClick(); });
  SetGlyph(GroothedenLagen, Glyph::Layers);
  RandvoorwaardenLinkerzijde = action("RandvoorwaardenLinkerzijde", [this] { RandvoorwaardenLinkerzijdeClick(); });
  SetGlyph(RandvoorwaardenLinkerzijde, Glyph::Boundary);
  Stuurgrootheden1 = action("Stuurgrootheden1", [this] { OpenControlQuantitiesForm(mdi_); });
  SetGlyph(Stuurgrootheden1, Glyph::Control);
  Echoinvoergegevens1 = command("Echoinvoergegevens1", ProblemCommand::Echo, [this] { road_.EchoInput(); });
  InvoerControle1->addAction(EenofDriedimensionaal1);
  InvoerControle1->addSeparator();
  InvoerControle1->addAction(Beschrijvingprobleem1);
  InvoerControle1->addAction(GroothedenLagen);
  InvoerControle1->addAction(RandvoorwaardenLinkerzijde);
  InvoerControle1->addAction(Stuurgrootheden1);
  InvoerControle1->addSeparator();
  InvoerControle1->addAction(Echoinvoergegevens1);

  Uitvoer1 = menuBar()->addMenu(QString());
  Numeriek1 = command("Numeriek1", ProblemCommand::NumericalOutput, [this] { road_.NumericalOutput(); });
  SetGlyph(Numeriek1, Glyph::Numbers);
  GrafischeWeergaveRekenresultaten =
      command("GrafischeWeergaveRekenresultaten", ProblemCommand::Graph, [this] { road_.GraphButton(); });
  SetGlyph(GrafischeWeergaveRekenresultaten, Glyph::Graph);
  Grafischeweergaverooster1 =
      command("Grafischeweergaverooster1", ProblemCommand::MeshView, [this] { road_.MeshView(); });
  SetGlyph(Grafischeweergaverooster1, Glyph::Grid);
  Uitvoer1->addAction(Numeriek1);
  Uitvoer1->addAction(GrafischeWeergaveRekenresultaten);
  Uitvoer1->addAction(Grafischeweergaverooster1);

  Opties = menuBar()->addMenu(QString());
  UitvoerNEDERLANDS1 = action("UitvoerNEDERLANDS1", [this] { UitvoerNEDERLANDS1Click(); });
  Calculator1 = action("Calculator1", [this] { Calculator1Click(); });
  Achtergrondwerkblad1 = action("Achtergrondwerkblad1", [this] { Achtergrondwerkblad1Click(); });
  Aanpassenformaatschermen1 = action("Aanpassenformaatschermen1", [this] { Aanpassenformaatschermen1Click(); });
  Uitvoerwetenschappelijkformaat1 =
      action("Uitvoerwetenschappelijkformaat1", [this] { Uitvoerwetenschappelijkformaat1Click(); });
  Opties->addAction(UitvoerNEDERLANDS1);
  Opties->addAction(Uitvoerwetenschappelijkformaat1);
  Opties->addSeparator();
  Opties->addAction(Calculator1);
  Opties->addAction(Achtergrondwerkblad1);
  Opties->addAction(Aanpassenformaatschermen1);

  Help1 = menuBar()->addMenu(QString());
  Hulpindex1 = action("Hulpindex1", [this] { SpeedButton2Click(); });
  Hulpindex1->setIcon(st->standardIcon(QStyle::SP_DialogHelpButton));
  About1 = action("About1", [this] { OpenAboutBox(mdi_); });
  Begrenzingen1 = action("Begrenzingen1", [this] { Begrenzingen1Click(); });
  Email1 = action("Email1", [this] { Email1Click(); });
  Homepage1 = action("Homepage1", [this] { Homepage1Click(); });
  Controlevoornieuwereversie1 =
      action("Controlevoornieuwereversie1", [this] { Controlevoornieuwereversie1Click(true); });
  Help1->addAction(Hulpindex1);
  Help1->addSeparator();
  Help1->addAction(About1);
  Help1->addAction(Begrenzingen1);
  Help1->addSeparator();
  Help1->addAction(Email1);
  Help1->addAction(Homepage1);
  Help1->addAction(Controlevoornieuwereversie1);
}

void TMDIAppForm::ShowHint(QAction* action, int captionId, int hintId) {
  if (captionId >= 0) action->setText(T(captionId));
  const QString hint = T(hintId);
  action->setToolTip(ShortHint(hint));
  action->setStatusTip(LongHint(hint));
  action->setProperty("hint", hint);
}

void TMDIAppForm::MRUGDisplay() {
  const auto items = road_.Recent().MenuItems([](const std::string& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
  });
  Wissenlijst1->setVisible(road_.Recent().ClearListVisible());
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* a = MRUG[i];
    a->setVisible(items[i].visible);
    a->setText(Q(items[i].caption));
    a->setStatusTip(Q(items[i].hint));
    a->setToolTip(Q(items[i].hint));
    a->setIcon(items[i].visible && items[i].grey ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
  }
}

}  // namespace kalorvisto

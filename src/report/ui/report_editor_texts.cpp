// Every caption and hint the report editor takes from the text table, set
// as it is created and again at every switch of the language.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QVariant>

#include "report/ui/report_editor.h"
#include "report/ui/report_editor_shared.h"

namespace kalorvisto {

using namespace editor_shared;

namespace {
// A menu item's hint goes where the main window's go: to the hint beside
// the highlighted item and to the status area, never as a tool tip over the
// open menu (the menus show none). The tool tip keeps it for the toolbar
// buttons that copy it.
void SetMenuItemHint(QAction* item, const QString& hint) {
  item->setToolTip(hint);
  item->setStatusTip(hint);
  item->setProperty("hint", hint);
}
}  // namespace

void TEditForm::SetTexts() {
  const struct {
    QAction* action;
    int text;
    int hint;
  } items[] = {
      {Nieuwtekstbestand1, 568, 626}, {Inlezentekstbestand1, 569, 618}, {Schrijventekstbestand1, 570, 637},
      {SchrijventekstbestandAls1, 571, 636}, {Eindeteksteditor1, 572, 613}, {Afdrukkentekstfile1, 575, 600},
      {Instellenprinter1, 576, 619}, {Kopbovenuitvoeroppapier1, 577, 622}, {BitmapLogobovenelkepagina1, 578, 602},
      {Kaderlijnenrondom1, 579, 0}, {Printpreview1, 580, 580}, {Paginasnummeren1, 646, 647},
      {Herstel1, 581, 617}, {Zoeken1, 582, 643}, {ZoekVolgende1, 583, 644}, {Vervangen1, 584, 641},
      {Cut1, 585, 608}, {Copy1, 586, 605}, {Paste1, 587, 629}, {Delete1, 588, 611},
      {Tekstschermschoon1, 589, 639}, {SelectAll1, 590, 638}, {Left1, 592, 624}, {Center1, 594, 604},
      {Right1, 593, 635}, {Wordwrap1, 595, 642}, {Fonts1, 596, 615}, {Vet1, 597, 0}, {Schuin1, 598, 0},
      {Onderstreept1, 599, 0}};
  for (const auto& it : items) {
    it.action->setText(T(it.text));
    if (it.hint) SetMenuItemHint(it.action, T(it.hint));
  }
  Bestanden1->setTitle(T(567));
  Printer1->setTitle(T(574));
  Edit1->setTitle(T(573));
  Karakters1->setTitle(T(591));
  SetMenuItemHint(Karakters1->menuAction(), T(621));
  SetMenuItemHint(Allesselecteren1, T(601));
  SetMenuItemHint(Copy2, T(606));
  SetMenuItemHint(Cut2, T(609));
  SetMenuItemHint(Paste2, T(630));
  SetMenuItemHint(Printen1, T(633));
  const struct {
    QWidget* widget;
    int hint;
  } hints[] = {{BoldButton, 603},     {CopyButton, 607},   {CutButton, 610},    {FontName, 614},
               {FontSize, 616},       {ItalicButton, 620}, {OpenButton, 627},   {PasteButton, 587},
               {PrintButton, 632},    {RichEdit1, 634},    {SaveButton, 636},   {UnderlineButton, 640},
               {UndoButton, 617},     {SpeedButton1, 619}, {BitBtn3, 1223},     {PDFKnop, 1025},
               {WordEditor, 1021},    {OpenOfficeWriter, 1022}, {SpeedButton3, 1041}, {SpeedButton5, 1042},
               {SpeedButton6, 1040},  {SpeedButton8, 1043}, {CheckBox1, 1172},  {SpeedButton17, 1224}};
  for (const auto& h : hints) h.widget->setToolTip(T(h.hint));
  setToolTip(T(612));
  LeftAlign->setToolTip(Left1->toolTip());
  CenterAlign->setToolTip(Center1->toolTip());
  RightAlign->setToolTip(Right1->toolTip());
  SpeedButton2->setToolTip(Printpreview1->toolTip());
  BitBtn3->setText(T(33));
  BitBtn1->setText(T(329));
  CheckBox1->setText(QString(QChar(0x2191)) + " " + T(1171) + " " + QChar(0x2191));
  Label1->setText(T(1039));
}

}  // namespace kalorvisto

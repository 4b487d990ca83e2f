// The widgets of the 3D view's settings window, one function per panel: in
// the group of the problem the visible nodes, the visible categories, the
// section plane and the outer plane; in the general group the plot options,
// the print direction, the clipboard format, the font, the node diameter
// and Close and Help. Every text comes back through texts_, so that a
// language switch reaches an open window at once.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "model3d/ui/view_settings_window.h"
#include "platform/ui/command_triggers.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "views3d/view_session.h"

namespace kalorvisto {

namespace {

// The std::string is read as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Looks the text up at the moment of the call. The panels therefore hand texts_ lambdas that call
// T again, never a finished string, which would stay in the old language.
QString T(int id) { return Q(Txt(id)); }

}  // namespace

// ---- building blocks -------------------------------------------------------------------------

QVBoxLayout* TKalorvistoZichtBareKnopen::AddGroup(QHBoxLayout* outer, int title, int hint) {
  // The group starts without a parent; adding it to the outer layout gives it one. The layout
  // returned is already installed on the group, so the caller's widgets end up inside the group
  // and are deleted with it.
  auto* group = new QGroupBox;
  // The numbers are captured by value because the lambdas are called again after this function has
  // returned.
  texts_.Text(group, [title] { return T(title); }, [hint] { return T(hint); });
  outer->addWidget(group);
  return new QVBoxLayout(group);
}

// The button comes back without a parent and without a handler. Each panel connects it to its own
// Apply method and puts it in its layout.
QPushButton* TKalorvistoZichtBareKnopen::NewApplyButton() {
  auto* b = new QPushButton;
  texts_.Text(b, [] { return T(673); }, [] { return T(897); });
  return b;
}

// Creates the box, stores it through `box` in the window's member and gives it the state `on`. The
// handler hangs on clicked, which Qt emits for the user's click but not for setChecked. So
// handlers may set one another's boxes without starting a chain, but must then update the other
// option's model field themselves.
void TKalorvistoZichtBareKnopen::AddOption(QVBoxLayout* options, QCheckBox*& box, int text, bool on,
                                          std::function<void(bool)> clicked) {
  box = new QCheckBox;
  texts_.Text(box, [text] { return T(text); });
  box->setChecked(on);
  connect(box, &QCheckBox::clicked, this, std::move(clicked));
  options->addWidget(box);
}

// ---- the settings of the problem ---------------------------------------------------------------

void TKalorvistoZichtBareKnopen::BuildVisibleNodesPanel(QVBoxLayout* job) {
  // Read once as the panel is built: the count shown and the range in Edit1 both come from it and
  // do not follow a later change of the model.
  const int total = Model().Data3D.NodeTotal();
  auto* nodes = new QGroupBox;
  texts_.Text(nodes, [] { return T(805); });
  auto* nl = new QGridLayout(nodes);
  nl->addWidget(texts_.Label([] { return T(147) + ":  3,4,7-10,2 = " + T(806) + "3,4,7,8,9,10,2"; }), 0, 0, 1, 3);
  nl->addWidget(texts_.Label([] { return T(808); }), 1, 0);
  nl->addWidget(new QLabel(QString::number(total)), 1, 1);
  // The whole range to begin with: with 40 nodes the field reads "1-40". ApplyVisibleNodes runs
  // only on the button, so typing alone changes nothing in the view.
  Edit1 = new QLineEdit("1-" + QString::number(total));
  texts_.Text(Edit1, nullptr, [] { return T(896); });
  nl->addWidget(Edit1, 2, 0, 1, 2);
  auto* apply = NewApplyButton();
  connect(apply, &QPushButton::clicked, this, [this] { ApplyVisibleNodes(); });
  nl->addWidget(apply, 2, 2);
  job->addWidget(nodes);
}

void TKalorvistoZichtBareKnopen::BuildVisibleCategoriesPanel(QVBoxLayout* job) {
  const TData3D& d = Model().Data3D;
  auto* cats = new QGroupBox;
  texts_.Text(cats, [] { return T(809); });
  auto* cl = new QGridLayout(cats);
  cl->addWidget(texts_.Label([] { return T(147) + ":  3,4,7-10,2 = " + T(807) + "3,4,7,8,9,10,2"; }), 0, 0, 1, 4);
  cl->addWidget(texts_.Label([] { return T(810); }), 1, 0);
  cl->addWidget(new QLabel(QString::number(d.NCategorien)), 1, 1);
  Edit2 = new QLineEdit;
  texts_.Text(Edit2, nullptr, [] { return T(896); });
  auto* apply = NewApplyButton();
  // With fewer than two categories there is nothing to choose: the field shows a message instead
  // of a range, takes no input, and its button is off. The message goes through Say so that it
  // follows the language, while a range such as "1-5" needs no translation and is set once.
  if (d.NCategorien < 2) {
    QLineEdit* e2 = Edit2;
    texts_.Say([e2] { e2->setText(T(916)); });
    Edit2->setReadOnly(true);
    apply->setEnabled(false);
  } else {
    Edit2->setText("1-" + QString::number(d.NCategorien));
  }
  connect(apply, &QPushButton::clicked, this, [this] { ApplyVisibleCategories(); });
  cl->addWidget(Edit2, 2, 0, 1, 3);
  cl->addWidget(apply, 2, 3);
  cl->addWidget(texts_.Label([] { return T(1105); }), 3, 0);
  auto* down = new QToolButton;
  down->setArrowType(Qt::DownArrow);
  down->setObjectName("CategoryDown");
  auto* up = new QToolButton;
  up->setArrowType(Qt::UpArrow);
  up->setObjectName("CategoryUp");
  // The arrows pass a step, not a category number: up is +1 and down is -1.
  connect(up, &QToolButton::clicked, this, [this] { ChooseOneCategory(1); });
  connect(down, &QToolButton::clicked, this, [this] { ChooseOneCategory(-1); });
  Label17 = new QLabel("1");
  cl->addWidget(down, 3, 1);
  cl->addWidget(up, 3, 2);
  cl->addWidget(Label17, 3, 3);
  // A temperature picture shows every category.
  cats->setVisible(!Model().TemperatureMode);
  job->addWidget(cats);
}

// Lays out the axis choice, the table with the model's extent, the two limits and the half-way box
// in one grid of three columns. Only the apply button calls ApplySection; the axis list and the
// half-way box have handlers of their own.
void TKalorvistoZichtBareKnopen::BuildSectionPanel(QVBoxLayout* job) {
  auto* section = new QGroupBox;
  texts_.Text(section, [] { return T(889); });
  auto* sl = new QGridLayout(section);
  sl->addWidget(texts_.Label([] { return T(890); }), 0, 0, 1, 3);
  sl->addWidget(texts_.Label([] { return T(891); }), 1, 0);
  ComboBox1 = new QComboBox;
  // The four empty items must exist before the texts are set, since setItemText does nothing for
  // an index that is not there. Renaming them in place also keeps the chosen axis when the
  // language changes, which clearing and refilling the list would lose.
  ComboBox1->addItems({QString(), QString(), QString(), QString()});
  texts_.Say([this] {
    const QString items[] = {T(898) + " X-" + T(892), T(898) + " Y-" + T(892), T(898) + " Z-" + T(892), T(1106)};
    for (int i = 0; i < 4; ++i) ComboBox1->setItemText(i, items[i]);
  });
  sl->addWidget(ComboBox1, 1, 1, 1, 2);
  // The model's extent per axis, to read only.
  StringGrid2 = new QTableWidget(3, 4);
  StringGrid2->setObjectName("StringGrid2");
  texts_.Say([this] {
    StringGrid2->setHorizontalHeaderLabels({T(887), T(885) + " [m]", T(886) + " [m]", QString::fromUtf8("Δ [m]")});
  });
  StringGrid2->verticalHeader()->hide();
  StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid2->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid2->setFocusPolicy(Qt::NoFocus);
  StringGrid2->setToolTip("Read only");
  StringGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Filled through Say like the captions, so the figures are written anew whenever the texts are.
  texts_.Say([this] { ShowModelExtent(); });
  // Both scroll bars are off, so a row that does not fit could not be reached. The height is
  // therefore the header, the frame at top and bottom, and the three rows: a header of 25, a frame
  // of 1 and rows of 30 give 25 + 2 + 90 = 117 pixels.
  int gridHeight = StringGrid2->horizontalHeader()->sizeHint().height() + 2 * StringGrid2->frameWidth();
  for (int r = 0; r < 3; ++r) gridHeight += StringGrid2->rowHeight(r);
  StringGrid2->setFixedHeight(gridHeight);
  // The table takes grid rows 2 to 4, which is why the captions of the limits go on in row 5.
  sl->addWidget(StringGrid2, 2, 0, 3, 3);
  SectionAxisLabel = new QLabel;
  SectionMin = new QLineEdit;
  SectionMax = new QLineEdit;
  texts_.Text(SectionMin, nullptr, [] { return T(896); });
  texts_.Text(SectionMax, nullptr, [] { return T(896); });
  sl->addWidget(texts_.Label([] { return T(885) + " [m]"; }), 5, 1);
  sl->addWidget(texts_.Label([] { return T(886) + " [m]"; }), 5, 2);
  sl->addWidget(SectionAxisLabel, 6, 0);
  sl->addWidget(SectionMin, 6, 1);
  sl->addWidget(SectionMax, 6, 2);
  CheckBox14 = new QCheckBox;
  texts_.Text(CheckBox14, [] { return T(1165); });
  sl->addWidget(CheckBox14, 7, 0);
  auto* apply = NewApplyButton();
  sl->addWidget(apply, 7, 2);
  Label12 = new QLabel;
  sl->addWidget(Label12, 8, 0, 1, 3);
  sl->addWidget(texts_.Label([] { return T(926); }), 9, 0, 1, 3);
  job->addWidget(section);
  // Qt emits activated only for a choice by the user, so setting the index from code does not call
  // ChooseSectionAxis.
  connect(ComboBox1, &QComboBox::activated, this, [this](int i) { ChooseSectionAxis(i); });
  connect(CheckBox14, &QCheckBox::clicked, this, [this](bool on) { HalfWay(on); });
  connect(apply, &QPushButton::clicked, this, [this] { ApplySection(); });
  for (QLineEdit* e : {SectionMin, SectionMax})
    connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
      // Filters each edit as it is typed or pasted. The text is stripped in a copy and compared
      // with the field.
      std::string s = t.toStdString();
      StripToNumberChars(s);
      // When nothing was stripped the field is left alone, because setText would move the cursor
      // to the end in the middle of the user's typing.
      if (Q(s) == t) return;
      // setText emits textChanged but not textEdited, so this handler does not call itself. It
      // also clears the modified mark, which is why the mark is set again next.
      e->setText(Q(s));
      e->setModified(true);  // still typed: read as typed
    });
}

// Offers the six outer faces and a seventh entry, index 6, which the plot options select when they
// take over from a single face. A choice in the list has no effect until the apply button calls
// ApplyOuterPlane.
void TKalorvistoZichtBareKnopen::BuildOuterPlanePanel(QVBoxLayout* job) {
  TData3D& d = Model().Data3D;
  auto* plane = new QGroupBox;
  texts_.Text(plane, [] { return T(919); });
  auto* pl = new QHBoxLayout(plane);
  ComboBox2 = new QComboBox;
  // Seven empty items as placeholders; the Say below names them by index and leaves the chosen one
  // as it is.
  for (int i = 0; i < 7; ++i) ComboBox2->addItem(QString());
  texts_.Say([this] {
    const QString p = T(749);
    const QString items[] = {"X-Y " + p + "; Z=Zmin", "X-Y " + p + "; Z=Zmax", "X-Z " + p + "; Y=Ymin",
                             "X-Z " + p + "; Y=Ymax", "Y-Z " + p + "; X=Xmin", "Y-Z " + p + "; X=Xmax", T(907)};
    for (int i = 0; i < 7; ++i) ComboBox2->setItemText(i, items[i]);
  });
  // A negative plane number is corrected in the model itself, while one above 6 is only limited
  // for the list: -1 becomes 0 in both, but 9 shows entry 6 and stays 9 in the model.
  if (d.WelkVlakKnopenZichtbaar < 0) d.WelkVlakKnopenZichtbaar = 0;
  ComboBox2->setCurrentIndex(std::min(6, d.WelkVlakKnopenZichtbaar));
  auto* apply = NewApplyButton();
  connect(apply, &QPushButton::clicked, this, [this] { ApplyOuterPlane(); });
  pl->addWidget(ComboBox2, 1);
  pl->addWidget(apply);
  job->addWidget(plane);
}

// ---- the general settings ----------------------------------------------------------------------

void TKalorvistoZichtBareKnopen::BuildPlotOptions(QVBoxLayout* general) {
  // These references serve only the starting states. The handlers call Model() and View3DState()
  // again at each click instead of capturing them, since they outlive this function.
  const ProblemModel& m = Model();
  const TData3D& d = m.Data3D;
  const ViewState3D& v = View3DState();
  auto* options = new QGroupBox;
  texts_.Text(options, [] { return T(864); });
  auto* ol = new QVBoxLayout(options);
  // Most handlers follow this order: first the new state goes into the model, then
  // ApplyPlotOptions runs, so that it finds the new value.
  AddOption(ol, CheckBox1, 865, d.KnoopnummersPlotten, [this](bool on) {
    Model().Data3D.KnoopnummersPlotten = on;
    ApplyPlotOptions();
  });
  AddOption(ol, CheckBox2, 866, d.KnoopnummersIndicatie, [this](bool on) {
    Model().Data3D.KnoopnummersIndicatie = on;
    // Node indication and grid lines exclude each other, here and in the handler of CheckBox4.
    // That box is created after this one, which is fine because the handler cannot run before a
    // click.
    if (on) CheckBox4->setChecked(false);
    ApplyPlotOptions();
  });
  AddOption(ol, CheckBox4, 874, d.Rasterlijnen, [this](bool on) {
    Model().Data3D.Rasterlijnen = on;
    if (on) {
      CheckBox2->setChecked(false);
      // Unchecking CheckBox2 from code does not run its handler, so its flag has to be cleared
      // here, before ApplyPlotOptions.
      Model().Data3D.KnoopnummersIndicatie = false;
    }
    ApplyPlotOptions();
  });
  CheckBox4->setEnabled(!m.TemperatureMode);
  AddOption(ol, CheckBox5, 867, d.AlleenBuitenOmtrek, [this](bool on) {
    TData3D& dd = Model().Data3D;
    // SelectieKnopen is raised just for the call of ApplyPlotOptions and lowered right after it.
    // Moving either assignment past the call would change what the call sees.
    dd.SelectieKnopen = true;
    dd.VlakBuitenOmtrek = false;
    dd.AlleenBuitenOmtrek = on;
    // Puts the outer plane list on its last entry, which stands for none of the six faces. The
    // list has no handler, so this changes only what it shows.
    if (on) ComboBox2->setCurrentIndex(6);
    ApplyPlotOptions();
    dd.SelectieKnopen = false;
  });
  AddOption(ol, CheckBox6, 868, d.VolumeEntiteitenTonen, [this](bool on) {
    Model().Data3D.VolumeEntiteitenTonen = on;
    // Both flags move together; the box starts from VolumeEntiteitenTonen alone.
    Model().Data3D.AllesTegelijkGenereren = on;
    ApplyPlotOptions();
  });
  AddOption(ol, CheckBox13, 993, d.OvergangSymbolenTonen, [this](bool on) {
    Model().Data3D.OvergangSymbolenTonen = on;
    ApplyPlotOptions();
  });
  // The symbols mark the interface nodes of the Douglas-Gunn scheme.
  CheckBox13->setVisible(m.CalculationMethod == 1);
  // The three direction boxes are inverted: checked means that NormaleRichtingAssen is false for
  // that axis. The indices run from 1 to 3, and the boxes 8, 9 and 7 belong to 1, 2 and 3 in that
  // order. Their handlers store nothing; the new state is in the box itself when ApplyPlotOptions
  // runs.
  AddOption(ol, CheckBox8, 869, !v.NormaleRichtingAssen[1], [this](bool) { ApplyPlotOptions(); });
  AddOption(ol, CheckBox9, 870, !v.NormaleRichtingAssen[2], [this](bool) { ApplyPlotOptions(); });
  AddOption(ol, CheckBox7, 871, !v.NormaleRichtingAssen[3], [this](bool) { ApplyPlotOptions(); });
  AddOption(ol, CheckBox3, 872, v.AssenTekenen3D, [this](bool on) {
    // CheckBox15 depends on this box and can be used only while it is on. It is created just
    // below, and its starting state is set there by the same rule.
    CheckBox15->setEnabled(on);
    ApplyPlotOptions();
  });
  AddOption(ol, CheckBox15, 873, v.AsVerdeling3D, [this](bool) { ApplyPlotOptions(); });
  CheckBox15->setEnabled(v.AssenTekenen3D);
  // Inverted as well: the box is checked when OverallesSchalen is false, and the handler turns the
  // value round again.
  AddOption(ol, CheckBox10, 906, !d.OverallesSchalen, [this](bool on) {
    Model().Data3D.OverallesSchalen = !on;
    ApplyPlotOptions();
  });
  CheckBox10->setEnabled(m.TemperatureMode);
  AddOption(ol, CheckBox11, 968, d.ContourLijnenTonen, [this](bool on) {
    TData3D& dd = Model().Data3D;
    // Must come before the list is put on entry 6 below. With entry 2 chosen, the X-Z plane at
    // Ymin, the contour lines get plane 2; read afterwards, the index would be 6.
    dd.VlakNrContourlijnen = ComboBox2->currentIndex();
    dd.ContourLijnenTonen = on;
    CheckBox12->setEnabled(on);
    if (on) ComboBox2->setCurrentIndex(6);
    ApplyPlotOptions();
  });
  CheckBox11->setEnabled(m.TemperatureMode);
  AddOption(ol, CheckBox12, 970, d.WaardenContLijnTonen, [this](bool on) {
    Model().Data3D.WaardenContLijnTonen = on;
    ApplyPlotOptions();
  });
  // Follows the box of the contour lines, so this has to come after CheckBox11 has its starting
  // state.
  CheckBox12->setEnabled(CheckBox11->isChecked());
  // Whether the default view fills the picture per axis: kept in the
  // settings, not offered in the window.
  CheckBox17 = new QCheckBox("Gehele scherm");
  CheckBox17->setChecked(v.GeheleScherm3D);
  connect(CheckBox17, &QCheckBox::clicked, this, [this](bool on) {
    View3DState().GeheleScherm3D = on;
    ApplyPlotOptions();
  });
  ol->addWidget(CheckBox17);
  CheckBox17->setVisible(false);
  general->addWidget(options);
}

void TKalorvistoZichtBareKnopen::BuildPrintDirection(QVBoxLayout* general) {
  auto* printing = new QGroupBox;
  texts_.Text(printing, [] { return T(877); });
  auto* prl = new QHBoxLayout(printing);
  RadioButton1 = new QRadioButton;
  texts_.Text(RadioButton1, [] { return T(878); });
  RadioButton2 = new QRadioButton;
  texts_.Text(RadioButton2, [] { return T(879); });
  (View3DValues().PrintPortrait ? RadioButton1 : RadioButton2)->setChecked(true);
  // Both buttons get the same parent from the layout, so Qt lets only one be checked. The handlers
  // pass no value: the choice is in the buttons when ApplyPlotOptions runs.
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { ApplyPlotOptions(); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { ApplyPlotOptions(); });
  prl->addWidget(RadioButton1);
  prl->addWidget(RadioButton2);
  general->addWidget(printing);
}

void TKalorvistoZichtBareKnopen::BuildClipboardFormat(QVBoxLayout* general) {
  CheckBox16 = new QCheckBox;
  texts_.Text(CheckBox16, [] { return T(876); });
  CheckBox16->setChecked(Model().VectorFormatToClipboard);
  // As with the print direction, the handler stores nothing itself and leaves the new state in the
  // box.
  connect(CheckBox16, &QCheckBox::clicked, this, [this] { ApplyPlotOptions(); });
  general->addWidget(CheckBox16);
}

void TKalorvistoZichtBareKnopen::BuildFontRow(QVBoxLayout* general) {
  auto* font = new QHBoxLayout;
  auto* fontButton = new QPushButton;
  texts_.Text(fontButton, [] { return T(kTxtFontButton); });
  CheckBox21 = new QCheckBox;
  texts_.Text(CheckBox21, [] { return T(880); });
  CheckBox21->setChecked(View3DValues().FontOpnieuwIngesteld);
  connect(CheckBox21, &QCheckBox::clicked, this, [this](bool on) {
    View3DValues().FontOpnieuwIngesteld = on;
    ApplyPlotOptions();
  });
  connect(fontButton, &QPushButton::clicked, this, [this] {
    View3DShared& vs = View3DValues();
    ViewState3D& vv = View3DState();
    bool ok = false;
    // The dialog opens with the present family and size and blocks until it is closed. On cancel
    // `ok` is false, and the name and size stay as they were.
    const QFont chosen = QFontDialog::getFont(&ok, QFont(Q(vs.FontNaamMain), vv.AlgemeneFontGrootte), this);
    if (ok) {
      vs.FontNaamMain = chosen.family().toStdString();
      // pointSize gives -1 for a font whose size is set in pixels, so the stored size is kept at 1
      // or more.
      vv.AlgemeneFontGrootte = std::max(1, chosen.pointSize());
    }
    // The flag and its box follow the outcome of the dialog: OK sets them, Cancel clears them,
    // also when they were set before. The box is set by hand because its own handler does not run
    // for setChecked.
    vs.FontOpnieuwIngesteld = ok;
    CheckBox21->setChecked(ok);
    ApplyPlotOptions();
  });
  font->addWidget(fontButton);
  font->addWidget(CheckBox21);
  general->addLayout(font);
}

void TKalorvistoZichtBareKnopen::BuildNodeDiameterRow(QVBoxLayout* general) {
  auto* diameter = new QHBoxLayout;
  diameter->addWidget(texts_.Label([] { return T(1096) + "(pixels)"; }));
  ComboBox3 = new QComboBox;
  ComboBox3->addItems({"1", "2", "3", "4", "5"});
  // The index is the diameter less one: 3 pixels is index 2. A stored 0 shows as 1 and a stored 9
  // as 5, but the model keeps its value until the user picks an entry, when the handler adds the
  // one again.
  ComboBox3->setCurrentIndex(std::clamp(Model().Data3D.DiameterKnopen, 1, 5) - 1);
  connect(ComboBox3, &QComboBox::activated, this, [this](int i) {
    Model().Data3D.DiameterKnopen = i + 1;
    ApplyPlotOptions();
  });
  diameter->addWidget(ComboBox3);
  general->addLayout(diameter);
}

void TKalorvistoZichtBareKnopen::BuildButtonRow(QVBoxLayout* general) {
  auto* buttons = new QHBoxLayout;
  auto* closeButton = new QPushButton;
  texts_.Text(closeButton, [] { return T(153); });
  auto* help = new QPushButton;
  texts_.Text(help, [] { return T(33); }, [] { return T(1223); });
  connect(closeButton, &QPushButton::clicked, this, [this] { CloseWorkspaceChild(this); });
  // Closing writes the choices changed here into the project (closeEvent).
  NameProblemCommand(closeButton, ProblemCommand::SaveViewSettings);
  connect(help, &QPushButton::clicked, this, [] {
    // The link may not have been filled in; the button then does nothing.
    if (Links().showHelp) Links().showHelp(510);
  });
  buttons->addWidget(closeButton);
  buttons->addWidget(help);
  general->addLayout(buttons);
}

}  // namespace kalorvisto

/*
 * Edits the material categories of the 3D model: builds the controls, fills them from
 * Model().Data3D and writes what is typed back into that record. Two CategoryTable objects handle
 * conductivity and specific heat, while the panel itself handles density, start temperature,
 * description and the number of the category shown. A click on a tab runs StoreVisibleCategory
 * before ShowCategory, because the store must still find the old number in shownCategory_.
 * updating_ marks the panel's own writes, so that the signals they raise are not taken for typing.
 * What the surrounding form has to do is passed on by signals.
 */
#include "model3d/ui/category_panel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <vector>

#include "calc1d/eurocode.h"
#include "input/eurocode_description.h"
#include "input/field_value.h"
#include "model3d/ui/category_table.h"
#include "model3d/ui/model_form_pieces.h"
#include "platform/message_box.h"
#include "shell/material_file.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/temperature_bound.h"
#include "shell/text_table.h"

namespace kalorvisto {

using namespace form3d;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }
std::string S(const QString& q) { return q.toStdString(); }

}  // namespace

// ---- creation -------------------------------------------------------------------------

CategoryPanel::CategoryPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  auto* v = new QVBoxLayout(this);
  LabelEffect2 = Heading(this);
  v->addWidget(LabelEffect2);
  // These calls add to the same layout, so their order is the order on the screen. Captions come
  // later from SetTexts and values from ShowCategory.
  BuildCountRow(v);
  BuildTables(v);
  BuildFields(v);
  BuildDescription(v);
  BuildCopyPanel(v);
  BuildFileButtons(v);
}

void CategoryPanel::BuildCountRow(QVBoxLayout* v) {
  auto* countRow = new QHBoxLayout;
  Panel2 = form3d::Panel(this);
  // Without this the window colour that BlinkCount puts in the palette would not be painted.
  Panel2->setAutoFillBackground(true);
  auto* p2 = new QVBoxLayout(Panel2);
  p2->setContentsMargins(6, 2, 6, 2);
  Label7 = new QLabel(Panel2);
  Label13 = new QLabel(Panel2);
  p2->addWidget(Label7);
  p2->addWidget(Label13);
  SpinEdit1 = new CountSpinBox(this);
  // Raising the minimum can move the value, so the range is set before valueChanged is connected
  // and no count change follows from it.
  SpinEdit1->setRange(1, kMaxCategories3D);
  countRow->addWidget(Panel2);
  countRow->addWidget(SpinEdit1);
  countRow->addStretch(1);
  v->addLayout(countRow);
  TabControl1 = new QTabBar(this);
  TabControl1->setExpanding(false);
  TabControl1->setFocusPolicy(Qt::NoFocus);
  TabControl1->setUsesScrollButtons(true);
  v->addWidget(TabControl1);

  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] {
    if (!updating_) SpinEdit1Change();
  });
  // A count typed outside its range changes nothing and says so.
  SayCountRefusals(SpinEdit1);
  connect(TabControl1, &QTabBar::currentChanged, this, [this](int index) {
    // Qt reports index -1 when no tab is left. Tabs count from 0 and categories from 1, so index 2
    // shows category 3.
    if (updating_ || index < 0) return;
    StoreVisibleCategory();
    ShowCategory(index + 1);
  });
}

void CategoryPanel::BuildTables(QVBoxLayout* v) {
  Label6 = Heading(this);
  v->addWidget(Label6);
  auto* tables = new QGridLayout;
  // Both tables put their parts in the same rows of one grid layout, at columns 0 and 1, so
  // titles, grids, counts and buttons line up in pairs.
  conductivityTable_ = new CategoryTable(true, this, tables, 0);
  heatTable_ = new CategoryTable(false, this, tables, 1);
  v->addLayout(tables, 3);
  // These members point at widgets the tables have created, so a change through either name
  // reaches the same object.
  Label1 = conductivityTable_->Title();
  HyperGrid1 = conductivityTable_->Grid();
  Label3 = conductivityTable_->CountLabel();
  SpinEdit2 = conductivityTable_->CountField();
  BitBtn14 = conductivityTable_->EurocodeButton();
  BitBtn6 = conductivityTable_->PictureButton();
  Label2 = heatTable_->Title();
  HyperGrid2 = heatTable_->Grid();
  Label4 = heatTable_->CountLabel();
  SpinEdit3 = heatTable_->CountField();
  BitBtn15 = heatTable_->EurocodeButton();
  BitBtn5 = heatTable_->PictureButton();
  // Tab goes row by row across the two tables, as they line up.
  const std::vector<QWidget*> across = {HyperGrid1, HyperGrid2, SpinEdit2, SpinEdit3, BitBtn14, BitBtn15, BitBtn6, BitBtn5};
  // setTabOrder links two widgets at a time, so neighbours are chained: HyperGrid1 to HyperGrid2,
  // HyperGrid2 to SpinEdit2, and so on to BitBtn5.
  for (std::size_t i = 1; i < across.size(); ++i) setTabOrder(across[i - 1], across[i]);

  // A table only reports that a count was typed. Storing the rows, asking and taking the count
  // happen in the handlers here, in that order.
  connect(conductivityTable_, &CategoryTable::countTyped, this, &CategoryPanel::SpinEdit2Change);
  connect(heatTable_, &CategoryTable::countTyped, this, &CategoryPanel::SpinEdit3Change);
  connect(conductivityTable_, &CategoryTable::eurocodeClicked, this, [this] { emit eurocodeClicked(1); });
  connect(heatTable_, &CategoryTable::eurocodeClicked, this, [this] { emit eurocodeClicked(2); });
  connect(conductivityTable_, &CategoryTable::pictureClicked, this, [this] { emit pictureClicked(5); });
  connect(heatTable_, &CategoryTable::pictureClicked, this, [this] { emit pictureClicked(6); });
}

void CategoryPanel::BuildFields(QVBoxLayout* v) {
  auto* fields = new QGridLayout;
  Label8 = new QLabel(this);
  MaskEdit3 = new QLineEdit(this);
  Label9 = new QLabel(this);
  MaskEdit5 = new QLineEdit(this);
  FilterWhileTyping(MaskEdit3, false);
  FilterWhileTyping(MaskEdit5, false);
  Label15 = new QLabel(this);
  Label24 = new QLabel(this);
  Shape3 = Swatch(this);
  fields->addWidget(Label8, 0, 0);
  fields->addWidget(MaskEdit3, 0, 1);
  fields->addWidget(Label9, 1, 0);
  fields->addWidget(MaskEdit5, 1, 1);
  fields->addWidget(Label15, 0, 2);
  auto* colour = new QHBoxLayout;
  colour->addWidget(Label24);
  colour->addWidget(Shape3);
  colour->addStretch(1);
  fields->addLayout(colour, 1, 2);
  v->addLayout(fields);

  // StoreVisibleCategory calls these two handlers directly as well, so each must bear running on a
  // text it has already taken.
  connect(MaskEdit3, &QLineEdit::editingFinished, this, &CategoryPanel::MaskEdit3Exit);
  connect(MaskEdit5, &QLineEdit::editingFinished, this, &CategoryPanel::MaskEdit5Exit);
}

void CategoryPanel::BuildDescription(QVBoxLayout* v) {
  auto* descr = new QHBoxLayout;
  auto* labels = new QVBoxLayout;
  Label17 = new QLabel(this);
  Label18 = new QLabel(this);
  labels->addWidget(Label17);
  labels->addWidget(Label18);
  labels->addStretch(1);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setMaximumHeight(90);
  descr->addLayout(labels);
  descr->addWidget(Memo1, 1);
  v->addLayout(descr);

  // Each edit of the description goes into the record at once, which is why StoreVisibleCategory
  // has no step for it. textChanged also follows setPlainText, hence the updating_ guard in
  // ShowDescription.
  connect(Memo1, &QPlainTextEdit::textChanged, this, &CategoryPanel::Memo1Change);
}

void CategoryPanel::BuildCopyPanel(QVBoxLayout* v) {
  auto* bottom = new QHBoxLayout;
  Panel6 = form3d::Panel(this);
  // The heading above its fields: side by side they made the category part
  // wider than its tables.
  auto* p6lines = new QVBoxLayout(Panel6);
  auto* p6 = new QHBoxLayout;
  Label10 = Heading(Panel6);
  p6lines->addWidget(Label10);
  p6lines->addLayout(p6);
  Label11 = new QLabel(Panel6);
  MaskEdit6 = new QLineEdit(Panel6);
  MaskEdit6->setMaxLength(2);
  MaskEdit6->setMaximumWidth(40);
  FilterWhileTyping(MaskEdit6, true);
  Label12 = new QLabel(Panel6);
  Button2 = new QPushButton(Panel6);
  p6->addWidget(Label11);
  p6->addWidget(MaskEdit6);
  p6->addWidget(Label12);
  p6->addWidget(Button2);
  p6->addStretch(1);
  // The copy panel has a line of its own: beside the file buttons its
  // heading and labels were cut in a column as narrow as this one.
  bottom->addWidget(Panel6, 1);
  v->addLayout(bottom);

  connect(Button2, &QPushButton::clicked, this, &CategoryPanel::Button2Click);
}

void CategoryPanel::BuildFileButtons(QVBoxLayout* v) {
  auto* files = new QHBoxLayout;
  files->addStretch(1);
  BitBtn16 = new QPushButton(this);
  BitBtn17 = new QPushButton(this);
  files->addWidget(BitBtn16);
  files->addWidget(BitBtn17);
  v->addLayout(files);

  connect(BitBtn16, &QPushButton::clicked, this, [this] { emit fileButtonClicked(false); });
  connect(BitBtn17, &QPushButton::clicked, this, [this] { emit fileButtonClicked(true); });
}

// Label6 and Label15 are left out because their texts carry the category number, which
// ShowConductivityOfCategory adds. Label12 gets its text without the number here, and
// ShowDensityAndStartTemperature writes it again with the number.
void CategoryPanel::SetTexts() {
  LabelEffect2->setText(T(964));
  Label24->setText(T(818));
  Label7->setText(T(780));
  Label13->setText(T(781));
  for (QWidget* w : std::initializer_list<QWidget*>{Panel2, SpinEdit1}) w->setToolTip(T(798));
  TabControl1->setToolTip(T(795));
  Label18->setText(T(774));
  Label17->setText(T(775));
  BitBtn16->setText(T(721) + " ...");
  BitBtn17->setText("... " + T(721));
  BitBtn16->setToolTip(T(716));
  BitBtn17->setToolTip(T(717));
  conductivityTable_->SetTexts();
  heatTable_->SetTexts();
  Label8->setText(T(286) + " [kg/m3]");
  Label9->setText(T(282) + QString::fromUtf8(" [°C]"));
  MaskEdit3->setToolTip(T(287));
  MaskEdit5->setToolTip(T(283));
  Label10->setText(T(783));
  Label11->setText(T(784));
  Label12->setText(T(785));
  Button2->setText(T(786));
}

void CategoryPanel::FitTables() {
  conductivityTable_->FitColumns();
  heatTable_->FitColumns();
}

// ---- the category shown -----------------------------------------------------------------

void CategoryPanel::SetVisibleCategory(int c) {
  // Only the number is set, in the panel and both tables together. No control is refilled, and c
  // is not checked against NCategorien.
  shownCategory_ = c;
  for (CategoryTable* table : {conductivityTable_, heatTable_}) table->SetCategory(c);
}

void CategoryPanel::ShowCount() {
  // With its signal blocked the field does not run SpinEdit1Change, which would store the category
  // and jump to category 1.
  QSignalBlocker b(SpinEdit1);
  SpinEdit1->setValue(Model().Data3D.NCategorien);
}

void CategoryPanel::ChooseCategory(int c) {
  const TData3D& d = Model().Data3D;
  if (c < 1 || c > d.NCategorien) return;
  // Setting the tab that is already current raises no signal, so the category is shown directly.
  // Nothing is stored in this case: the controls are refilled from the record.
  if (c - 1 == TabControl1->currentIndex()) {
    ShowCategory(c);
    return;
  }
  TabControl1->setCurrentIndex(c - 1);  // stores the category left, shows c
}

void CategoryPanel::RebuildTabs() {
  const TData3D& d = Model().Data3D;
  // Adding or removing tabs can change the current one, and updating_ keeps that from storing and
  // showing a category halfway. The value found is put back rather than false, so a call made
  // after EndInput leaves it true.
  const bool was = updating_;
  updating_ = true;
  while (TabControl1->count() > d.NCategorien) TabControl1->removeTab(TabControl1->count() - 1);
  while (TabControl1->count() < d.NCategorien) TabControl1->addTab(QString());
  for (int c = 1; c <= d.NCategorien; ++c) TabControl1->setTabText(c - 1, Q(CategoryTabCaption(c)));
  updating_ = was;
}

void CategoryPanel::ShowCategory(int c) {
  TData3D& d = Model().Data3D;
  SizeCategoryArrays3D(d);
  // With 3 categories a c of 7 shows category 3 and a c of 0 shows category 1. std::clamp requires
  // NCategorien to be at least 1.
  c = std::clamp(c, 1, d.NCategorien);
  shownCategory_ = c;
  const bool was = updating_;
  // shownCategory_ is already c while the fields still hold the previous category. The tab's
  // handler must stay quiet here, or it would store the old density under the new number.
  updating_ = true;
  TabControl1->setCurrentIndex(c - 1);
  updating_ = was;
  // The count fields must show category c before the calls below, since TakeCount there hands the
  // field's count to the record. A field left at the previous category's 5 would set a category of
  // 12 points to 5.
  for (CategoryTable* table : {conductivityTable_, heatTable_}) {
    table->SetCategory(c);
    table->ShowCount();
  }
  ShowConductivityOfCategory();
  ShowSpecificHeatOfCategory();
  ShowDensityAndStartTemperature();
  SetSwatch(Shape3, c);
  // Sent last, when the controls and shownCategory_ agree, so a receiver that asks VisibleCategory
  // gets c.
  emit categoryShown(c);
}

void CategoryPanel::ShowConductivityOfCategory() {
  TData3D& d = Model().Data3D;
  const int c = shownCategory_;
  // The count goes into the record first, because ShowTable takes its number of rows from LabdaN
  // and not from the field. After a typed count this is the step that makes it count.
  conductivityTable_->TakeCount();
  Label6->setText(T(773) + QString::number(c));
  Label15->setText(T(773) + QString::number(c));
  ShowDescription();
  conductivityTable_->ShowTable();
  // This runs whenever a category is shown, so choosing another tab clears the flag just as a
  // changed point count does.
  d.HoofdMeshGegenereerd = false;
}

void CategoryPanel::ShowDescription() {
  // setPlainText raises textChanged, and without the guard Memo1Change would write the text just
  // read back into the record.
  const bool was = updating_;
  updating_ = true;
  Memo1->setPlainText(Q([&] {
    std::string text;
    for (const std::string& line : CategoryDescription(Model().Data3D, shownCategory_))
      text += (text.empty() ? "" : "\n") + line;
    return text;
  }()));
  updating_ = was;
}

void CategoryPanel::ShowSpecificHeatOfCategory() {
  heatTable_->TakeCount();
  heatTable_->ShowTable();
}

void CategoryPanel::ShowDensityAndStartTemperature() {
  const TData3D& d = Model().Data3D;
  const int c = shownCategory_;
  const bool was = updating_;
  updating_ = true;
  // The 3 here is also passed to ExactOrTyped, with the kept value, when the field is read back.
  // Both places must use the same number of decimals.
  MaskEdit3->setText(Fmt(d.SM[c], 3));
  MaskEdit5->setText(Fmt(d.StartTemp[c], 3));
  updating_ = was;
  Label12->setText(T(785) + QString::number(c));
}

// ---- counts, tables, fields -------------------------------------------------------------

void CategoryPanel::SpinEdit1Change() {
  TData3D& d = Model().Data3D;
  // Stored while the old count still holds, so what was typed is in the record before the check
  // for categories that would be lost.
  StoreVisibleCategory();
  const int count = SpinEdit1->value();
  // Lowering the count removes the categories above it: asked first when
  // they hold anything.
  if (CategoryCountDropsData(d, count) &&
      ShowMessageBox(CategoryCountQuestion(d, count), MsgKind::Warning, MbYes | MbNo) != mrYes) {
    // The record is unchanged so far. Going from 6 to 4 and answering No puts 6 back, and the
    // blocked signal keeps that from starting this handler again.
    QSignalBlocker b(SpinEdit1);
    SpinEdit1->setValue(d.NCategorien);
    return;
  }
  SetCategoryCount(d, count);
  RebuildTabs();
  // shownCategory_ may name a removed category until ShowCategory(1) has run: lowering 6 to 4 with
  // category 5 shown leaves it at 5 while countChanged is handled.
  emit countChanged();
  ShowCategory(1);
}

void CategoryPanel::SpinEdit2Change() {
  // The grid still has its old rows and they are stored first. Going from 8 points to 5, all 8 are
  // in the record when the loss of three is judged, and a No can leave them whole.
  conductivityTable_->StoreTable();
  if (!conductivityTable_->PointCountAccepted()) return;
  ShowConductivityOfCategory();
}

void CategoryPanel::SpinEdit3Change() {
  heatTable_->StoreTable();
  if (!heatTable_->PointCountAccepted()) return;
  ShowSpecificHeatOfCategory();
}

CategoryTable* CategoryPanel::Table(bool conductivity) const { return conductivity ? conductivityTable_ : heatTable_; }

void CategoryPanel::StoreTable(bool conductivity) { Table(conductivity)->StoreTable(); }

void CategoryPanel::MaskEdit3Exit() {
  // updating_ stays true after EndInput, so a field left while the form closes stores nothing and
  // shows no message.
  if (updating_) return;
  TData3D& d = Model().Data3D;
  const int c = shownCategory_;
  SizeCategoryArrays3D(d);
  const QString text = MaskEdit3->text();
  const std::optional<double> typed = FieldValue(ExactOrTyped(text, d.SM[c], 3));
  if (!typed) {
    // Text that reads as no number: the old density stays, and shows again
    // (the start temperature's field keeps what is being typed there).
    ShowFieldValue(MaskEdit3, d.SM[c]);
    RefuseNoNumber(text.toStdString());
    return;
  }
  const double v = *typed;
  // A value equal to the kept one ends here, so storing the category again neither sets the
  // density anew nor brings up message 789.
  if (v == d.SM[c]) return;
  if (!SetCategoryDensity(d, c, v)) {
    // The old density stays, and the field shows it again.
    ShowDensityAndStartTemperature();
    ShowMessageBox(Txt(789), MsgKind::Warning, MbOK);
  }
}

void CategoryPanel::MaskEdit5Exit() {
  if (updating_) return;
  TData3D& d = Model().Data3D;
  SizeCategoryArrays3D(d);
  // t refers into the record, so the assignment at the end stores the value. The arrays are sized
  // before it is taken, since resizing may move their elements.
  double& t = d.StartTemp[shownCategory_];
  const QString text = MaskEdit5->text();
  const std::optional<double> typed = FieldValue(ExactOrTyped(text, t, 3));
  if (!typed) {
    ShowFieldValue(MaskEdit5, t);
    RefuseNoNumber(text.toStdString());
    return;
  }
  // Checked before the assignment, so a refused temperature does not reach the record.
  if (RefuseBelowAbsoluteZero(*typed)) {
    ShowFieldValue(MaskEdit5, t);
    return;
  }
  t = *typed;
}

void CategoryPanel::ShowFieldValue(QLineEdit* edit, double value) {
  const bool was = updating_;
  updating_ = true;
  edit->setText(Fmt(value, 3));
  updating_ = was;
}

void CategoryPanel::StoreVisibleCategory() {
  // The tables store under their own category number and the two fields under shownCategory_, so
  // these must agree. A refused entry is not reported to the caller, which goes on with the values
  // the record kept.
  conductivityTable_->StoreTable();
  heatTable_->StoreTable();
  MaskEdit3Exit();
  MaskEdit5Exit();
}

void CategoryPanel::Memo1Change() {
  if (updating_) return;
  // split keeps empty parts, so blank lines survive: a text of "a", a blank line and "b" gives
  // three lines, and an empty memo gives one empty line.
  const QStringList lines = Memo1->toPlainText().split('\n');
  std::vector<std::string> v;
  for (const QString& l : lines) v.push_back(S(l));
  SetCategoryDescription(Model().Data3D, shownCategory_, v);
}

void CategoryPanel::Button2Click() {
  const int from = LeadingWholeNumber(S(MaskEdit6->text()));
  StoreVisibleCategory();
  // False leaves the controls as they are, with the typed values already stored. After a copy the
  // category is shown again, since the controls still hold what the copy replaced.
  if (!CopyCategory(Model().Data3D, from, shownCategory_)) {
    ShowMessageBox(Txt(241), MsgKind::Error, MbOK);
    return;
  }
  ShowCategory(shownCategory_);
}

void CategoryPanel::ApplyEurocodeFill(bool conductivity, const CategoryEurocodeFill& fill) {
  TData3D& d = Model().Data3D;
  const int c = shownCategory_;
  // The fill goes in at full precision; the cells only show it.
  SetCategoryPointCount(d, c, conductivity, static_cast<int>(fill.Points.size()));
  auto& pairs = conductivity ? d.Labda[c] : d.SW[c];
  // Points count from 1 in the record, so fill.Points[0] goes to pairs[1] and pairs[0] is left
  // alone. The second bound ends the copy at the last slot: with 13 slots at most 12 points go in.
  for (std::size_t p = 0; p < fill.Points.size() && p + 1 < pairs.size(); ++p) pairs[p + 1] = fill.Points[p];
  // A density typed in the field counts as the category's before the
  // question.
  if (fill.SetsDensity) MaskEdit3Exit();
  // The filled table is in sight when the density and the description are
  // asked about, as in the layers form; No keeps either, and the table stays
  // filled all the same.
  ShowCategory(c);
  if (fill.SetsDensity && AgreeToEurocodeDensity(kTxtEurocodeDensityOfCategory, c, d.SM[c])) {
    SetCategoryDensity(d, c, kEurocodeDensity3D);
    ShowDensityAndStartTemperature();
  }
  if (AgreeToEurocodeDescription(kTxtEurocodeDescriptionOfCategory, c, CategoryDescription(d, c), fill.Description)) {
    SetCategoryDescription(d, c, fill.Description);
    ShowDescription();
  }
}

// ---- the category material file ---------------------------------------------------------

bool CategoryPanel::LoadMaterialFromFile(const std::string& fileName) {
  CategoryFileContents contents;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = ReadCategoryFile(fileName, contents);
  // Override cursors are stacked, so the restore stands before the return for a failed read; the
  // wait cursor would otherwise stay.
  QApplication::restoreOverrideCursor();
  // A file that cannot be read whole changes nothing.
  if (!ok) return false;
  ApplyCategoryFile(Model().Data3D, shownCategory_, contents.Data);
  ShowCategory(shownCategory_);
  SaveMaterialFolder(fileName);
  return true;
}

bool CategoryPanel::SaveMaterialToFile(const std::string& fileName) {
  // The file is written from the record, so typed values must go in first. The store can show a
  // message box, and therefore stands before the wait cursor.
  StoreVisibleCategory();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Written through a temporary file: a failure leaves the old file whole
  // and says so.
  const bool ok = WriteMaterialFile(fileName, CategoryFileData(Model().Data3D, shownCategory_),
                                    MaterialFileKind::Category3D);
  QApplication::restoreOverrideCursor();
  if (ok) SaveMaterialFolder(fileName);
  return ok;
}

void CategoryPanel::EndInput() {
  // Meant to last: the methods here that raise updating_ put back the value they found, so it
  // remains true and the input handlers return at once.
  updating_ = true;
  conductivityTable_->EndInput();
  heatTable_->EndInput();
}

// ---- what the form shows of the panel ---------------------------------------------------

void CategoryPanel::ShowForSeveralCategories(bool several) { Panel6->setVisible(several); }

void CategoryPanel::BlinkCount() {
  // The first call turns Panel2 green and the next gives it the application's window colour again;
  // the caller sets the pace.
  SchakelaarPanel2 = !SchakelaarPanel2;
  QPalette p = Panel2->palette();
  p.setColor(QPalette::Window, SchakelaarPanel2 ? QColor(Qt::green) : QApplication::palette().color(QPalette::Window));
  Panel2->setPalette(p);
}

}  // namespace kalorvisto

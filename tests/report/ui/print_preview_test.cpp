// The print preview: page files in a private folder per window, compressed
// at the fastest level and gone on closing; paging with one or two windows,
// the compact view, zoom and printing from the stored pages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPicture>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QLineEdit>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/settings.h"
#include "report/print_page_files.h"
#include "report/print_settings.h"
#include "report/ui/preview_form.h"
#include "report/ui/print_messages.h"
#include "report/ui/print_rich_printer.h"
#include "report/ui/print_test_support.h"
#include "shell/text_table.h"
#include "case_name.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;

std::vector<uint8_t> ReadBytes(const QString& name) {
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return {b.begin(), b.end()};
}

// The preview's page folder under its own name: the preview reaches its
// page files through the folder it holds, which leads to that folder.
QString PageFolder(const TRichPreviewForm* f) {
  const QString page = f->PageFileName(0);
  return page.isEmpty() ? QString() : QFileInfo(QFileInfo(page).path()).canonicalFilePath();
}

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInMemorySettings();
    SetPrintErrorRecorder([this](const QString& m) { messages_ << m; });
    printer_ = PdfPrinter(dir_.path() + "/printer.pdf", 150);
    rp_ = std::make_unique<TRichPrinter>(*printer_);
    rp_->Layout().Footer = "Pagina {$PAGE}";
    rp_->ShowProgress = false;
    rp_->SetTitle("Preview report");
    rp_->Layout().PageBorders = pbAll;
  }
  void TearDown() override {
    for (auto& f : forms_)
      if (f) f->close();
    SetPrintErrorRecorder(nullptr);
  }
  // A preview of a document of about `pages` pages.
  TRichPreviewForm* Preview(int pages) {
    auto doc = ReportDocument(pages * 60 - 30);
    TRichPreviewForm* f = rp_->PrintRichEditPreview(*doc);
    forms_.push_back(f);
    return f;
  }
  static QString Trimmed(const QLineEdit* e) { return e->text().trimmed(); }

  QTemporaryDir dir_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<TRichPrinter> rp_;
  std::vector<QPointer<TRichPreviewForm>> forms_;
  QStringList messages_;
};

TEST_F(PreviewTest, PagesAreFastestZlibStreamsOfTheirPicturesAndGoWithTheWindow) {
  TRichPreviewForm* f = Preview(3);
  ASSERT_EQ(f->PageCount(), 3);
  EXPECT_TRUE(ReadCompressPreviewSetting());
  EXPECT_TRUE(Settings().SubkeyExists(kRichPrintRoot, "Compress"));
  const QString folder = PageFolder(f);
  EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
  for (int i = 0; i < 3; ++i) {
    const QString plain = folder + QString("/PreviewMetafile%1").arg(i);
    EXPECT_FALSE(QFile::exists(plain)) << "only the compressed form stays";
    const std::vector<uint8_t> stream = ReadBytes(plain + ".CPR");
    ASSERT_GT(stream.size(), 2u);
    EXPECT_EQ(stream[0], 0x78);
    EXPECT_EQ(stream[1], 0x01);
    // The stream inflates to the page's picture, which compresses back to
    // the same bytes.
    const QString inflated = dir_.path() + QString("/inflated%1").arg(i);
    ASSERT_TRUE(InflatePageFile((plain + ".CPR").toStdString(), inflated.toStdString()));
    QPicture page;
    ASSERT_TRUE(page.load(inflated));
    EXPECT_GT(page.size(), 0u);
    ASSERT_TRUE(CompressPageFile(inflated.toStdString(), (inflated + ".CPR").toStdString()));
    EXPECT_EQ(ReadBytes(inflated + ".CPR"), stream);
  }
  EXPECT_FALSE(QFile::exists(folder + "/PreviewMetafile3.CPR"));
  // Reading a page leaves no plain file behind.
  QPicture page;
  EXPECT_TRUE(f->ReadPage(1, page));
  EXPECT_FALSE(QFile::exists(folder + "/PreviewMetafile1"));
  f->close();
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(PreviewTest, UncompressedPagesStayPlainUntilClosing) {
  rp_->CompressPreview = false;
  TRichPreviewForm* f = Preview(2);
  EXPECT_FALSE(ReadCompressPreviewSetting());
  const QString folder = PageFolder(f);
  EXPECT_TRUE(QFile::exists(folder + "/PreviewMetafile0"));
  EXPECT_TRUE(QFile::exists(folder + "/PreviewMetafile1"));
  EXPECT_FALSE(QFile::exists(folder + "/PreviewMetafile0.CPR"));
  f->close();
  EXPECT_FALSE(QFile::exists(folder + "/PreviewMetafile0"));
}

TEST_F(PreviewTest, TwoPreviewsKeepTheirOwnPages) {
  TRichPreviewForm* a = Preview(2);
  TRichPreviewForm* b = Preview(3);
  ASSERT_NE(PageFolder(a), PageFolder(b));
  EXPECT_EQ(a->PageCount(), 2);
  EXPECT_EQ(b->PageCount(), 3);
  b->close();
  // The first preview still shows and reads every page of its own.
  for (int i = 0; i < 2; ++i) {
    QPicture page;
    EXPECT_TRUE(a->ReadPage(i, page)) << i;
  }
  EXPECT_TRUE(QFile::exists(PageFolder(a) + "/PreviewMetafile1.CPR"));
  a->Next();
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(PreviewTest, InTheWorkspaceTheSecondWindowLiesRightOfTheFirstAndGoesWithIt) {
  QMdiArea area;
  area.resize(1400, 900);
  area.show();
  auto doc = ReportDocument(150);
  TRichPreviewForm* f = rp_->PrintRichEditPreview(*doc, &area);
  forms_.push_back(f);
  ASSERT_NE(f->SecondWindow(), nullptr);
  ASSERT_EQ(area.subWindowList().size(), 2);
  QWidget* first = f->parentWidget();
  QWidget* second = f->SecondWindow()->parentWidget();
  ASSERT_NE(qobject_cast<QMdiSubWindow*>(first), nullptr);
  EXPECT_EQ(second->x(), first->x() + first->width());
  EXPECT_EQ(second->y(), first->y());
  EXPECT_EQ(first->windowTitle(), "Print Preview");
  const QString folder = PageFolder(f);
  first->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty());
  EXPECT_FALSE(QDir(folder).exists());
}

// With a maximized window in the workspace the preview windows still keep
// their own size in front, and that window stays maximized behind them (a
// maximized preview that placed itself kept the workspace busy for ever).
TEST_F(PreviewTest, AMaximizedWorkspaceWindowDoesNotMaximizeThePreview) {
  QMdiArea area;
  area.resize(1400, 900);
  area.show();
  QMdiSubWindow* editor = area.addSubWindow(new QWidget);
  editor->showMaximized();
  auto doc = ReportDocument(150);
  TRichPreviewForm* f = rp_->PrintRichEditPreview(*doc, &area);
  forms_.push_back(f);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  auto* first = qobject_cast<QMdiSubWindow*>(f->parentWidget());
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->isMaximized());
  EXPECT_NEAR(first->y(), area.viewport()->height() * 0.005, 1);
  if (f->SecondWindow() != nullptr) {
    QWidget* second = f->SecondWindow()->parentWidget();
    EXPECT_FALSE(second->isMaximized());
    EXPECT_EQ(second->x(), first->x() + first->width());
  }
  // Activating it again while the other is maximized changes nothing.
  area.setActiveSubWindow(editor);
  area.setActiveSubWindow(first);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(first->isMaximized());
}

// Every caption below the picture is whole, on one line and clear of its
// neighbours.
TEST_F(PreviewTest, PanelCaptionsNeitherOverlapNorWrap) {
  TRichPreviewForm* f = Preview(2);
  const QFontMetrics fm(f->Panel1->font());
  std::vector<std::pair<QWidget*, QRect>> placed;
  for (QWidget* w : f->Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->isHidden()) continue;
    placed.push_back({w, w->geometry()});
    if (auto* label = qobject_cast<QLabel*>(w))
      EXPECT_GE(w->width(), fm.horizontalAdvance(label->text())) << label->text().toStdString();
  }
  placed.push_back({f->Edit1, f->Edit1->geometry().translated(-f->Panel1->pos())});
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_TRUE(f->Panel1->rect().contains(placed[i].second)) << placed[i].first->metaObject()->className();
    for (std::size_t j = i + 1; j < placed.size(); ++j)
      EXPECT_FALSE(placed[i].second.intersects(placed[j].second))
          << placed[i].first->metaObject()->className() << " and " << placed[j].first->metaObject()->className();
  }
  // "NEXT page" and "PREVIOUS page" read on one line each.
  EXPECT_EQ(f->Label1->y(), f->Label3->y());
  EXPECT_EQ(f->Label2->y(), f->Label9->y());
  EXPECT_LT(f->Label1->x(), f->Label3->x());
  EXPECT_LT(f->Label2->x(), f->Label9->x());
  if (!f->Label8->isHidden()) EXPECT_GT(f->Label7->x(), f->Label8->geometry().right());
}

// A page folder that vanished is not made again at its old path: whatever
// has that name now is someone else's and is neither used nor removed.
TEST_F(PreviewTest, AVanishedPageFolderIsReplacedByANewPrivateOne) {
  TRichPreviewForm* f = Preview(2);
  const QString old = PageFolder(f);
  ASSERT_FALSE(old.isEmpty());
  ASSERT_TRUE(QDir(old).removeRecursively());
  ASSERT_TRUE(QDir().mkpath(old));
  QFile theirs(old + "/theirs");
  ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
  theirs.close();
  QPicture page;
  EXPECT_FALSE(f->ReadPage(0, page));  // the pages went with the folder
  const QString fresh = PageFolder(f);
  EXPECT_NE(fresh, old);
  EXPECT_TRUE(QDir(fresh).exists());
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(QDir(fresh).exists());
  EXPECT_TRUE(QFile::exists(old + "/theirs"));
  QDir(old).removeRecursively();
}

TEST_F(PreviewTest, OnePageHasNoSecondWindowNoCompactAndNextGoesNowhere) {
  TRichPreviewForm* f = Preview(1);
  ASSERT_EQ(f->PageCount(), 1);
  EXPECT_EQ(f->windowTitle(), "Print Preview");
  EXPECT_EQ(f->SecondWindow(), nullptr);
  EXPECT_FALSE(f->CheckBox1->isVisible());
  EXPECT_TRUE(f->Edit1->isReadOnly());
  f->Next();
  EXPECT_EQ(f->ImageIndex, 0);
  EXPECT_FALSE(f->ArrowButton2->isEnabled());
  EXPECT_EQ(Trimmed(f->Edit1), "1");
}

TEST_F(PreviewTest, FivePagesWithTwoWindowsAndPageEntry) {
  TRichPreviewForm* f = Preview(5);
  ASSERT_EQ(f->PageCount(), 5);
  TPreview2* second = f->SecondWindow();
  ASSERT_NE(second, nullptr) << "the offscreen screen holds two windows";
  EXPECT_TRUE(f->CheckBox1->isVisible());
  EXPECT_EQ(Trimmed(f->Edit1), "1");
  EXPECT_EQ(second->Label2->text().trimmed(), "2");
  EXPECT_FALSE(f->ArrowButton1->isEnabled());
  f->Next();
  EXPECT_EQ(Trimmed(f->Edit1), "3");
  EXPECT_EQ(second->Label2->text().trimmed(), "4");
  EXPECT_TRUE(f->ArrowButton2->isEnabled());
  f->Next();
  EXPECT_EQ(Trimmed(f->Edit1), "5");
  EXPECT_TRUE(second->Label2->isHidden());
  EXPECT_FALSE(f->ArrowButton2->isEnabled());
  f->Previous();
  EXPECT_EQ(Trimmed(f->Edit1), "3");
  for (const char* entry : {"4", "3"}) {
    f->EnterPage(entry);
    EXPECT_EQ(Trimmed(f->Edit1), "3") << entry;
    EXPECT_EQ(second->Label2->text().trimmed(), "4") << entry;
  }
  f->EnterPage("9");  // not a page: nothing changes
  f->EnterPage("x");
  EXPECT_EQ(Trimmed(f->Edit1), "3");
  f->End();
  EXPECT_EQ(f->ImageIndex, 4);
  f->Home();
  EXPECT_EQ(Trimmed(f->Edit1), "1");
  EXPECT_EQ(second->Label2->text().trimmed(), "2");
}

// The page field takes what is typed when typing ends, never digit by
// digit; a number that is no page of the document puts the shown page back
// and says so.
struct TypedPageCase {
  const char* what;
  const char* keys;  // typed into the emptied field
  bool byEnter;      // else by leaving the field
  const char* shown; // the field afterwards
  int imageIndex;
  bool told;         // a message names the number and the page count
};

class PreviewTypedPageTest : public PreviewTest, public ::testing::WithParamInterface<TypedPageCase> {};

TEST_P(PreviewTypedPageTest, PageFieldTakesTheNumberWhenTypingEnds) {
  const TypedPageCase& k = GetParam();
  TRichPreviewForm* f = Preview(12);
  ASSERT_EQ(f->PageCount(), 12);
  ASSERT_NE(f->SecondWindow(), nullptr) << "the offscreen screen holds two windows";
  ASSERT_EQ(f->ImageIndex, 0);
  f->Edit1->selectAll();
  QTest::keyClick(f->Edit1, Qt::Key_Backspace);
  QTest::keyClicks(f->Edit1, k.keys);
  // Nothing moves while typing, and the typed digits stay as typed.
  EXPECT_EQ(f->ImageIndex, 0) << k.what;
  EXPECT_EQ(Trimmed(f->Edit1), QString(k.keys).remove(QRegularExpression("[^0-9]"))) << k.what;
  if (k.byEnter) {
    QTest::keyClick(f->Edit1, Qt::Key_Return);
  } else {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f->Edit1, &out);
  }
  EXPECT_EQ(Trimmed(f->Edit1), k.shown) << k.what;
  EXPECT_EQ(f->ImageIndex, k.imageIndex) << k.what;
  ASSERT_EQ(messages_.size(), k.told ? 1 : 0) << k.what;
  if (k.told) {
    EXPECT_TRUE(messages_[0].contains(QString(k.keys))) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains("12")) << messages_[0].toStdString();
  }
  // A second end of typing with nothing typed since changes nothing more.
  QTest::keyClick(f->Edit1, Qt::Key_Return);
  EXPECT_EQ(messages_.size(), k.told ? 1 : 0) << k.what;
  EXPECT_EQ(f->ImageIndex, k.imageIndex) << k.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewTypedPageTest,
    ::testing::Values(TypedPageCase{"12 and Enter shows the pair 11 12", "12", true, "11", 10, false},
                      TypedPageCase{"7 and leaving the field shows 7 8", "7", false, "7", 6, false},
                      TypedPageCase{"45 beyond the last page is refused and told", "45", true, "1", 0, true},
                      TypedPageCase{"0 is refused and told", "0", false, "1", 0, true},
                      TypedPageCase{"an emptied field shows the page again", "", true, "1", 0, false},
                      TypedPageCase{"letters do not reach the field", "1a0x", true, "9", 8, false}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST_F(PreviewTest, CompactViewWithTwoWindowsShowsGroupsOfEight) {
  TRichPreviewForm* f = Preview(16);
  ASSERT_GE(f->PageCount(), 16);
  ASSERT_NE(f->SecondWindow(), nullptr);
  f->SetCompact(true);
  EXPECT_EQ(f->SecondWindow()->Label2->text(), "5-8");
  for (int n = 9; n <= 16; ++n) {
    f->EnterPage(QString::number(n));
    EXPECT_EQ(Trimmed(f->Edit1), "9") << n;
    EXPECT_EQ(f->ImageIndex, 8) << n;
    EXPECT_EQ(f->SecondWindow()->Label2->text(), "13-16") << n;
  }
}

TEST_F(PreviewTest, ZoomSizesThePictureAndStopsAtOne) {
  TRichPreviewForm* f = Preview(1);
  const QSize box = f->ScrollBox1->size();
  f->Smaller();
  EXPECT_DOUBLE_EQ(f->Zoomfactor, 1.0);
  EXPECT_FALSE(f->SpeedButton3->isEnabled());
  f->Larger();
  EXPECT_DOUBLE_EQ(f->Zoomfactor, 1.25);
  EXPECT_EQ(f->Label7->text(), "1.250");
  EXPECT_TRUE(f->SpeedButton3->isEnabled());
  EXPECT_EQ(f->Image1->size(), QSize(qRound(1.25 * box.width()), qRound(1.25 * box.height())));
  f->ResetZoom();
  EXPECT_EQ(f->Image1->size(), box);
  EXPECT_EQ(f->Label7->text(), "1.000");
  f->SetZoomStep("x");
  EXPECT_DOUBLE_EQ(f->ZoomStep, 0.1);
}

TEST_F(PreviewTest, PrintsFromTheStoredPages) {
  TRichPreviewForm* f = Preview(5);
  ASSERT_EQ(f->PageCount(), 5);
  f->MetafileCount = 7;
  EXPECT_EQ(f->SheetCount(), 2);
  f->MetafileCount = 8;
  EXPECT_EQ(f->SheetCount(), 3);
  f->MetafileCount = 4;
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  const QString single = dir_.path() + "/single.pdf";
  auto out = PdfPrinter(single, 150);
  f->PrintPages(*out, 2, 2);
  EXPECT_EQ(PdfPageCount(single), 1);
  EXPECT_TRUE(PdfPageText(single, 1).contains("Pagina 2"));
  EXPECT_TRUE(PdfPageText(single, 1).contains("Preview report"));
  // Placed as printed directly: the left frame line 2 mm left of the 25 mm margin.
  const QImage image = PdfPageImage(single, 1, 100, dir_.path());
  ASSERT_FALSE(image.isNull());
  const int frameX = static_cast<int>(23 / 25.4 * 100), midY = static_cast<int>(150 / 25.4 * 100);
  EXPECT_TRUE(qGray(image.pixel(frameX, midY)) < 128 || qGray(image.pixel(frameX + 1, midY)) < 128 ||
              qGray(image.pixel(frameX - 1, midY)) < 128);
  // The second sheet holds page 5 only; its other quarters stay empty.
  const QString sheet = dir_.path() + "/sheet.pdf";
  out->setOutputFileName(sheet);
  f->PrintSheets(*out, 2, 2);
  EXPECT_EQ(PdfPageCount(sheet), 1);
  const QString text = PdfPageText(sheet, 1);
  EXPECT_TRUE(text.contains("Pagina 5"));
  EXPECT_FALSE(text.contains("Pagina 4"));
  EXPECT_TRUE(messages_.isEmpty());
}

// A range printed to a file is one document: every page asked for, in
// order, not the last one alone; compact sheets the same.
TEST_F(PreviewTest, ARangePrintedToAFileHoldsEveryPageInOrder) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  TRichPreviewForm* f = Preview(6);
  ASSERT_EQ(f->PageCount(), 6);
  const QString pages = dir_.path() + "/pages.pdf";
  auto out = PdfPrinter(pages, 150);
  f->PrintPages(*out, 2, 4);
  ASSERT_EQ(PdfPageCount(pages), 3);
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(PdfPageText(pages, i).contains(QString("Pagina %1").arg(i + 1))) << "sheet " << i;
  const QString sheets = dir_.path() + "/sheets.pdf";
  out->setOutputFileName(sheets);
  f->PrintSheets(*out, 1, 2);
  ASSERT_EQ(PdfPageCount(sheets), 2);
  const QString first = PdfPageText(sheets, 1), second = PdfPageText(sheets, 2);
  for (int p = 1; p <= 4; ++p) EXPECT_TRUE(first.contains(QString("Pagina %1").arg(p))) << p;
  EXPECT_TRUE(second.contains("Pagina 5"));
  EXPECT_TRUE(second.contains("Pagina 6"));
  EXPECT_FALSE(second.contains("Pagina 4"));
  EXPECT_TRUE(messages_.isEmpty());
}

// Printed from the preview to a file, the pages go through the safe
// writer: a link another user planted under the name in a shared sticky
// folder is not followed, and the file it points to keeps its text.
TEST_F(PreviewTest, APrintToAFileOverAPlantedLinkIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a link of another user";
  TRichPreviewForm* f = Preview(2);
  const QString shared = dir_.path() + "/shared", victim = dir_.path() + "/precious";
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  {
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("the victim's own text");
  }
  const QString link = shared + "/report.pdf";
  ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(link).constData()), 0);
  ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
  f->Printer().setOutputFileName(link);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      shown = true;
      d->accept();
    }
  });
  f->PrintFromPreview();
  ASSERT_TRUE(shown);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(link) && messages_[0].contains(QString::fromStdString(Txt(9730))))
      << messages_[0].toStdString();
  EXPECT_EQ(ReadBytes(victim).size(), 21u);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST_F(PreviewTest, NoPrinterSaysSoAndPrintsNothing) {
  TRichPreviewForm* f = Preview(1);
  f->Printer().setOutputFileName(QString());
  f->Printer().setPrinterName(QString());
  f->PrintFromPreview();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0],
            "There is no printer installed; first install a printer driver, otherwise no printer functionality is "
            "available");
}

}  // namespace
}  // namespace kalorvisto

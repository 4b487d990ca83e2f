// Rich text in a QTextDocument: the reports load with the positions of the
// rich-edit control and their formats, and what is saved reads back the same.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "platform/rtf_reader.h"
#include "platform/rtf_test_support.h"
#include "platform/ui/rtf_text_document.h"

namespace kalorvisto {
namespace {

using rtf_test::kGoldenReports;

QString Golden(const char* name) { return QString::fromStdString(rtf_test::GoldenPath(name)); }
std::string FileBytes(const QString& path) { return rtf_test::ReadBytes(path.toStdString()); }

// Gives the first block whose whole text equals the argument, or an invalid block when there is
// none, so callers check isValid() before they read formats from it.
QTextBlock BlockWithText(const QTextDocument& doc, const QString& text) {
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (b.text() == text) return b;
  return {};
}

// Each report is read twice, once by ReadRtf into the plain model and once by LoadRichTextFile
// into Qt's document. The model serves as the reference for block count, positions and text.
TEST(RtfTextDocumentTest, ReportsLoadWithTheControlsPositions) {
  for (const char* name : kGoldenReports) {
    SCOPED_TRACE(name);
    const rtf::Document model = rtf::ReadRtf(FileBytes(Golden(name)));
    QTextDocument doc;
    ASSERT_TRUE(LoadRichTextFile(Golden(name), doc));
    // One block stands for one paragraph. The check has to stop the test here, since the loop
    // below indexes starts and model.paragraphs by block.
    ASSERT_EQ(std::size_t(doc.blockCount()), model.paragraphs.size());
    // Qt counts the mark that ends the last block as a character; the model's text length does
    // not, hence the 1 taken off.
    EXPECT_EQ(std::size_t(doc.characterCount() - 1), rtf_test::TextLength(model));
    const auto starts = rtf_test::ParagraphStarts(model);
    std::size_t i = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i) {
      EXPECT_EQ(std::size_t(b.position()), starts[i]);
      EXPECT_EQ(b.text().toStdString(), rtf_test::ParagraphText(model.paragraphs[i]));
    }
    // Inserting text marks a QTextDocument as modified, so the loader has to leave that flag
    // cleared.
    EXPECT_FALSE(doc.isModified());
    // Taken out again it is the document that was read.
    EXPECT_EQ(ExportTextDocument(doc), model);
  }
}

TEST(RtfTextDocumentTest, ReportFormatsAsTheyShow) {
  QTextDocument doc;
  ASSERT_TRUE(LoadRichTextFile(Golden("wall_en_fixed.tmu"), doc));
  // Block numbers start at 0, so this is the second paragraph.
  const QTextBlock banner = doc.findBlockByNumber(1);
  ASSERT_TRUE(banner.isValid());
  const QTextCharFormat bf = banner.begin().fragment().charFormat();
  EXPECT_EQ(bf.fontFamilies().toStringList().value(0), "Times New Roman");
  EXPECT_DOUBLE_EQ(bf.fontPointSize(), 18.0);
  EXPECT_EQ(bf.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(bf.fontWeight(), QFont::Bold);
  // Text in Courier New 10, black; user text with its braces and backslash.
  const QTextBlock user = BlockWithText(doc, "Test wall {A} with C:\\x");
  ASSERT_TRUE(user.isValid());
  const QTextCharFormat uf = user.begin().fragment().charFormat();
  EXPECT_EQ(uf.fontFamilies().toStringList().value(0), "Courier New");
  EXPECT_DOUBLE_EQ(uf.fontPointSize(), 10.0);
  EXPECT_EQ(uf.foreground().color(), QColor(0, 0, 0));
  EXPECT_TRUE(BlockWithText(doc, QString::fromUtf8("Zone \xCE\xB1")).isValid());
  // The empty line after a side heading is one point high: its mark's format.
  const QTextBlock side = BlockWithText(doc, "*** Conditions at SIDE    1   ***");
  ASSERT_TRUE(side.isValid());
  EXPECT_TRUE(side.next().text().isEmpty());
  // An empty block has no fragment to ask, so the size is read from the format of the block
  // itself.
  EXPECT_DOUBLE_EQ(side.next().charFormat().fontPointSize(), 1.0);
}

TEST(RtfTextDocumentTest, SavedEditsAndPicturesReadBackTheSame) {
  QTemporaryDir dir;
  QTextDocument doc;
  ASSERT_TRUE(LoadRichTextFile(Golden("stress_en_fixed.tmu"), doc));
  // Edit: a centred, indented, bold green line and a picture in the third paragraph.
  QTextCursor c(doc.findBlockByNumber(3));
  QTextBlockFormat bf;
  bf.setAlignment(Qt::AlignHCenter);
  bf.setLeftMargin(20);
  // A negative indent hangs the first line: it starts at 20 - 10 = 10, the other lines at 20. The
  // sign has to survive the saving.
  bf.setTextIndent(-10);
  c.setBlockFormat(bf);
  QTextCharFormat cf;
  cf.setFontFamilies(QStringList{"Arial"});
  cf.setFontPointSize(14);
  cf.setFontWeight(QFont::Bold);
  cf.setForeground(QColor(0, 128, 0));
  // Beta and the euro sign lie outside Latin-1, so the writer has to carry more than single
  // Latin-1 bytes. The cursor ends up behind the inserted text, which puts the picture after it in
  // the same paragraph.
  c.insertText(QString::fromUtf8("edit \xCE\xB2 \xE2\x82\xAC "), cf);
  QImage image(80, 60, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 40));
  InsertImageAtCursor(c, image);
  const int length = doc.characterCount();
  const int blocks = doc.blockCount();

  const QString path = dir.filePath("edited.rtf");
  QString error;
  ASSERT_TRUE(SaveRichTextFile(doc, path, &error)) << error.toStdString();
  QTextDocument back;
  ASSERT_TRUE(LoadRichTextFile(path, back));
  EXPECT_EQ(back.characterCount(), length);
  EXPECT_EQ(back.blockCount(), blocks);
  // Both documents are compared through the exported model, which covers every paragraph of the
  // report and not just the edited one. Equal sizes are required first because one index runs
  // through both lists.
  const rtf::Document a = ExportTextDocument(doc), b = ExportTextDocument(back);
  ASSERT_EQ(a.paragraphs.size(), b.paragraphs.size());
  for (std::size_t p = 0; p < a.paragraphs.size(); ++p) EXPECT_EQ(a.paragraphs[p], b.paragraphs[p]) << p;

  const QTextBlock edited = back.findBlockByNumber(3);
  // The mask drops the vertical alignment bits, which would otherwise upset the comparison.
  EXPECT_EQ(edited.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(edited.blockFormat().leftMargin(), 20.0);
  EXPECT_DOUBLE_EQ(edited.blockFormat().textIndent(), -10.0);
  bool sawPicture = false;
  for (auto it = edited.begin(); !it.atEnd(); ++it) {
    const QTextCharFormat f = it.fragment().charFormat();
    // The paragraph also holds text fragments; only those with an image format are measured.
    if (!f.isImageFormat()) continue;
    sawPicture = true;
    const QTextImageFormat imf = f.toImageFormat();
    EXPECT_DOUBLE_EQ(imf.width(), 80.0);
    EXPECT_DOUBLE_EQ(imf.height(), 60.0);
    // The fragment's format holds just a name and the shown size; the pixels are a resource of the
    // document under that name. A missing resource gives a null image, which the size check stops
    // before a pixel is read.
    const QImage img = back.resource(QTextDocument::ImageResource, QUrl(imf.name())).value<QImage>();
    ASSERT_EQ(img.size(), QSize(80, 60));
    EXPECT_EQ(QColor(img.pixel(40, 30)), QColor(200, 30, 40));
  }
  EXPECT_TRUE(sawPicture);
}

TEST(RtfTextDocumentTest, PicturesOfOtherProgramsAndKindsItCannotShow) {
  // A 2 x 1 device-independent bitmap (blue, red) and a metafile.
  const std::string rtf =
      "{\\rtf1 {\\pict\\dibitmap0\\picw2\\pich1\\picwgoal300\\pichgoal150 "
      "28000000020000000100000001001800000000000800000000000000000000000000000000000000"
      "ff00000000ff0000}x{\\pict\\wmetafile8\\picw2540\\pich1270 0100}}";
  QTemporaryDir dir;
  QFile f(dir.filePath("other.rtf"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(rtf.data(), qint64(rtf.size()));
  f.close();
  QTextDocument doc;
  ASSERT_TRUE(LoadRichTextFile(f.fileName(), doc));
  EXPECT_EQ(doc.characterCount(), 4);  // picture, x, picture, final mark
  std::vector<QTextImageFormat> pictures;
  // The x between the two pictures keeps them in separate fragments, in the order of the file.
  for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
    if (it.fragment().charFormat().isImageFormat()) pictures.push_back(it.fragment().charFormat().toImageFormat());
  ASSERT_EQ(pictures.size(), 2u);
  const QImage dib = doc.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>();
  ASSERT_EQ(dib.size(), QSize(2, 1));
  EXPECT_EQ(QColor(dib.pixel(0, 0)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(dib.pixel(1, 0)), QColor(255, 0, 0));
  // The shown width comes from the goal size, not from the 2 pixels of the bitmap: 300 twips are
  // 300/1440 inch, which is 20 pixels at 96 to the inch.
  EXPECT_DOUBLE_EQ(pictures[0].width(), 20.0);
  EXPECT_DOUBLE_EQ(pictures[1].width(), 96.0);  // 25.4 mm shown as a grey box
}

TEST(RtfTextDocumentTest, PlainTextFilesAndFailures) {
  QTemporaryDir dir;
  // The same accented letter in two encodings. In the second file the byte E9 is followed by a
  // blank, which is not valid UTF-8, so the bytes have to be taken as Windows-1252, where 80 is
  // the euro sign.
  const struct {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"utf8.txt", QByteArray("caf\xC3\xA9\nline 2"), QString::fromUtf8("caf\xC3\xA9\nline 2")},
      {"ansi.txt", QByteArray("caf\xE9 \x80"), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")},
  };
  for (const auto& c : cases) {
    QFile f(dir.filePath(c.name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    QTextDocument doc;
    ASSERT_TRUE(LoadRichTextFile(f.fileName(), doc));
    EXPECT_EQ(doc.toPlainText(), c.text) << c.name;
  }
  QTextDocument doc;
  // Text put in beforehand shows that a failed load leaves the document untouched.
  doc.setPlainText("kept");
  EXPECT_FALSE(LoadRichTextFile(dir.filePath("missing.rtf"), doc));
  EXPECT_EQ(doc.toPlainText(), "kept");
  QString error;
  EXPECT_FALSE(SaveRichTextFile(doc, dir.filePath("no/such/folder/x.rtf"), &error));
  EXPECT_FALSE(error.isEmpty());
}

// The editor's loader looks at a name before it opens it: a pipe would make
// the open wait for ever, a device would be read without end.
TEST(RtfTextDocumentTest, PipesAndDevicesAreNotRead) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("pipe.rtf");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  for (const QString& path : {fifo, QString("/dev/zero")}) {
    QTextDocument doc;
    doc.setPlainText("kept");
    // Starts as Ok, so that the check below holds only if the loader sets the reason itself.
    FileReadResult why = FileReadResult::Ok;
    ::alarm(20);  // a hang fails the test rather than stopping the run
    EXPECT_FALSE(LoadRichTextFile(path, doc, &why)) << path.toStdString();
    ::alarm(0);
    EXPECT_EQ(why, FileReadResult::CannotOpen);
    EXPECT_EQ(doc.toPlainText(), "kept");
  }
}

// Saving over a file with a second name writes the file itself, so that
// both names see the new text.
TEST(RtfTextDocumentTest, ASaveKeepsHardLinks) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("r.rtf").toStdString(), other = dir.filePath("s.rtf").toStdString();
  {
    // The inner block closes the file, so "old" is on disk before the link is made and the save
    // begins.
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  QTextDocument doc;
  doc.setPlainText("new text");
  ASSERT_TRUE(SaveRichTextFile(doc, QString::fromStdString(path)));
  // Had the save put a new file in place of the old one, the second name would still give "old".
  EXPECT_EQ(FileBytes(QString::fromStdString(other)), FileBytes(QString::fromStdString(path)));
  // Equal bytes alone would also be found if nothing had been written, so the new text is looked
  // for too.
  EXPECT_NE(FileBytes(QString::fromStdString(other)).find("new text"), std::string::npos);
}

}  // namespace
}  // namespace kalorvisto

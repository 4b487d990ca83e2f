/*
 * Converts between the rtf::Document model and a QTextDocument, in both directions, and loads and
 * saves files through that conversion. Loading reads the whole file, then either parses it as RTF
 * and builds the document from it or sets it as plain text; saving exports the document, writes it
 * as RTF text and replaces the file. The paired ToQt and FromQt functions carry the formats
 * across. Pictures live as image resources of the document under generated names, which the image
 * formats refer to, so a resource and its name must stay together.
 */
#include "platform/ui/rtf_text_document.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <cmath>

#include "platform/cp1252.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"
#include "shell/atomic_file.h"
#include "shell/file_fault_texts.h"

namespace kalorvisto {
namespace {

constexpr double kTwipsPerPixel = 15.0;  // 1440 twips an inch, 96 pixels an inch

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QTextCharFormat ToQt(const rtf::CharFormat& f) {
  QTextCharFormat q;
  // An empty name leaves the family unset, so that the document's default font applies and FromQt
  // can later tell that nothing was set.
  if (!f.fontName.empty()) q.setFontFamilies(QStringList{Q(f.fontName)});
  // Sizes are held in half points: 21 becomes 10.5 points.
  q.setFontPointSize(f.halfPoints / 2.0);
  q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.italic);
  q.setFontUnderline(f.underline);
  q.setFontStrikeOut(f.strike);
  q.setVerticalAlignment(f.vertical > 0   ? QTextCharFormat::AlignSuperScript
                         : f.vertical < 0 ? QTextCharFormat::AlignSubScript
                                          : QTextCharFormat::AlignNormal);
  // QColor ignores the alpha byte of a QRgb, so a plain 0xRRGGBB value comes out opaque. Without a
  // colour the foreground stays unset and the view's own text colour shows.
  if (f.hasColour) q.setForeground(QColor(QRgb(f.colour)));
  return q;
}

rtf::CharFormat FromQt(const QTextCharFormat& q, const QFont& defaultFont) {
  rtf::CharFormat f;
  const QVariant families = q.property(QTextFormat::FontFamilies);
  const QStringList names = families.toStringList();
  if (!names.isEmpty() && !names.first().isEmpty()) f.fontName = names.first().toStdString();
  else f.fontName = defaultFont.family().toStdString();
  const double points = q.hasProperty(QTextFormat::FontPointSize) ? q.fontPointSize() : defaultFont.pointSizeF();
  // Rounded to the nearest half point and at least 1: 10.5 points give 21, and 11.25 points give
  // 22.5 and so 23.
  f.halfPoints = std::max(1, int(std::lround(points * 2)));
  // The model knows only bold or not. A weight of 600 (DemiBold) counts as bold and would come
  // back from ToQt as 700.
  f.bold = q.hasProperty(QTextFormat::FontWeight) ? q.fontWeight() >= QFont::DemiBold : defaultFont.bold();
  f.italic = q.hasProperty(QTextFormat::FontItalic) ? q.fontItalic() : defaultFont.italic();
  // Either property means that underlining was set explicitly, so an explicit "not underlined"
  // wins over a default font that is underlined.
  f.underline = q.hasProperty(QTextFormat::TextUnderlineStyle) || q.hasProperty(QTextFormat::FontUnderline)
                    ? q.fontUnderline()
                    : defaultFont.underline();
  f.strike = q.hasProperty(QTextFormat::FontStrikeOut) ? q.fontStrikeOut() : defaultFont.strikeOut();
  f.vertical = q.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
               : q.verticalAlignment() == QTextCharFormat::AlignSubScript ? -1
                                                                           : 0;
  const QBrush fg = q.foreground();
  // Only a brush that was really set counts as a colour; otherwise hasColour keeps its default and
  // no colour is carried over.
  if (q.hasProperty(QTextFormat::ForegroundBrush) && fg.style() != Qt::NoBrush) {
    f.hasColour = true;
    f.colour = fg.color().rgb() & 0xFFFFFF;
  }
  return f;
}

QTextBlockFormat ToQt(const rtf::ParaFormat& p) {
  QTextBlockFormat b;
  switch (p.align) {
    case rtf::Align::Left: b.setAlignment(Qt::AlignLeft); break;
    case rtf::Align::Right: b.setAlignment(Qt::AlignRight); break;
    case rtf::Align::Center: b.setAlignment(Qt::AlignHCenter); break;
    case rtf::Align::Justify: b.setAlignment(Qt::AlignJustify); break;
  }
  // Indents are twips in the model and pixels in Qt: 720 twips are 48 pixels, and FromQt
  // multiplies them back to 720.
  b.setLeftMargin(p.leftIndent / kTwipsPerPixel);
  b.setTextIndent(p.firstIndent / kTwipsPerPixel);
  b.setRightMargin(p.rightIndent / kTwipsPerPixel);
  return b;
}

rtf::ParaFormat FromQt(const QTextBlockFormat& b) {
  rtf::ParaFormat p;
  // The vertical alignment bits are masked off first. When none of the tests below matches,
  // p.align keeps the default of ParaFormat.
  const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignRight) p.align = rtf::Align::Right;
  else if (a & Qt::AlignHCenter) p.align = rtf::Align::Center;
  else if ((a & Qt::AlignJustify) == Qt::AlignJustify) p.align = rtf::Align::Justify;
  p.leftIndent = int(std::lround(b.leftMargin() * kTwipsPerPixel));
  p.firstIndent = int(std::lround(b.textIndent() * kTwipsPerPixel));
  p.rightIndent = int(std::lround(b.rightMargin() * kTwipsPerPixel));
  return p;
}

QString NewImageName() {
  // Shared by all documents of the process, so the names run "rtfpicture:1", "rtfpicture:2" and so
  // on, and a new picture does not replace the resource of an earlier one. Atomic, so that two
  // threads cannot draw the same number.
  static std::atomic<int> counter{0};
  return QStringLiteral("rtfpicture:%1").arg(++counter);
}

// Returns a null image for a kind without a case here and for data that does not decode;
// InsertPicture relies on that to draw its grey box.
QImage DecodePicture(const rtf::Picture& pic) {
  QImage image;
  const auto* bytes = reinterpret_cast<const uchar*>(pic.data.data());
  switch (pic.kind) {
    case rtf::PictureKind::Png: image.loadFromData(bytes, int(pic.data.size()), "PNG"); break;
    case rtf::PictureKind::Jpeg: image.loadFromData(bytes, int(pic.data.size()), "JPEG"); break;
    case rtf::PictureKind::Dib: {
      // A DIB lacks the file header that Qt's BMP reader expects, so it is wrapped as a BMP file
      // first; an empty result leaves the image null.
      const auto file = rtf::DibToBmpFile(pic.data);
      if (!file.empty()) image.loadFromData(reinterpret_cast<const uchar*>(file.data()), int(file.size()), "BMP");
      break;
    }
    default: break;
  }
  return image;
}

void InsertPicture(QTextCursor& cursor, const rtf::Run& run, QTextDocument& doc) {
  QImage image = DecodePicture(run.picture);
  // The size wanted by the document comes first: 1440 twips show as 96 pixels, whatever the number
  // of pixels in the image.
  double w = run.picture.widthTwips / kTwipsPerPixel;
  double h = run.picture.heightTwips / kTwipsPerPixel;
  if (image.isNull()) {
    // A kind that cannot be shown keeps its place and size as a grey box.
    image = QImage(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0xD0, 0xD0, 0xD0));
    // Without a size in twips the box takes the stated pixel size, and 32 pixels when that is
    // missing too. The 8 by 8 size of the grey image itself is not used for display.
    if (w <= 0) w = run.picture.pixelWidth > 0 ? run.picture.pixelWidth : 32;
    if (h <= 0) h = run.picture.pixelHeight > 0 ? run.picture.pixelHeight : 32;
  }
  if (w <= 0) w = image.width();
  if (h <= 0) h = image.height();
  const QString name = NewImageName();
  // The image is registered before the character that refers to it is inserted, so that the layout
  // finds it. ExportPicture later looks it up by the same name.
  doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat f;
  f.merge(ToQt(run.format));
  f.setName(name);
  f.setWidth(w);
  f.setHeight(h);
  cursor.insertImage(f);
}

// Text of a run as the document holds it: the line break of a paragraph is
// the line separator; a paragraph separator would split the block.
QString BlockText(const std::string& utf8) {
  // Each character is replaced by exactly one other, so the length, and with it every position
  // after it, stays the same. A "\r\n" therefore becomes two line separators.
  QString s = Q(utf8);
  for (QChar& c : s) {
    if (c == u'\v') c = QChar::LineSeparator;
    else if (c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r') c = QChar::LineSeparator;
  }
  return s;
}

rtf::Picture ExportPicture(const QTextImageFormat& f, const QTextDocument& doc) {
  rtf::Picture pic;
  pic.kind = rtf::PictureKind::Png;
  QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
  // If the resource yields no image, a single transparent pixel takes its place, so that the
  // picture still occupies one character in the exported text.
  if (image.isNull()) {
    image = QImage(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  pic.data.assign(png.begin(), png.end());
  pic.pixelWidth = image.width();
  pic.pixelHeight = image.height();
  // The displayed size goes into the twips fields and the image's own size into the pixel fields.
  // A 200 pixel wide image shown at 96 pixels is exported with pixelWidth 200 and widthTwips 1440.
  const double w = f.width() > 0 ? f.width() : image.width();
  const double h = f.height() > 0 ? f.height() : image.height();
  pic.widthTwips = int(std::lround(w * kTwipsPerPixel));
  pic.heightTwips = int(std::lround(h * kTwipsPerPixel));
  return pic;
}

// Appends text to the last run when that is text of the same format, and otherwise starts a new
// run. Qt may split text over properties that CharFormat does not carry; such pieces come together
// again here. Line separators turn back into the '\v' that BlockText replaced.
void AppendText(rtf::Paragraph& p, const rtf::CharFormat& f, const QString& text) {
  QString t = text;
  t.replace(QChar::LineSeparator, u'\v');
  if (!p.runs.empty() && !p.runs.back().isPicture && p.runs.back().format == f) {
    p.runs.back().text += t.toStdString();
    return;
  }
  rtf::Run r;
  r.format = f;
  r.text = t.toStdString();
  p.runs.push_back(std::move(r));
}

}  // namespace

void BuildTextDocument(const rtf::Document& src, QTextDocument& doc) {
  doc.clear();
  // Switching undo off drops the history, and the steps of building are not recorded; it is
  // switched on again once the contents are complete.
  doc.setUndoRedoEnabled(false);
  QTextCursor cursor(&doc);
  // Groups all insertions into one edit, so that the layout is updated once at the end and not
  // after each run.
  cursor.beginEditBlock();
  bool first = true;
  for (const rtf::Paragraph& p : src.paragraphs) {
    // A cleared document still has one empty block, so the first paragraph formats that block
    // instead of inserting another. Three paragraphs thus give one formatted and two inserted
    // blocks; a source without paragraphs leaves the single empty block.
    if (first) {
      cursor.setBlockFormat(ToQt(p.format));
      cursor.setBlockCharFormat(ToQt(p.markFormat));
      first = false;
    } else {
      cursor.insertBlock(ToQt(p.format), ToQt(p.markFormat));
    }
    for (const rtf::Run& r : p.runs) {
      if (r.isPicture) InsertPicture(cursor, r, doc);
      else cursor.insertText(BlockText(r.text), ToQt(r.format));
    }
  }
  cursor.endEditBlock();
  doc.setUndoRedoEnabled(true);
  doc.setModified(false);
}

rtf::Document ExportTextDocument(const QTextDocument& doc) {
  rtf::Document out;
  const QFont defaultFont = doc.defaultFont();
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    rtf::Paragraph p;
    p.format = FromQt(b.blockFormat());
    p.markFormat = FromQt(b.charFormat(), defaultFont);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat cf = frag.charFormat();
      const rtf::CharFormat f = FromQt(cf, defaultFont);
      if (cf.isImageFormat()) {
        const QTextImageFormat imf = cf.toImageFormat();
        // One fragment may cover several picture characters of the same format; each becomes a run
        // of its own, so that the number of characters is kept.
        for (qsizetype k = 0; k < frag.length(); ++k) {
          rtf::Run r;
          r.format = f;
          r.isPicture = true;
          r.picture = ExportPicture(imf, doc);
          p.runs.push_back(std::move(r));
        }
      } else {
        AppendText(p, f, frag.text());
      }
    }
    out.paragraphs.push_back(std::move(p));
  }
  return out;
}

void InsertImageAtCursor(QTextCursor& cursor, const QImage& image) {
  QTextDocument* doc = cursor.document();
  // A default-constructed cursor has no document; in that case, or with a null image, nothing is
  // inserted.
  if (!doc || image.isNull()) return;
  const QString name = NewImageName();
  doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat f;
  f.merge(cursor.charFormat());
  // Name and size are set after the merge, so that they win over any values that the cursor's
  // format brings along.
  f.setName(name);
  f.setWidth(image.width());
  f.setHeight(image.height());
  cursor.insertImage(f);
}

bool LoadRichTextFile(const QString& path, QTextDocument& doc, FileReadResult* why) {
  // Looked at before it is opened and read with a limit: a pipe would make
  // the open wait for ever, a device would be read without end.
  std::string raw;
  const FileReadResult read = ReadWholeFile(QFile::encodeName(path).toStdString(), raw);
  if (why) *why = read;
  if (read != FileReadResult::Ok) return false;
  // This refers to the buffer of raw without copying it, so raw must stay unchanged for as long as
  // bytes is used.
  const QByteArray bytes = QByteArray::fromRawData(raw.data(), qsizetype(raw.size()));
  if (rtf::LooksLikeRtf(raw)) {
    BuildTextDocument(rtf::ReadRtf(raw), doc);
    return true;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  // The decoding runs when the result is assigned to text, so hasError can be asked only after
  // this line. The bytes E9 74 are not valid UTF-8, for example, and are then read as Windows-1252
  // "ét".
  QString text = utf8(bytes);
  if (utf8.hasError()) text = QString::fromStdString(Cp1252ToUtf8(raw));
  doc.setUndoRedoEnabled(false);
  doc.setPlainText(text);
  doc.setUndoRedoEnabled(true);
  doc.setModified(false);
  return true;
}

bool SaveRichTextFile(const QTextDocument& doc, const QString& path, QString* error) {
  // The complete RTF text is made in memory before the file is touched. The document is const
  // here, so its modified flag is left for the caller to reset.
  const std::string rtf = rtf::WriteRtf(ExportTextDocument(doc));
  // Saved as the project files are: owner, group, permissions and hard
  // links kept, a link loop or a name that is not a regular file refused.
  FileWriteProblem problem = FileWriteProblem::None;
  const FileWriteResult written = ReplaceFileContents(QFile::encodeName(path).toStdString(), rtf, &problem);
  if (written == FileWriteResult::Ok) return true;
  if (error) *error = QString::fromStdString(FileWriteFailureText(written, problem));
  return false;
}

}  // namespace kalorvisto

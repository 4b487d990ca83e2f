#include "shell/ui/standins.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "shell/model.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

QPointer<QMdiSubWindow> editorWindow;
QPointer<QMdiSubWindow> view3D;
QPointer<QMdiSubWindow> visibilityWindow;
QPointer<QMdiSubWindow> aboutBox;
QMap<QString, QPointer<QMdiSubWindow>> standIns;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A child window that frees itself when closed.
QMdiSubWindow* AddChild(QMdiArea* area, QWidget* content, const QString& caption, QSize size) {
  QMdiSubWindow* sub = area->addSubWindow(content);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(caption);
  sub->resize(size);
  sub->show();
  return sub;
}

void CloseWindow(QPointer<QMdiSubWindow>& w) {
  if (w) w->close();
  w = nullptr;
}

// The report as text: the rich-text control words and groups are dropped so
// the tables read as the report shows them.
QString ReportAsText(const QByteArray& bytes) {
  QString out;
  const QString rtf = QString::fromLatin1(bytes);
  int depth = 0;
  int skipDepth = -1;
  for (int i = 0; i < rtf.size(); ++i) {
    const QChar c = rtf[i];
    if (c == '{') {
      ++depth;
      const QStringView rest = QStringView(rtf).mid(i + 1);
      const bool destination = rest.startsWith(u"\\*") || rest.startsWith(u"\\fonttbl") ||
                               rest.startsWith(u"\\colortbl") || rest.startsWith(u"\\stylesheet") ||
                               rest.startsWith(u"\\info");
      if (destination && skipDepth < 0) skipDepth = depth;
      continue;
    }
    if (c == '}') {
      if (depth == skipDepth) skipDepth = -1;
      --depth;
      continue;
    }
    if (skipDepth >= 0) continue;
    if (c == '\\') {
      const QChar next = i + 1 < rtf.size() ? rtf[i + 1] : QChar();
      if (next == '\\' || next == '{' || next == '}') {
        out += next;
        ++i;
        continue;
      }
      if (next == '\'') {  // \'hh: one byte of the code page
        out += QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16));
        i += 3;
        continue;
      }
      int j = i + 1;
      while (j < rtf.size() && rtf[j].isLetter()) ++j;
      const QString word = rtf.mid(i + 1, j - i - 1);
      int k = j;
      if (k < rtf.size() && (rtf[k] == '-' || rtf[k].isDigit())) {
        ++k;
        while (k < rtf.size() && rtf[k].isDigit()) ++k;
      }
      const QString number = rtf.mid(j, k - j);
      if (k < rtf.size() && rtf[k] == ' ') ++k;
      if (word == "par" || word == "line") out += '\n';
      if (word == "tab") out += '\t';
      if (word == "u") {
        out += QChar(static_cast<ushort>(number.toShort()));
        if (k < rtf.size() && rtf[k] == '?') ++k;
      }
      i = k - 1;
      continue;
    }
    if (c == '\r' || c == '\n') continue;
    out += c;
  }
  return out;
}

}  // namespace

bool ReportEditorExists() { return !editorWindow.isNull(); }
bool ReportEditorVisible() { return editorWindow && editorWindow->isVisible(); }
void CloseReportEditor() { CloseWindow(editorWindow); }

void OpenReportEditorWindow(QMdiArea* area, const QString& reportFile) {
  auto* text = new QPlainTextEdit;
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setFont(QFont("Courier New", 10));
  QFile file(reportFile);
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    text->setPlainText(bytes.startsWith("{\\rtf") ? ReportAsText(bytes) : QString::fromLocal8Bit(bytes));
  }
  text->document()->setModified(false);
  text->moveCursor(QTextCursor::Start);
  editorWindow = AddChild(area, text, "Editor:  " + reportFile, QSize(900, 600));
}

bool View3DExists() { return !view3D.isNull(); }
void Close3DView() { CloseWindow(view3D); }

void Open3DViewWindow(QMdiArea* area) {
  Close3DView();
  auto* content = new QWidget;
  content->setMinimumSize(400, 300);
  view3D = AddChild(area, content, Model().TemperatureMode ? "3D" : "3D-", QSize(800, 600));
}

bool VisibilityWindowExists() { return !visibilityWindow.isNull(); }
void OpenVisibilityWindow(QMdiArea* area) { visibilityWindow = AddChild(area, new QWidget, "3D", QSize(300, 400)); }

void OpenStandInChild(QMdiArea* area, const QString& name, const QString& caption) {
  CloseWindow(standIns[name]);
  standIns[name] = AddChild(area, new QWidget, caption, QSize(600, 400));
}

bool AboutBoxExists() { return !aboutBox.isNull(); }
void CloseAboutBox() { CloseWindow(aboutBox); }

void OpenAboutBox(QMdiArea* area) {
  CloseAboutBox();
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  auto* title = new QLabel("Kalorvisto");
  QFont big = title->font();
  big.setPointSize(28);
  big.setBold(true);
  title->setFont(big);
  title->setAlignment(Qt::AlignCenter);
  auto* line = new QLabel(Q(BaseCaption()));
  line->setWordWrap(true);
  line->setAlignment(Qt::AlignCenter);
  layout->addStretch();
  layout->addWidget(title);
  layout->addWidget(line);
  layout->addStretch();
  QString caption = Q(Txt(35));
  caption.remove('&');
  aboutBox = AddChild(area, content, caption.remove(QStringLiteral("..")), QSize(520, 280));
  const QSize room = area->viewport()->size();
  aboutBox->move(std::max(0, (room.width() - aboutBox->width()) / 2), std::max(0, (room.height() - aboutBox->height()) / 3));
}

}  // namespace kalorvisto

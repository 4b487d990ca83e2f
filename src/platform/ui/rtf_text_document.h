#pragma once
// Rich text in a QTextDocument, in place of the platform's rich-edit
// control: the plain rich-text document (platform/rtf_document.h) built into
// a text document and taken out of it again, and the loading and saving of
// files. One block per paragraph, one character per picture: positions are
// those of the rich-edit control. The character format of a paragraph mark
// is the block's own character format (the height of an empty line).
#include <QImage>
#include <QString>

#include "platform/rtf_document.h"
#include "shell/atomic_file.h"

class QTextCursor;
class QTextDocument;

namespace kalorvisto {

// Replaces the contents of `doc` with `src` (one undo step is not kept:
// the undo history is cleared).
void BuildTextDocument(const rtf::Document& src, QTextDocument& doc);

// The contents of `doc` as a plain document; pictures as PNG. Formats the
// text does not set come from the document's default font.
rtf::Document ExportTextDocument(const QTextDocument& doc);

// Inserts a picture at the cursor, shown at its own pixel size.
void InsertImageAtCursor(QTextCursor& cursor, const QImage& image);

// Loads a file: rich text as rich text, anything else as plain text (UTF-8
// when it is valid UTF-8, else Windows-1252). False, with `doc` untouched
// and the reason in `why`, when the file cannot be read: a name that is not
// a regular file is never opened, and no more than the project readers'
// limit is read.
bool LoadRichTextFile(const QString& path, QTextDocument& doc, FileReadResult* why = nullptr);

// Writes `doc` as rich text, replacing the file only once all is written,
// as ReplaceFileContents replaces a file (owner, group, permissions and hard
// links kept). False, with the reason in `error`, when it cannot be written.
bool SaveRichTextFile(const QTextDocument& doc, const QString& path, QString* error = nullptr);

}  // namespace kalorvisto

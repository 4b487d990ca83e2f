#pragma once
// The report file of a calculation: one rich-text document "<project>.TMU",
// written line by line (CR LF) in the Windows-1252 code page. WriteInputReport
// writes the frame and the echo of the input, StartResultsReport adds the
// results heading, WriteResultsForOutputTime and WriteTimeHistoryTables the
// 1D result tables and WriteEndOfCalculation the end line and the closing
// brace. The report is written as a new version beside the report file
// (a temporary file in the same folder) and takes the old report's place
// only when it is complete: after WriteEndOfCalculation or after the echo
// alone. A run that stops or fails drops it (AbandonReport), and so do a kill
// and a failed write: the previous report stays whole. A report name that is
// not a regular file is refused without being opened; links, owner and
// permissions are kept as ReplaceFileContents keeps them.
//
// All texts are UTF-8 here; user text (descriptions, the file path) is
// escaped for the rich-text reader, and characters the code page lacks are
// written as \uN? so that they show as typed.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace kalorvisto {

// Any failing file operation of a writer, with the message for the user.
// The new version is dropped and the previous report stays; the calling
// command ends.
class ReportFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "\par ": the paragraph break that begins a paragraph line.
std::string RtfPar();

// "\par \plain\f<n>\fs<2·size>\cf<colour>" + "\b" "\i" "\ul" as asked + " ".
// The font number belongs to a name of the font table (exact spelling); any
// other name gives no font number.
std::string RtfFont(const std::string& fontName, uint8_t size, uint8_t colour, bool italic = false,
                    bool bold = false, bool underline = false);

// `projectName` with its extension replaced by ".TMU".
std::string ReportFileName(const std::string& projectName);

// The file the report of `projectName` is written to and read from: its
// ReportFileName, except for an untitled problem (no name, or ".TMU" after an
// earlier report), whose report goes to "untitled.TMU" in a folder of this
// process's own in the temporary folder (made on first use, for the owner
// only, removed at exit). An empty name would otherwise write a hidden
// ".TMU" into whatever folder is current, over the one of every earlier run.
std::string ReportFileOf(const std::string& projectName);

// Rewrites the report file with its start and the echo of the input (1D or
// 3D by Model().Is3D). With continueReport false the document is closed
// (echo only); with true it stays open for the results.
void WriteInputReport(bool continueReport);

// WriteInputReport(true), the busy cursor, then the results heading.
void StartResultsReport();

// Appends the result table of output time i (1..OutputTimeCount) of the last
// 1D run, with the section stresses and the equivalent load when the stress
// evaluation is asked for. Writes nothing after a 3D run.
void WriteResultsForOutputTime(int i);

// Appends the histories at the layer boundaries, the surface heat fluxes (when
// recorded) and the time derivatives of the last 1D run. Writes nothing after
// a 3D run.
void WriteTimeHistoryTables();

// Appends the end line and closes the document; restores the normal cursor.
void WriteEndOfCalculation();

// Puts a report still being written in the report file's place. Nothing
// when no report is being written. Throws ReportFileError when it cannot.
void FinishReport();

// Drops a report still being written; the previous report stays.
void AbandonReport();

// The text of the date line (the system's short date by default). Tests and
// the shell may replace it.
std::function<std::string()>& ReportDateProvider();

// Called with true when the results heading is written and with false at the
// end of the calculation: the window side shows the busy cursor in between.
std::function<void(bool busy)>& ReportBusyCursorHandler();

// User text for the rich-text reader: \ { } escaped (the rest unchanged).
std::string RtfEscape(const std::string& userText);

// A UTF-8 line in Windows-1252 bytes, every character the code page lacks as
// \uN? (N the signed 16-bit code unit, surrogate pairs beyond U+FFFF).
std::string RtfEncodeLine(const std::string& utf8);

}  // namespace kalorvisto

#pragma once
// The report file of a calculation: one rich-text document "<project>.TMU",
// written line by line (CR LF) in the Windows-1252 code page. WriteInputReport
// writes the frame and the echo of the input, StartResultsReport adds the
// results heading, WriteResultsForOutputTime and WriteTimeHistoryTables the
// 1D result tables and WriteEndOfCalculation the end line and the closing
// brace. The report is held whole until it is complete (after
// WriteEndOfCalculation, or after the echo alone) and only then takes the old
// report's place, through the safe writer; nothing of it is on disk before.
// A run that stops or fails drops it (AbandonReport), and so do a kill and a
// failed write: the previous report stays whole. The report's name is tried
// when the report begins: a name that is not a regular file, a link that
// must not be followed or a folder that takes no file is refused then,
// without being opened; links, owner and permissions are kept as
// ReplaceFileContents keeps them.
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

// The file the report of `projectName` is written to and read from: the
// project's name with the extension ".TMU", except for an untitled problem
// (no name, or ".TMU" after an earlier report), whose report goes to
// "untitled.TMU" in a folder of this run's own (made on first use, for the
// user only, removed when the program ends) and is reached through that
// folder itself. An empty name would otherwise write a hidden ".TMU" into
// whatever folder is current, over the one of every earlier run. Throws
// ReportFileError when no such folder can be made.
std::string ReportFile(const std::string& projectName);

// Whether `file` (as ReportFile gives it) is the report of an untitled
// problem: it has no name of the user's, and nothing of the user's belongs
// in its folder.
bool IsUntitledReportFile(const std::string& file);

// The name the "Saved at: " line of the report written to `file` gives it:
// its full name, the untitled report's in its folder's own name.
std::string ReportSavedAtName(const std::string& file);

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
// recorded) and the time derivatives of the last 1D run; after a 3D run the
// run's estimate of its error (Model().ErrorEstimate3D): the largest, at
// which node (and its coordinates) and when, the step count that brings it
// under kErrorWarningBound where it passes that, or that it could not be
// made, and that it covers the time step only; then each material category
// whose nodes compute it with another extent along an axis than its volumes
// were typed with (CategoryExtentsOffTheirVolumes), with both extents.
void WriteTimeHistoryTables();

// The warning at the end of a 3D run whose estimate passes
// kErrorWarningBound: how far its temperatures may be off, where and when,
// and a step count that brings it under. Empty for any other run.
std::string ErrorEstimateWarning3D();

// Appends the end line and closes the document; restores the normal cursor.
void WriteEndOfCalculation();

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

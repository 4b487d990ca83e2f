#include "report/report_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <locale>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "calc1d/section_stresses.h"
#include "calc1d/texts_calc1d.h"
#include "model3d/data3d.h"
#include "model3d/mesh_grid.h"
#include "platform/cp1252.h"
#include "platform/run_folder.h"
#include "shell/atomic_file.h"
#include "shell/file_fault_texts.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

const std::string kCourier = "Courier New";
const std::string kTimes = "Times New Roman";

// Written where a quotient of the equivalent load has a zero divisor (no
// expansion, no stiffness), in place of an infinite or undefined number.
const std::string kNoValueMarker = "--";

// The messages of a report that cannot be written.
constexpr int kReportNotRegularText = 9545;
constexpr int kReportLinkLoopText = 9546;
constexpr int kReportNotWrittenText = 9547;
constexpr int kReportUnsafeLinkText = 9733;
constexpr int kReportDiskFullText = 9734;
constexpr int kReportCutCopyKeptText = 9362;
constexpr int kReportNotWrittenNoneText = 2103;  // no previous report
constexpr int kUntitledReportAdviceText = 2115;
// What kept a report from being written.
constexpr int kReasonNoFolderText = 2104;
constexpr int kReasonFolderLockedText = 2105;
constexpr int kReasonCannotCreateText = 2106;
constexpr int kReasonNoEchoText = 2107;
constexpr int kReasonWriteFailedText = 2108;
constexpr int kReasonNotReplacedText = 2109;
constexpr int kReasonChangedMeanwhileText = 2110;
constexpr int kReasonNameTooLongText = 2116;

// The last time step the history walk looks at; later steps are passed over.
constexpr int kLastWalkedStep = 24999998;

// ---- line pieces ------------------------------------------------------------

std::string P() { return RtfPar(); }

// F(font, size, colour, styles) with the styles as letters b, i, u.
std::string F(const std::string& font, int size, int colour, const char* styles = "") {
  const std::string s = styles;
  return RtfFont(font, static_cast<uint8_t>(size), static_cast<uint8_t>(colour),
                 s.find('i') != std::string::npos, s.find('b') != std::string::npos,
                 s.find('u') != std::string::npos);
}

std::string T(int id) { return LoadTextTableEntry(id); }

std::string N(double x, int code, int width, int decimals) { return FormatNumber(x, code, width, decimals); }

// The integer right-aligned in `width` characters, never cut.
std::string I(long long n, int width = 0) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// ---- the file -----------------------------------------------------------------

// The folder of this run in which the report of an untitled problem is
// written: made on first use, for the user only, and removed with the
// report when the program ends.
RunFolder& UntitledReportFolder() {
  static RunFolder folder("report");
  return folder;
}

constexpr const char* kUntitledReport = "untitled.TMU";

// `projectName` with its extension replaced by ".TMU": the extension is the
// part from the last point after the last folder or drive separator.
std::string WithReportExtension(const std::string& projectName) {
  const std::size_t sep = projectName.find_last_of("\\/:");
  const std::size_t dot = projectName.rfind('.');
  std::string base = projectName;
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) base = projectName.substr(0, dot);
  return base + ".TMU";
}

// The name the user knows the report file by: the untitled report's in the
// folder's own name.
std::string ShownName(const std::string& file) { return UntitledReportFolder().ShownName(file); }

// The report being written. It is held whole until it is complete and then
// takes the old report's place through the safe writer, so that a stop, a
// refused or failed run, a failed write or a kill in between leave the
// previous report whole, and no temporary file of it lies beside the report
// meanwhile (while the message of a refused run is open, say).
struct ReportInProgress {
  bool active = false;
  std::string file;      // where it is written
  std::string text;      // what it holds so far
  FileStamp before;      // the report file when the report began
  void Drop() {
    active = false;
    file.clear();
    std::string().swap(text);
  }
};

ReportInProgress& PendingReport() {
  static ReportInProgress report;
  return report;
}

[[noreturn]] void ReportFailure(int text, const std::string& file, int reason = 0) {
  std::string msg = T(text) + ShownName(file);
  if (reason != 0) msg += " (" + T(reason) + ")";
  throw ReportFileError(msg);
}

// A report that cannot be written, the reason said: with "the previous
// report is kept" only when there is one.
[[noreturn]] void NotWritten(std::string file, int reason) {
  PendingReport().Drop();
  ReportFailure(StampOfFile(file).exists ? kReportNotWrittenText : kReportNotWrittenNoneText, file, reason);
}

// Why a new version of the report could not be made in its folder.
int CannotCreateReason(int error) {
  if (error == ENOENT || error == ENOTDIR) return kReasonNoFolderText;
  if (error == EACCES || error == EPERM || error == EROFS) return kReasonFolderLockedText;
  return kReasonCannotCreateText;
}

// Starts a new version of the report file; refuses a name that is not a
// regular file (a pipe would make the writer wait for ever), a link it must
// not follow or a folder it cannot write in, each with its message.
void BeginPending(PendingFile& pending, const std::string& file) {
  FileWriteProblem problem = FileWriteProblem::None;
  const FileWriteResult r = pending.Begin(file, &problem);
  const int error = errno;
  switch (r) {
    case FileWriteResult::Ok:
      return;
    case FileWriteResult::NotRegularFile:
      PendingReport().Drop();
      ReportFailure(problem == FileWriteProblem::LinkLoop     ? kReportLinkLoopText
                    : problem == FileWriteProblem::UnsafeLink ? kReportUnsafeLinkText
                                                              : kReportNotRegularText,
                    file);
    case FileWriteResult::DiskFull:
      PendingReport().Drop();
      ReportFailure(kReportDiskFullText, file);
    case FileWriteResult::CannotCreate:
    case FileWriteResult::WriteFailed:
      break;
  }
  NotWritten(file, problem == FileWriteProblem::NameTooLong ? kReasonNameTooLongText : CannotCreateReason(error));
}

// A new report for `file`. The name is tried at once, so that a report that
// cannot be written is told before a run, not after it.
void BeginReport(const std::string& file) {
  ReportInProgress& report = PendingReport();
  report.Drop();
  {
    PendingFile trial;
    BeginPending(trial, file);
  }
  report.active = true;
  report.file = file;
  report.before = StampOfFile(file);
}

// The report is complete: it takes the old report's place.
void CommitReport() {
  ReportInProgress& report = PendingReport();
  const std::string file = report.file;
  const FileStamp now = StampOfFile(file);
  // Another program's change since the report began is not written over.
  if (now != report.before && !IsOwnWrite(now)) NotWritten(file, kReasonChangedMeanwhileText);
  PendingFile pending;
  BeginPending(pending, file);
  if (!pending.Append(report.text)) {
    const int error = errno;
    pending.Abandon();
    if (error == ENOSPC || error == EDQUOT) {
      report.Drop();
      ReportFailure(kReportDiskFullText, file);
    }
    NotWritten(file, kReasonWriteFailedText);
  }
  FileWriteProblem problem = FileWriteProblem::None;
  const FileWriteResult r = pending.Commit(&problem);
  if (r == FileWriteResult::Ok) {
    report.Drop();
    return;
  }
  if (problem == FileWriteProblem::ChangedMeanwhile) NotWritten(file, kReasonChangedMeanwhileText);
  report.Drop();
  if (problem == FileWriteProblem::CutCopyKept) ReportFailure(kReportCutCopyKeptText, file);
  if (r == FileWriteResult::DiskFull) ReportFailure(kReportDiskFullText, file);
  NotWritten(file, kReasonNotReplacedText);
}

// The report file of an untitled problem; refused with what keeps the
// folder from being made.
std::string UntitledReportFile() {
  RunFolder& folder = UntitledReportFolder();
  if (!folder.Make()) throw ReportFileError(RunFolderFaultText(folder) + T(kUntitledReportAdviceText));
  return folder.PathOf(kUntitledReport);
}

// One writer's access to the report: a new report, or more lines for the
// report being written. Appending to a report that is not being written
// starts a new version from the file as it is (which must exist).
class ReportOut {
 public:
  ReportOut(const std::string& projectOrReport, bool append) {
    name_ = ReportFile(projectOrReport);
    ReportInProgress& pending = PendingReport();
    if (!append) {
      BeginReport(name_);
      return;
    }
    if (pending.active && pending.file == name_) return;
    std::string old;
    if (ReadWholeFile(name_, old, std::numeric_limits<std::size_t>::max()) != FileReadResult::Ok) {
      pending.Drop();
      ReportFailure(StampOfFile(name_).exists ? kReportNotWrittenText : kReportNotWrittenNoneText, name_,
                    kReasonNoEchoText);
    }
    BeginReport(name_);
    Append(old);
  }
  ReportOut(const ReportOut&) = delete;
  ReportOut& operator=(const ReportOut&) = delete;

  const std::string& File() const { return name_; }

  // A piece of a source line, without line end.
  void Put(const std::string& utf8) { Append(RtfEncodeLine(utf8)); }
  // The rest of a source line and its CR LF.
  void Line(const std::string& utf8 = std::string()) {
    Put(utf8);
    Append("\r\n");
  }
  // The writer is done; the report stays open for the next one.
  void Close() {}
  // The report is complete: it takes the old report's place.
  void Finish() { CommitReport(); }

 private:
  // Bytes as they go into the file.
  void Append(const std::string& bytes) {
    try {
      PendingReport().text.append(bytes);
    } catch (const std::bad_alloc&) {
      NotWritten(name_, kReasonWriteFailedText);
    }
  }
  std::string name_;
};

// Gives the model's project name the report extension and returns the
// report's file.
std::string TakeReportName() {
  ProblemModel& m = Model();
  m.ProjectName = WithReportExtension(m.ProjectName);
  return ReportFile(m.ProjectName);
}

std::string FullName(const std::string& name) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(name), ec);
  if (ec) return name;
  return p.lexically_normal().string();
}

std::string DefaultDateText() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::ostringstream os;
  try {
    os.imbue(std::locale(""));
  } catch (const std::exception&) {
    // The classic locale's date is better than none.
  }
  os << std::put_time(&tm, "%x");
  return os.str();
}

bool ProblemHasCavity() {
  const ProblemModel& m = Model();
  const int layers = std::clamp(m.LayerCount, 0, kMaxLayers);
  for (int L = 1; L <= layers; ++L) {
    if (m.LayerCavity[L]) return true;
  }
  return false;
}

int Layers() { return std::clamp(Model().LayerCount, 0, kMaxLayers); }
int Points(const LayerTable& t, int L) { return std::clamp(t.Count[L], 0, kMaxTablePoints); }
int OutputTimes() { return std::clamp(Model().OutputTimeCount, 0, kMaxOutputTimes); }

void WriteDescription(ReportOut& out, const LaagBeschrijving& d, const std::string& prefix) {
  const int count = std::clamp(d.Count, 0, 10);
  for (int k = 1; k <= count; ++k) out.Line(prefix + RtfEscape(d.Lines[k]));
}

void WriteOutputTimes(ReportOut& out) {
  const ProblemModel& m = Model();
  out.Line(F(kCourier, 10, 0) + T(134) + I(m.TimeStepCount));
  out.Line(P() + T(136));
  out.Line(P() + T(137));
  out.Line(P() + "------|------------");
  for (int k = 1; k <= OutputTimes(); ++k) out.Line(P() + I(k, 3) + "    " + N(m.OutputTimes[k], 8, 8, 1));
}

// ---- echo of a 1D problem --------------------------------------------------------

void WriteFlameLines(ReportOut& out, bool flame, double emissivity) {
  if (flame) {
    out.Line(P() + T(1139) + T(1138));
    out.Line(P() + T(1150) + " " + N(emissivity, 9, 9, 3));
  } else {
    out.Line(P() + T(1140) + T(1138));
  }
}

void WriteLayerTable1D(ReportOut& out, bool cavity) {
  const ProblemModel& m = Model();
  if (cavity) {
    out.Line(P() + Repeat(' ', 31) + T(87));
    out.Line(P() + T(88));
    out.Line(P() + "       [kg/m3]   [m]         [-]          [-]         (J/N)   [°C]");
    out.Line(F(kCourier, 10, 0) + "|----|---------|-------|-------------|-----------|------|----------|");
  } else {
    out.Line(P() + T(89));
    out.Line(P() + "       [kg/m3]   [m]    (J/N)   [°C]");
    out.Line(F(kCourier, 10, 0) + "|----|---------|-------|------|----------|");
  }
  for (int L = 1; L <= Layers(); ++L) {
    const std::string water = m.LayerWater[L] ? (IsDutch ? "J" : "Y") : "N";
    const std::string head = P() + I(L, 3) + "  " + N(m.LayerDensity[L], 9, 9, 1) + " " + N(m.LayerThickness[L], 9, 9, 3);
    const std::string t0 = N(m.LayerStartTemperature[L], 10, 10, 1);
    if (!cavity) {
      out.Line(head + "  " + water + "    " + t0);
    } else if (m.LayerCavity[L]) {
      out.Line(head + " " + N(m.CavityProperties.EmissionLeft[L], 9, 9, 3) + "       " +
               N(m.CavityProperties.EmissionRight[L], 9, 9, 3) + "     " + water + "   " + t0);
    } else {
      out.Line(head + "     --     " + "         --        " + water + "   " + t0);
    }
  }
  out.Line(P());
}

// One column of a property table row: the point's temperature and value,
// or the dashes of a point beyond the table. The first column of a table
// writes point 1 with its own lead.
struct TableColumn {
  const LayerTable* table;
  const char* firstLead;  // nullptr: point 1 like the others
  const char* lead;
  const char* gap;
  const char* missing;
  int code, decimals;
};

std::string ColumnPart(const TableColumn& c, int L, int p) {
  const bool first = p == 1 && c.firstLead != nullptr;
  if (!first && p > Points(*c.table, L)) return c.missing;
  const TablePair& q = c.table->Point(L, p);
  return (first ? c.firstLead : c.lead) + N(q.T, 8, 8, 2) + c.gap + N(q.V, c.code, c.code, c.decimals);
}

// The point rows of a layer, as many as the longest table has points; each
// row ends with the paragraph break, so the next row needs none.
void WritePointRows(ReportOut& out, int L, const std::vector<TableColumn>& columns) {
  int rows = 0;
  for (const TableColumn& c : columns) rows = std::max(rows, Points(*c.table, L));
  for (int p = 1; p <= rows; ++p) {
    for (const TableColumn& c : columns) out.Put(ColumnPart(c, L, p));
    out.Line(P());
  }
}

void WriteThermalTables1D(ReportOut& out) {
  const ProblemModel& m = Model();
  out.Line(F(kCourier, 11, 3, "bi") + T(90));
  for (int L = 1; L <= Layers(); ++L) {
    out.Line(F(kCourier, 10, 0, "b"));
    out.Line(P() + T(91));
    out.Line(P() + "       [°C]      [W/(m°C)]           [°C]        [J/(kg°C)]");
    out.Line(F(kCourier, 10, 0) + "|----|------|--------------------||-------|------------------|");
    out.Put(P() + I(L, 3) + " ");
    const bool cavity = m.LayerCavity[L];
    if (!(cavity && m.CavityProperties.RadiationOnly[L])) {
      WritePointRows(out, L,
                     {{&m.ConductivityTable, " ", "     ", "  ", "        --         --     ", 11, 3},
                      {&m.HeatCapacityTable, nullptr, "         ", "  ", "            --           --", 11, 3}});
    }
    if (cavity) {
      out.Put("  " + T(92));
      out.Line(m.CavityProperties.RadiationOnly[L] ? T(93) : T(94));
    }
    WriteDescription(out, m.LayerDescriptions[L], P());
    if (L < Layers()) out.Line(P() + Repeat('.', 62));
  }
}

void WriteStressInputs1D(ReportOut& out) {
  const ProblemModel& m = Model();
  out.Put(P());
  out.Line(F(kCourier, 11, 3, "bi") + T(95));
  for (int L = 1; L <= Layers(); ++L) {
    out.Line(F(kCourier, 9, 0, "b"));
    out.Line(P() + T(96));
    out.Line(P() + "       [°C]      [N/mm2]            [°C]        [-]*1E-5            [°C]      [N/mm2]");
    out.Line(F(kCourier, 9, 0) +
             "|----|------|--------------------||-------|----------------------||--------|----------------------|");
    out.Put(P() + I(L, 3) + " ");
    WritePointRows(out, L,
                   {{&m.EModulusTable, " ", "     ", "  ", "      --           --  ", 10, 0},
                    {&m.ExpansionTable, nullptr, "         ", "    ", "          --          -- ", 8, 2},
                    {&m.StrengthTable, nullptr, "             ", "    ", "             --         --", 8, 2}});
    if (L < Layers()) out.Line(P() + Repeat('.', 99));
  }
  out.Line(P() + T(679) + N(m.ReferencePoint, 8, 8, 3) + " [m]");
  out.Line(P() + T(682) + N(m.ExternalNormalForce, 8, 8, 3) + " [kN]");
  out.Line(P() + T(683) + N(m.ExternalMoment, 8, 8, 3) + " [kN.m]");
}

void WriteSineLines1D(ReportOut& out, double total, double period, double mean, double amplitude) {
  out.Line(P() + T(112) + "       [min.]   " + N(total, 9, 9, 2));
  out.Line(P() + T(113) + "        [min.]   " + N(period, 9, 9, 2));
  out.Line(P() + T(114) + "                              [°C]   " + N(mean, 9, 9, 2));
  out.Line(P() + T(115) + "            [°C]   " + N(amplitude, 9, 9, 2));
}

void WriteTemperatureCourse1D(ReportOut& out, int side, const TTempRandvoorwaarden& b) {
  const ProblemModel& m = Model();
  auto duration = [&](double minutes) { out.Line(P() + T(101) + N(minutes, 8, 8, 1) + T(102)); };
  auto startTemperature = [&] { out.Line(P() + T(105) + N(b.TEMPTNUL, 8, 8, 1)); };
  switch (b.TEMPVERLOOP) {
    case kCourseBlock:
      out.Line(P() + T(99));
      duration(b.BlokvormigTempVerloop.Qduur);
      out.Line(P() + T(100) + N(b.LUCHTTEMP, 8, 8, 1));
      break;
    case kCourseISO834:
      out.Line(P() + T(103));
      out.Line(P() + T(104));
      duration(b.IsoQDUUR);
      startTemperature();
      break;
    case kCourseRWS:
      out.Line(P() + T(106));
      out.Line(P() + T(107));
      if (b.RWSBrandkromme.InclAfkoelfase) out.Line(P() + "-- " + T(1152));
      duration(b.RWSBrandkromme.QDuurTan);
      startTemperature();
      break;
    case kCourseTable: {
      const auto& w = b.WillekeurigTempVerloop;
      out.Line(P() + T(108));
      out.Line(P() + T(109));
      out.Line(P() + "           [min.]         [°C]");
      out.Line(P() + Repeat('-', 40));
      for (int k = 1; k <= std::clamp(w.NPUNTENL, 0, kMaxTablePoints); ++k)
        out.Line(P() + I(k, 3) + "      " + N(w.XBRANDL[k], 8, 8, 2) + "          " + N(w.YBRANDL[k], 8, 8, 2));
      break;
    }
    case kCourseSine: {
      const auto& s = b.SinusvormigTempVerloop;
      out.Line(P() + T(110));
      if (m.DoubleSine) out.Line(P() + T(111));
      WriteSineLines1D(out, s.TotDuurSinus, s.DUURSinus, s.TempGemSinus, s.TempAmplSinus);
      if (m.DoubleSine) {
        out.Line(P() + T(116));
        WriteSineLines1D(out, s.TotDuurSinus2, s.DUURSinus2, s.TempGemSinus2, s.TempAmplSinus2);
      }
      break;
    }
    case kCourseHydrocarbon:
      out.Line(P() + T(117));
      duration(b.EuroCodeDuur);
      startTemperature();
      break;
    case kCourseModifiedHydrocarbon:
      out.Line(P() + T(118));
      duration(b.DuurGemodificeerdeKromme);
      startTemperature();
      break;
    case kCourseConstant:
      out.Line(P() + T(1031) + " [°C]  " + N(b.ConstanteTemp, 8, 8, 1));
      break;
    case kCourseRabtZtv:
      out.Line(P() + "RABT_ZTV " + T(1153) + "; " + (m.RabtZtvTimes.Train[side] ? T(1155) : T(1156)));
      break;
    default:
      break;
  }
}

void WriteRadiationCourse1D(ReportOut& out, const TTempRandvoorwaarden& b) {
  switch (b.VERLOOPSTRALING) {
    case kRadBlock:
      out.Line(P());
      out.Line(P() + T(121));
      out.Line(F(kCourier, 1, 0));
      out.Line(F(kCourier, 10, 0) + T(122) + N(b.BlokvormigStralingsVerloop.Q, 8, 8, 2));
      out.Line(P() + T(101) + N(b.BlokvormigStralingsVerloop.Qduur, 8, 8, 2) + T(102));
      break;
    case kRadTable: {
      const auto& w = b.WillekeurigStralingVerloop;
      out.Line(P());
      out.Line(P() + T(123));
      out.Line(F(kCourier, 1, 0));
      out.Line(F(kCourier, 10, 0) + T(124));
      out.Line(P() + "           [min.]         [kW/m2]");
      out.Line(P() + Repeat('-', 40));
      for (int k = 1; k <= std::clamp(w.NPUNTENSTR, 0, kMaxTablePoints); ++k)
        out.Line(P() + I(k, 3) + "      " + N(w.XBRANDSTR[k], 8, 8, 2) + "          " + N(w.YBRANDSTR[k], 8, 8, 2));
      break;
    }
    case kRadHalfSine: {
      const auto& h = b.HalfSinusStralingsverloop;
      out.Line(P());
      out.Line(P() + T(125));
      out.Line(F(kCourier, 1, 0));
      out.Line(F(kCourier, 10, 0) + T(126) + " [min.]   " + N(h.TotDUURSinusStraling, 9, 9, 2));
      out.Line(P() + T(127) + "                  [min.]   " + N(h.DUURSinusStraling, 9, 9, 2));
      out.Line(P() + T(128) + "                                 [kW/m2]   " + N(h.StralingMaximum, 9, 9, 4));
      break;
    }
    default:
      break;
  }
  out.Line(P());
  out.Line(P() + T(129) + N(Model().BackRadiationTemperature, 9, 9, 3) + " [°C]");
}

void WriteSides1D(ReportOut& out) {
  const ProblemModel& m = Model();
  for (int s = 0; s <= 1; ++s) {
    const TTempRandvoorwaarden& b = m.BoundaryConditions[s];
    out.Line(F(kCourier, 12, 0, "b") + T(97) + "  " + I(s + 1) + "   ***");
    out.Line(F(kCourier, 1, 0, "b"));
    if (b.DirectOpgelegdeTemp)
      out.Line(F(kCourier, 10, 0));
    else
      out.Line(F(kCourier, 10, 0) + T(98) + N(b.Alfa, 7, 7, 1));
    if (b.TypeRandvoorwaarde == kLoadGas || b.TypeRandvoorwaarde == kLoadBoth) {
      WriteTemperatureCourse1D(out, s, b);
      if (b.DirectOpgelegdeTemp) {
        out.Line(P());
        out.Line(P() + T(119));
        out.Line(P() + T(120));
        out.Line(P());
      }
    }
    if (b.TypeRandvoorwaarde == kLoadRadiation || b.TypeRandvoorwaarde == kLoadBoth) WriteRadiationCourse1D(out, b);
    out.Line(P());
  }
}

void WriteEcho1D(ReportOut& out) {
  ProblemModel& m = Model();
  if (static_cast<int>(m.LayerDescriptions.size()) < kMaxLayers + 1) m.LayerDescriptions.resize(kMaxLayers + 1);
  if (m.BoundaryConditions.size() < 2) m.BoundaryConditions.resize(2);
  const bool cavity = ProblemHasCavity();

  out.Line(P());
  out.Line(P());
  out.Line(F(kCourier, 12, 0, "b") + T(85));
  out.Line(F(kCourier, 10, 0));
  out.Line(P() + T(86) + T(1034) + " " + N(m.SurfaceEmissivityLeft, 9, 9, 3));
  WriteFlameLines(out, m.FlameRadiationLeft, m.FlameEmissivityLeft);
  out.Line(P() + T(86) + T(1035) + N(m.SurfaceEmissivityRight, 9, 9, 3));
  WriteFlameLines(out, m.FlameRadiationRight, m.FlameEmissivityRight);
  out.Line(F(kCourier, 10, 0, "b"));

  WriteLayerTable1D(out, cavity);
  WriteThermalTables1D(out);
  if (m.StressAnalysis && !cavity) WriteStressInputs1D(out);
  out.Line(P());
  WriteSides1D(out);

  out.Line(P());
  out.Line(F(kCourier, 12, 0, "b") + T(133));
  if (m.Explicit1D) {
    out.Line(F(kCourier, 10, 0, "bi") + T(1190));
    out.Line(P() + T(135) + N(m.StabilityParameter, 8, 8, 4));
    out.Line(P());
  } else if (m.CrankNicolson1D) {
    out.Line(F(kCourier, 10, 0, "bi") + T(1191));
  } else {
    out.Line(F(kCourier, 10, 0, "bi") + T(1189));
  }
  WriteOutputTimes(out);
}

// ---- echo of a 3D problem ------------------------------------------------------------

template <typename V>
void AtLeast(V& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

// Gives the category and block arrays the entries the echo reads, contents
// kept, and each description a line count of 1..10.
void SizeArrays3D() {
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  const std::size_t nc = static_cast<std::size_t>(std::max(d.NCategorien, 0)) + 1;
  AtLeast(d.Labda, nc);
  AtLeast(d.SW, nc);
  AtLeast(d.SM, nc);
  AtLeast(d.StartTemp, nc);
  AtLeast(d.LabdaN, nc);
  AtLeast(d.SWN, nc);
  AtLeast(d.CategorieBeschrijvingen, nc);
  for (int c = 1; c <= d.NCategorien; ++c) {
    AtLeast(d.Labda[c], static_cast<std::size_t>(d.LabdaN[c]) + 1);
    AtLeast(d.SW[c], static_cast<std::size_t>(d.SWN[c]) + 1);
    LaagBeschrijving& desc = d.CategorieBeschrijvingen[c];
    desc.Count = std::clamp(desc.Count, 1, 10);
  }
  const auto bx = static_cast<std::size_t>(std::max(d.AantalBlokkenXRichting, 0));
  const auto by = static_cast<std::size_t>(std::max(d.AantalBlokkenYRichting, 0));
  const auto bz = static_cast<std::size_t>(std::max(d.AantalBlokkenZRichting, 0));
  AtLeast(d.BlokXCoord, bx);
  AtLeast(d.NXBlok, bx);
  AtLeast(d.BlokYCoord, by);
  AtLeast(d.NYBlok, by);
  AtLeast(d.BlokZCoord, bz);
  AtLeast(d.NZBlok, bz);
  const auto n8 = static_cast<std::size_t>(std::max(d.NVolumes8Point, 0));
  AtLeast(d.PrismaVorm, n8);
  AtLeast(d.PrismaVormCategorie, n8);
  const auto ncyl = static_cast<std::size_t>(std::max(d.NVolumesCilinder, 0));
  AtLeast(d.CilinderVorm.Coordinaten, ncyl);
  AtLeast(d.CilinderVorm.Straal, ncyl);
  AtLeast(d.CilinderCategorie, ncyl);
  const auto nl = static_cast<std::size_t>(std::max(d.NVolumesLagen, 0));
  AtLeast(d.LagenVorm.Richting, nl);
  AtLeast(d.LagenVorm.LaagsteWaarde, nl);
  AtLeast(d.LagenVorm.HoogsteWaarde, nl);
  AtLeast(d.LagenVormCategorie, nl);
  AtLeast(m.BoundaryConditions, 6);
}

void WriteCategories3D(ReportOut& out) {
  const TData3D& d = Model().Data3D;
  out.Line(F(kCourier, 13, 0, "b") + "-- " + T(1056));
  for (int c = 1; c <= d.NCategorien; ++c) {
    if (c > 1) out.Line(P());
    out.Line(F(kCourier, 10, 0, "b") + T(1057));
    out.Line(F(kCourier, 12, 3, "b") + "  " + I(c));
    WriteDescription(out, d.CategorieBeschrijvingen[c], F(kCourier, 9, 0, "i"));
    out.Line(F(kCourier, 10, 0) + T(1058));
    out.Line(P() + "   [kg/m3]              [°C]");
    out.Line(P() + "   " + N(d.SM[c], 8, 8, 3) + "        " + N(d.StartTemp[c], 8, 8, 3));
    out.Line(P() + T(1059));
    out.Line(P() + "    [°C]           [W/m°C]");
    out.Line(P() + Repeat('-', 35));
    for (int j = 1; j <= d.LabdaN[c]; ++j)
      out.Line(P() + "  " + N(d.Labda[c][j].T, 9, 9, 3) + "        " + N(d.Labda[c][j].V, 8, 8, 3) + " ");
    out.Line(P());
    out.Line(P() + T(1060));
    out.Line(P() + "    [°C]           [J/kg°C]");
    out.Line(P() + Repeat('-', 36));
    for (int j = 1; j <= d.SWN[c]; ++j)
      out.Line(P() + "  " + N(d.SW[c][j].T, 9, 9, 3) + "        " + N(d.SW[c][j].V, 8, 8, 3));
  }
  out.Line(P());
}

void WriteBlocks3D(ReportOut& out, int heading, int columns, int count, const std::vector<double>& lengths,
                   const std::vector<int>& nodes) {
  out.Line(F(kCourier, 10, 0, "b") + T(heading));
  out.Line(F(kCourier, 10, 0) + T(columns));
  out.Line(P() + " [m]       [-]        [m]");
  out.Line(P() + Repeat('-', 31));
  double sum = 0;
  for (int k = 0; k < count; ++k) {
    sum += lengths[k];
    out.Line(P() + N(lengths[k], 8, 8, 3) + "   " + I(nodes[k], 3) + "      " + N(sum, 8, 8, 3));
  }
}

void WriteGrid3D(ReportOut& out) {
  const TData3D& d = Model().Data3D;
  out.Line(F(kCourier, 13, 0, "b") + "-- " + T(1061));
  out.Line(F(kCourier, 10, 0, "b") + T(1062) + I(d.BasisMatCat));
  WriteBlocks3D(out, 1063, 1064, d.AantalBlokkenXRichting, d.BlokXCoord, d.NXBlok);
  WriteBlocks3D(out, 1065, 1066, d.AantalBlokkenYRichting, d.BlokYCoord, d.NYBlok);
  WriteBlocks3D(out, 1067, 1068, d.AantalBlokkenZRichting, d.BlokZCoord, d.NZBlok);
  out.Line(P());
}

std::string Coordinates(const VectorType& v) {
  return N(v.x, 8, 8, 3) + "   " + N(v.y, 8, 8, 3) + "   " + N(v.z, 8, 8, 3);
}

void WriteVolumes3D(ReportOut& out) {
  const TData3D& d = Model().Data3D;
  if (d.NVolumes8Point > 0) {
    out.Line(F(kCourier, 13, 0, "b") + "-- " + T(1069));
    for (int v = 1; v <= d.NVolumes8Point; ++v) {
      out.Line(F(kCourier, 10, 3, "b") + T(1070) + I(v, 3));
      out.Line(F(kCourier, 10, 0) + T(1062) + I(d.PrismaVormCategorie[v - 1]));
      out.Line(F(kCourier, 10, 0) + T(1071));
      out.Line(P() + "            [m]        [m]        [m]");
      out.Line(P() + Repeat('-', 41));
      for (int p = 1; p <= 8; ++p) out.Line(P() + I(p, 3) + "       " + Coordinates(d.PrismaVorm[v - 1][p]));
    }
    out.Line(P());
  }
  if (d.NVolumesCilinder > 0) {
    out.Line(F(kCourier, 13, 0, "b") + "-- " + T(1072));
    for (int v = 1; v <= d.NVolumesCilinder; ++v) {
      const auto& axis = d.CilinderVorm.Coordinaten[v - 1];
      out.Line(F(kCourier, 10, 3, "b") + T(1073) + I(v, 3));
      out.Line(F(kCourier, 10, 0) + T(1074));
      out.Line(P() + "               [m]        [m]        [m]");
      out.Line(P() + Repeat('-', 43));
      out.Line(F(kCourier, 10, 0) + "  1" + "           " + Coordinates(axis[0]));
      out.Line(P() + "  2" + "           " + Coordinates(axis[1]));
      out.Line(F(kCourier, 10, 0) + T(1075));
      out.Line(P() + "     [m]               [-]");
      out.Line(P() + Repeat('-', 36));
      out.Line(P() + "   " + N(d.CilinderVorm.Straal[v - 1], 8, 8, 3) + "             " +
               N(d.CilinderCategorie[v - 1], 8, 8, 3));
      out.Line(P());
    }
  }
  if (d.NVolumesLagen > 0) {
    out.Line(F(kCourier, 13, 0, "b") + "-- " + T(1076));
    for (int v = 1; v <= d.NVolumesLagen; ++v) {
      static const char* const kDirection[3] = {"     X-as  ", "     Y-as  ", "     Z-as  "};
      const int dir = d.LagenVorm.Richting[v - 1];
      const std::string name = dir >= 0 && dir <= 2 ? kDirection[dir] : "";
      out.Line(F(kCourier, 10, 3, "b") + T(1077) + I(v, 3));
      out.Line(F(kCourier, 10, 0) + T(1078));
      out.Line(P() + " [X-, Y- of Z-as]       [m]             [m]              [-]");
      out.Line(P() + Repeat('-', 70));
      out.Line(P() + name + "           " + N(d.LagenVorm.LaagsteWaarde[v - 1], 8, 8, 3) + "         " +
               N(d.LagenVorm.HoogsteWaarde[v - 1], 8, 8, 3) + "         " + I(d.LagenVormCategorie[v - 1], 3));
    }
    out.Line(P());
  }
}

void WriteSineRow3D(ReportOut& out, int curve, double total, double period, double mean, double amplitude) {
  if (Model().DoubleSine) out.Line(F(kCourier, 10, 1) + T(1090) + " " + I(curve));
  out.Line(F(kCourier, 10, 0) + T(1091));
  out.Line(P() + "  [min.]           [min.]               [°C]                       [°C]");
  out.Line(P() + "-----------+--------------------+-----------------------+-------------------------------");
  out.Line(P() + N(total, 8, 8, 3) + "         " + N(period, 8, 8, 3) + "             " + N(mean, 8, 8, 3) +
           "                  " + N(amplitude, 8, 8, 3));
}

void WriteFaceCourse3D(ReportOut& out, int f, const TTempRandvoorwaarden& b) {
  const ProblemModel& m = Model();
  auto H = [&](int id) { out.Line(F(kCourier, 10, 0, "b") + "-- " + T(id)); };
  auto C = [&](int id) { out.Line(F(kCourier, 10, 0) + T(id)); };
  auto U2 = [&] {
    out.Line(P() + "      [°C]                     [min.]");
    out.Line(P() + "-------------------+--------------------------");
  };
  auto R2 = [&](double v) { out.Line(P() + "   " + N(b.TEMPTNUL, 8, 8, 3) + "                 " + N(v, 8, 8, 3)); };
  const int kind = b.TEMPVERLOOP;
  if (kind >= 1 && kind <= 9 && b.VirtueleRand) {
    C(1083);
    return;
  }
  switch (kind) {
    case kCourseBlock:
      H(1081);
      C(1082);
      out.Line(P() + "      [°C]                  [°C]                 [min.]");
      out.Line(P() + "-------------------+----------------------+-------------------");
      out.Line(P() + "   " + N(b.TEMPTNUL, 8, 8, 3) + "                " + N(b.BlokvormigTempVerloop.Q, 8, 8, 3) +
               "            " + N(b.BlokvormigTempVerloop.Qduur, 8, 8, 3));
      break;
    case kCourseISO834:
      H(1084), C(1085), U2(), R2(b.IsoQDUUR);
      break;
    case kCourseRWS:
      H(1086), C(1085), U2(), R2(b.RWSBrandkromme.QDuurTan);
      break;
    case kCourseTable: {
      const auto& w = b.WillekeurigTempVerloop;
      H(1087);
      C(1088);
      out.Line(P() + "  [min.]          [°C]");
      out.Line(P() + "-----------+--------------");
      for (int k = 1; k <= std::clamp(w.NPUNTENL, 0, kMaxTablePoints); ++k)
        out.Line(P() + N(w.XBRANDL[k], 8, 8, 3) + "        " + N(w.YBRANDL[k], 8, 8, 3));
      break;
    }
    case kCourseSine: {
      const auto& s = b.SinusvormigTempVerloop;
      H(1089);
      WriteSineRow3D(out, 1, s.TotDuurSinus, s.DUURSinus, s.TempGemSinus, s.TempAmplSinus);
      if (m.DoubleSine) WriteSineRow3D(out, 2, s.TotDuurSinus2, s.DUURSinus2, s.TempGemSinus2, s.TempAmplSinus2);
      break;
    }
    case kCourseHydrocarbon:
      H(1092), C(1085), U2(), R2(b.EuroCodeDuur);
      break;
    case kCourseModifiedHydrocarbon:
      H(1093), C(1085), U2(), R2(b.DuurGemodificeerdeKromme);
      break;
    case kCourseConstant:
      H(1094);
      C(1095);
      out.Line(P() + "   [°C]");
      out.Line(P() + "--------------");
      out.Line(P() + N(b.ConstanteTemp, 8, 8, 3));
      break;
    case kCourseRabtZtv:
      out.Line(F(kCourier, 10, 0, "b") + "-- " + T(1157));
      out.Line(P() + (m.RabtZtvTimes.Train[f] ? T(1155) : T(1156)));
      break;
    default:
      if (!b.VirtueleRand) C(1163);
      break;
  }
}

// The note of a face whose loaded part was typed as a polygon.
constexpr int kPolygonNotLoadedText = 9915;

bool LoadCoversWholeFace(const TData3D& d, int f) {
  static constexpr double kA[5] = {0, 0, 0, 1, 1};
  static constexpr double kB[5] = {0, 0, 1, 1, 0};
  for (int k = 1; k <= 4; ++k) {
    if (d.Alfa[k][f] != kA[k] || d.Beta[k][f] != kB[k]) return false;
  }
  return true;
}

void WriteFaces3D(ReportOut& out) {
  const ProblemModel& m = Model();
  const TData3D& d = m.Data3D;
  static const char* const kPlane[6] = {"X-Y ", "X-Y ", "Y-Z ", "Y-Z ", "X-Z ", "X-Z "};
  static const char* const kWhere[6] = {"; Z=0", "; Z=Zmax", "; X=0", "; X=Xmax", "; Y=0", "; Y=Ymax"};
  out.Line(F(kCourier, 13, 0, "b") + "-- " + T(1079));
  for (int f = 0; f <= 5; ++f) {
    const TTempRandvoorwaarden& b = m.BoundaryConditions[f];
    out.Line(F(kCourier, 10, 3, "b") + kPlane[f] + T(1080) + kWhere[f]);
    WriteFaceCourse3D(out, f, b);
    // A polygon typed on the face's polygon page is not loaded: the line
    // says that the quadrilateral of the corners is.
    const bool polygonTyped = d.TypeDeelOppervlak[f] == 1 && !b.VirtueleRand;
    if (LoadCoversWholeFace(d, f)) {
      if (!b.VirtueleRand) out.Line(F(kCourier, 10, 0) + T(1198));
      if (polygonTyped) out.Line(P() + T(kPolygonNotLoadedText));
    } else {
      out.Line(F(kCourier, 10, 0) + T(1199));
      if (polygonTyped) out.Line(P() + T(kPolygonNotLoadedText));
      out.Line(P() + T(1200));
      out.Line(P() + "-------------------");
      for (int k = 1; k <= 4; ++k)
        out.Line(P() + I(k, 2) + "     " + N(d.Alfa[k][f], 5, 5, 3) + "  " + N(d.Beta[k][f], 5, 5, 3));
      out.Line(P() + T(1201));
      switch (d.RestVanDeRand[f]) {
        case 0:
          out.Line(P() + T(1202));
          out.Line(P() + T(1205));
          out.Line(P() + "[W/m2°C]      [°C]");
          out.Line(P() + Repeat('-', 26));
          out.Line(P() + N(d.Alpha[f], 8, 8, 3) + "      " + N(d.TempLucht[f], 8, 8, 3));
          break;
        case 1:
          out.Line(P() + T(1203));
          out.Line(P() + T(158) + ": " + N(d.TempVast[f], 8, 8, 3) + "  [°C]");
          break;
        case 2:
          out.Line(P() + T(1204));
          break;
        default:
          break;
      }
    }
    out.Line(P());
    const int kind = b.TEMPVERLOOP;
    if (((kind >= 1 && kind <= 7) || kind == 9) && !b.VirtueleRand) {
      if (d.BrandInclBoltzMannStraling[f]) {
        out.Line(F(kCourier, 10, 0) + T(1141));
        out.Line(P() + T(86) + N(d.EmissieOpp[f], 6, 6, 3));
      } else {
        out.Line(F(kCourier, 10, 0) + T(1162));
      }
    }
  }
  out.Line(P());
}

void WriteEcho3D(ReportOut& out) {
  SizeArrays3D();
  const ProblemModel& m = Model();
  WriteCategories3D(out);
  WriteGrid3D(out);
  WriteVolumes3D(out);
  WriteFaces3D(out);
  out.Line(F(kCourier, 12, 0, "b") + T(133));
  switch (m.CalculationMethod) {
    case 1: out.Line(F(kCourier, 10, 0, "bi") + T(1192)); break;
    case 2: out.Line(F(kCourier, 10, 0, "bi") + T(1193)); break;
    case 5: out.Line(F(kCourier, 10, 0, "bi") + T(1190)); break;
    default: break;
  }
  WriteOutputTimes(out);
}

// ---- the 3D run's estimate of its error ---------------------------------------

constexpr int kEstimateLineText = 5100;
constexpr int kEstimateNotMadeText = 5101;
// The 3D advice is a count predicted from the estimate, not tried: "about".
constexpr int kEstimateAdviceText = 6100;
constexpr int kEstimateNoAdviceText = 5103;
constexpr int kEstimateWarningText = 5104;
// The mesh the estimate leaves out: 6300 after the estimate, then 6301 and
// one 6302 per category and axis whose nodes compute another extent than
// its volumes were typed with.
constexpr int kEstimateNotTheMeshText = 6300;
constexpr int kExtentsOffHeadingText = 6301;
constexpr int kExtentOffText = 6302;

// A number with `decimals` decimals, without the padding of the table
// columns.
std::string Plain(double x, int decimals) {
  const std::string s = N(x, 8, 8, decimals);
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return s;
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The sentence past the warning bound: the step count that brings the
// estimate under it, or that none does.
std::string EstimateAdvice3D(const RunErrorEstimate& e) {
  const std::string bound = Plain(kErrorWarningBound, 0);
  if (e.AdvisedSteps > 0) return FillIn(T(kEstimateAdviceText), {bound, std::to_string(e.AdvisedSteps)});
  return FillIn(T(kEstimateNoAdviceText), {bound});
}

// The coordinates of 3D node p, zero for a node the mesh does not have.
VectorType NodeCoordinates3D(const TData3D& d, long long p) {
  if (p < 1 || d.NY < 1 || d.NZ < 1) return {};
  const long long q = p - 1;
  const long long i = q / (static_cast<long long>(d.NY) * d.NZ), j = q / d.NZ % d.NY, k = q % d.NZ;
  const auto& rc = d.RasterCoordinaten;
  if (i >= static_cast<long long>(rc.size()) || j >= static_cast<long long>(rc[i].size()) ||
      k >= static_cast<long long>(rc[i][j].size()))
    return {};
  return rc[i][j][k];
}

// The estimate of the last 3D run: the largest, with its node, the node's
// coordinates and the time, and past the warning bound the advice.
void WriteErrorEstimate3D(ReportOut& out) {
  const ProblemModel& m = Model();
  const RunErrorEstimate& e = m.ErrorEstimate3D;
  out.Line(P());
  if (!e.Valid) {
    out.Line(P() + T(kEstimateNotMadeText));
    return;
  }
  const VectorType c = NodeCoordinates3D(m.Data3D, e.Node);
  out.Line(P() + FillIn(T(kEstimateLineText), {Plain(e.Largest, 2), std::to_string(e.Node), Plain(c.x, 4),
                                               Plain(c.y, 4), Plain(c.z, 4), Plain(e.TimeMinutes, 2)}));
  if (e.Largest > kErrorWarningBound) out.Line(P() + EstimateAdvice3D(e));
  out.Line(P() + T(kEstimateNotTheMeshText));
}

// The categories that the nodes compute thicker or thinner than their
// volumes were typed, which no estimate of the time step shows.
void WriteCategoryExtents3D(ReportOut& out) {
  const std::vector<CategoryExtent> off = CategoryExtentsOffTheirVolumes(Model().Data3D);
  if (off.empty()) return;
  static const char* const kAxis[3] = {"X", "Y", "Z"};
  out.Line(P() + T(kExtentsOffHeadingText));
  for (const CategoryExtent& x : off)
    out.Line(P() + FillIn(T(kExtentOffText), {std::to_string(x.category), kAxis[x.axis], Plain(1000 * x.typed, 1),
                                              Plain(1000 * x.computed, 1)}));
}

// ---- result tables -------------------------------------------------------------

// A value of a result series, 0 where the run stored none.
template <typename Rows>
double At(const Rows& rows, long long r, long long c) {
  if (r < 0 || c < 0 || r >= static_cast<long long>(rows.size())) return 0;
  const auto& row = rows[static_cast<std::size_t>(r)];
  return c < static_cast<long long>(row.size()) ? static_cast<double>(row[static_cast<std::size_t>(c)]) : 0;
}

double At(const WarmteStroom& v, long long k) {
  return k >= 0 && k < static_cast<long long>(v.size()) ? static_cast<double>(v[static_cast<std::size_t>(k)]) : 0;
}

// The quotient as a number, or the marker when it has no finite value.
std::string Quotient(double numerator, double denominator, int code, int width, int decimals) {
  if (denominator == 0) return kNoValueMarker;
  const double q = numerator / denominator;
  if (!std::isfinite(q)) return kNoValueMarker;
  return N(q, code, width, decimals);
}

void WriteEquivalentLoad(ReportOut& out, const SectionStressResult& s) {
  const double N_ = s.RestrainedNormalForce;
  const double M_ = s.RestrainedMoment;
  const double ea = s.AxialStiffness, es = s.FirstMomentStiffness, ei = s.BendingStiffness;
  out.Line(P());
  out.Line(P() + T(76) + Quotient(N_, s.ExpansionStiffness, 8, 8, 3));
  // −κ / ᾱ with κ = (EA·(M − M_ext) − ES·(N + N_ext)) / (EA·EI − ES²).
  const ProblemModel& m = Model();
  const double kappaNumerator = ea * (M_ - m.ExternalMoment) - es * (N_ + m.ExternalNormalForce);
  const double kappaDenominator = ea * ei - es * es;
  std::string gradient = kNoValueMarker;
  if (kappaDenominator != 0 && s.MeanExpansion != 0) {
    gradient = Quotient(-(kappaNumerator / kappaDenominator), s.MeanExpansion, 8, 8, 3);
  }
  out.Line(P() + T(77) + gradient);
  out.Line(P() + T(652) + N(-N_, 10, 10, 3));
  out.Line(P() + T(653) + N(-M_, 10, 10, 3));
  out.Line(P() + T(655) + N(-s.RestrainedNormalForceInitialE, 10, 10, 3));
  out.Line(P() + T(656) + N(-s.RestrainedMomentInitialE, 10, 10, 3));
}

// One pass of the history walk: the printed rows of one kind of table.
struct WalkRow {
  int k = 0;        // time step
  int r = 0;        // storing-step number before its increment
  double t = 0;     // [s]
  double tPrev = 0; // the storing time before this one [s]
};

enum class WalkKind { Temperature, Flux, Derivative };

// The walk over the time steps; it runs in the model's CurveTime and leaves
// it at the time after the last step.
std::vector<WalkRow> HistoryWalk(WalkKind kind) {
  ProblemModel& m = Model();
  const int K = kind == WalkKind::Derivative ? m.StoredProfileCount - 1 : m.StoredProfileCount;
  std::vector<WalkRow> rows;
  m.CurveTime = 0;
  double& t = m.CurveTime;
  int j = 1, r = 1, c = 1;
  double tPrev = m.TimeStep;
  for (int k = 1; k <= K; ++k) {
    if (k > kLastWalkedStep) continue;
    const bool storing = j == m.StoreInterval || t == 0 || (kind == WalkKind::Temperature && k == K);
    if (storing) {
      const bool due = c > m.ReportPlaceInterval;
      switch (kind) {
        case WalkKind::Temperature:
          if (due || k == K) {
            rows.push_back({k, r, t, tPrev});
            c = 1;
          }
          break;
        case WalkKind::Flux:
          if (due) {
            rows.push_back({k, r, t, tPrev});
            c = 1;
          }
          break;
        case WalkKind::Derivative:
          if (due) {
            if (r > 1) rows.push_back({k, r, t, tPrev});
            c = 1;
          }
          break;
      }
      ++c;
      j = 1;
      ++r;
      tPrev = t;
    } else {
      ++j;
    }
    t += m.TimeStep;
  }
  return rows;
}

std::string PlaceLine(double x) {
  return F(kTimes, 9, 0) + "(" + T(159) + " =" + N(x, 8, 8, 3) + " [m])";
}

}  // namespace

// ---- public ----------------------------------------------------------------------

std::string RtfPar() { return "\\par "; }

std::string RtfFont(const std::string& fontName, uint8_t size, uint8_t colour, bool italic, bool bold,
                    bool underline) {
  static const char* const kFonts[6] = {"MS Sans Serif", "Symbol", "System", "Courier New", "Times New Roman",
                                        "Arial"};
  std::string font;
  for (int n = 0; n < 6; ++n) {
    if (fontName == kFonts[n]) font = "f" + std::to_string(n) + "\\";
  }
  std::string s = "\\par \\plain\\" + font + "fs" + std::to_string(2 * size) + "\\" + "cf" + std::to_string(colour);
  if (bold) s += "\\b";
  if (italic) s += "\\i";
  if (underline) s += "\\ul";
  return s + " ";
}

std::string ReportFile(const std::string& projectName) {
  const std::string report = WithReportExtension(projectName);
  if (report != WithReportExtension(std::string())) return report;
  return UntitledReportFile();
}

bool IsUntitledReportFile(const std::string& file) { return UntitledReportFolder().Holds(file); }

std::string ReportSavedAtName(const std::string& file) { return FullName(ShownName(file)); }

std::string RtfEscape(const std::string& userText) {
  std::string out;
  out.reserve(userText.size());
  for (char c : userText) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

std::string RtfEncodeLine(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = NextUtf8CodePoint(utf8, i);
    unsigned char byte = 0;
    if (UnicodeToCp1252(cp, byte)) {
      out += static_cast<char>(byte);
      continue;
    }
    auto unit = [&out](unsigned u) { out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?"; };
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

std::function<std::string()>& ReportDateProvider() {
  static std::function<std::string()> provider = DefaultDateText;
  return provider;
}

std::function<void(bool)>& ReportBusyCursorHandler() {
  static std::function<void(bool)> handler;
  return handler;
}

void WriteInputReport(bool continueReport) {
  ProblemModel& m = Model();
  const std::string name = TakeReportName();
  ReportOut out(name, false);
  out.Line(
      "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil Symbol;}"
      "{\\f2\\fswiss\\fprq2 System;}{\\f3\\fnil Courier New;}{\\f4\\fnil Times New Roman;}{\\f5\\fnil Arial;}}");
  out.Line("{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue255;}");
  out.Line(F(kTimes, 18, 1, "b") + "****   K a l o r v i s t o  ****" + (m.Is3D ? " -- 3D --" : " -- 1D --"));
  out.Line(P());
  const auto& date = ReportDateProvider();
  out.Line(F(kCourier, 10, 0) + T(82) + (date ? date() : std::string()));
  out.Line(P() + T(83) + RtfEscape(ReportSavedAtName(out.File())));
  out.Line(P());
  out.Line(F(kTimes, 12, 2, "biu") + T(84));
  out.Line(F(kCourier, 10, 0));
  for (const std::string& line : m.ProblemDescription) out.Line(P() + RtfEscape(line));
  if (m.Is3D)
    WriteEcho3D(out);
  else
    WriteEcho1D(out);
  out.Line(P());
  out.Line(P() + T(138));
  if (!continueReport) {
    out.Line("\\par }");
    out.Finish();
  }
}

void StartResultsReport() {
  WriteInputReport(true);
  if (ReportBusyCursorHandler()) ReportBusyCursorHandler()(true);
  ReportOut out(Model().ProjectName, true);
  out.Line(P());
  out.Line(F(kTimes, 12, 2, "biu") + T(79));
  out.Line(F(kCourier, 10, 0));
  out.Close();
}

void WriteResultsForOutputTime(int i) {
  ProblemModel& m = Model();
  const std::string name = TakeReportName();
  // The 1D result variables hold nothing of a 3D run.
  if (m.Is3D) return;

  // The stresses are also evaluated with a cavity (the graphs show them); a
  // section without stiffness is told once per run, and only when the
  // report shows its stresses.
  const bool stressColumns = m.StressAnalysis && !ProblemHasCavity();
  SectionStressResult stresses;
  if (m.StressAnalysis) stresses = CalculateSectionStresses(i, stressColumns && i == 1);

  const int nodes = std::max(m.NodeCount, 0);
  const std::size_t rows = static_cast<std::size_t>(std::max(m.StoreCounter + 1, i + 1));
  if (m.Temperatures1D.size() < rows) m.Temperatures1D.resize(rows);
  for (auto& row : m.Temperatures1D) {
    if (row.size() < static_cast<std::size_t>(nodes) + 1) row.resize(static_cast<std::size_t>(nodes) + 1, 0.0f);
  }

  ReportOut out(name, true);
  if (m.PlaceStepLinePending) out.Line(P() + T(71) + I(m.NodeCount));
  out.Line(P());
  out.Line(P() + T(72) + N(i >= 0 && i <= kMaxOutputTimes ? m.OutputTimes[i] : 0.0, 8, 8, 2) + T(73));
  out.Line(P() + T(74));
  out.Line(P());
  out.Line(P() + T(75) + (stressColumns ? T(663) : std::string()));
  out.Line(P() + " [m]        [°C]");
  out.Line(stressColumns ? "       [N/mm2] " : "");
  out.Line(F(kCourier, 10, 0) + Repeat('-', stressColumns ? 37 : 23));

  int layer = 1;
  long long boundary = m.PlaceStepCount[1] + 1;
  double x = -m.PlaceStepSize[1];
  int c = 1;
  for (int n = 1; n <= nodes; ++n) {
    if (n > boundary && layer < kMaxLayers) {
      ++layer;
      boundary += m.PlaceStepCount[layer];
    }
    x += m.PlaceStepSize[layer];
    bool print = n == boundary || n == 1 || n == nodes;
    if (!print) {
      ++c;
      print = c >= m.ReportPlaceInterval;
    }
    if (!print) continue;
    c = 1;
    std::string row = P() + N(x, 8, 8, 4) + "  " + N(At(m.Temperatures1D, i, n), 8, 8, 2);
    if (stressColumns) row += "    " + N(-At(m.RestrainedStresses, i, n), 8, 8, 4);
    out.Line(row);
  }
  if (stressColumns) WriteEquivalentLoad(out, stresses);
  out.Line(P());
  out.Close();
}

// How far the run's temperatures may be off, as it estimated it: the
// largest, where and when, and above the warning bound the step count that
// brings it under.
void WriteErrorEstimate1D(ReportOut& out) {
  const RunErrorEstimate& e = Model().ErrorEstimate1D;
  out.Line(F(kTimes, 12, 0));
  if (!e.Valid) {
    out.Line(P() + T(kTxtErrorEstimateNone));
    return;
  }
  out.Line(P() + FillIn(kTxtErrorEstimateLine, {Trimmed(N(e.Largest, 8, 8, 1)), std::to_string(e.Node),
                                               Trimmed(N(e.PlaceMetres, 8, 8, 4)), Trimmed(N(e.TimeMinutes, 8, 8, 1))}));
  if (e.Largest <= kErrorWarningBound) return;
  const std::string bound = std::to_string(static_cast<int>(kErrorWarningBound));
  // A count only predicted from the estimate is not said to stay below: the
  // report words it as the run's end message does.
  const int steps = e.AdvisedTried ? kTxtErrorWarningSteps : kTxtErrorWarningStepsPredicted;
  out.Line(P() + (e.AdvisedSteps > 0 ? FillIn(steps, {std::to_string(e.AdvisedSteps), bound})
                                     : FillIn(kTxtErrorWarningNoSteps, {bound})));
}

void WriteTimeHistoryTables() {
  ProblemModel& m = Model();
  const std::string name = TakeReportName();
  if (m.Is3D) {
    ReportOut out(name, true);
    WriteErrorEstimate3D(out);
    WriteCategoryExtents3D(out);
    out.Close();
    return;
  }

  const int layers = Layers();
  std::vector<double> place(static_cast<std::size_t>(layers) + 2, 0.0);
  for (int L = 2; L <= layers + 1; ++L) place[L] = place[L - 1] + m.LayerThickness[L - 1];

  ReportOut out(name, true);
  // After the tables of the output times, before the courses in time.
  WriteErrorEstimate1D(out);
  out.Line(F(kTimes, 12, 3, "b"));
  out.Line(P() + T(141));
  const std::vector<WalkRow> temperatureRows = HistoryWalk(WalkKind::Temperature);
  for (int L = 1; L <= layers + 1; ++L) {
    out.Line(F(kCourier, 12, 0, "b"));
    out.Line(L <= layers ? P() + T(142) + I(L, 3) : P() + T(1038) + I(L - 1, 3));
    out.Line(PlaceLine(place[L]));
    out.Line(F(kCourier, 10, 0, "b") + T(139));
    out.Line(P() + " [min.]         [°C]");
    out.Line(F(kCourier, 10, 0) + "----------|--------------");
    for (const WalkRow& w : temperatureRows)
      out.Line(P() + N(w.t / 60, 8, 8, 2) + "    " + N(At(m.InterfaceTemperatures, w.r - 1, L), 8, 8, 2));
  }

  if (!m.HeatFluxLeft.empty() && !m.HeatFluxRight.empty()) {
    out.Line(P());
    out.Line(P());
    out.Line(F(kTimes, 12, 3, "b") + T(1218));
    out.Line(P());
    out.Line(F(kCourier, 10, 0) + T(1219));
    out.Line(P() + " [min.]        [kW/m2]          [kW/m2]");
    out.Line(P() + "----------+----------------+----------------");
    for (const WalkRow& w : HistoryWalk(WalkKind::Flux))
      out.Line(P() + " " + N(w.t / 60, 9, 9, 2) + "    " + N(At(m.HeatFluxLeft, w.k - 1) / 1000, 9, 9, 3) +
               "        " + N(At(m.HeatFluxRight, w.k - 1) / 1000, 9, 9, 3));
  }

  out.Line(P());
  out.Line(P());
  out.Line(F(kTimes, 12, 3, "b") + T(143));
  const std::vector<WalkRow> derivativeRows = HistoryWalk(WalkKind::Derivative);
  for (int L = 1; L <= layers; ++L) {
    out.Line(F(kCourier, 12, 0, "b"));
    out.Line(P() + T(142) + I(L, 3));
    out.Line(PlaceLine(place[L]));
    out.Line(F(kCourier, 10, 0, "b"));
    out.Line(P() + T(140));
    out.Line(P() + " [min.]         [°C/min.]");
    out.Line(F(kCourier, 10, 0) + "----------|--------------");
    for (const WalkRow& w : derivativeRows) {
      const double rise = At(m.InterfaceTemperatures, w.r + 1, L) - At(m.InterfaceTemperatures, w.r - 1, L);
      const double span = 2 * std::fabs(w.t - w.tPrev) / 60;
      out.Line(P() + N(w.t / 60, 9, 9, 2) + "    " + Quotient(rise, span, 10, 10, 4));
    }
  }
  out.Close();
}

void WriteEndOfCalculation() {
  // The normal cursor comes back also when the file fails.
  struct CursorBack {
    ~CursorBack() {
      if (ReportBusyCursorHandler()) ReportBusyCursorHandler()(false);
    }
  } cursorBack;
  ReportOut out(Model().ProjectName, true);
  out.Line(P());
  out.Line(P() + T(78));
  out.Line("\\par }");
  out.Finish();
}

void AbandonReport() { PendingReport().Drop(); }

std::string ErrorEstimateWarning3D() {
  const RunErrorEstimate& e = Model().ErrorEstimate3D;
  if (!e.Valid || !(e.Largest > kErrorWarningBound)) return {};
  return FillIn(T(kEstimateWarningText), {Plain(e.Largest, 1), std::to_string(e.Node), Plain(e.TimeMinutes, 2)}) +
         " " + EstimateAdvice3D(e);
}

}  // namespace kalorvisto

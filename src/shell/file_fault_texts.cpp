/*
 * Turns the outcome of a failed write or a failed run folder into a sentence from the text table.
 */
#include "shell/file_fault_texts.h"

#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kNotRegularText = 2100;
constexpr int kCannotCreateText = 2101;
constexpr int kCannotWriteText = 2102;
constexpr int kNoRunFolderText = 2111;
constexpr int kTemporaryFolderMissingText = 2112;
constexpr int kTemporaryFolderNotFolderText = 2113;
constexpr int kTemporaryFolderRefusedText = 2114;

}  // namespace

std::string FileWriteFailureText(FileWriteResult result, FileWriteProblem problem) {
  // FileWriteProblemText gives 0 for None, so that case must go on to the result.
  if (problem != FileWriteProblem::None) return Txt(FileWriteProblemText(problem));
  switch (result) {
    case FileWriteResult::DiskFull: return Txt(kDiskFullText);
    case FileWriteResult::NotRegularFile: return Txt(kNotRegularText);
    case FileWriteResult::CannotCreate: return Txt(kCannotCreateText);
    // Both end at the general sentence below, so Ok too gets a failure text.
    case FileWriteResult::WriteFailed:
    case FileWriteResult::Ok: break;
  }
  return Txt(kCannotWriteText);
}

std::string RunFolderFaultText(const RunFolder& folder) {
  // Any fault other than missing or not a folder gets the refused text.
  const int why = folder.Fault() == RunFolderFault::TemporaryFolderMissing     ? kTemporaryFolderMissingText
                  : folder.Fault() == RunFolderFault::TemporaryFolderNotFolder ? kTemporaryFolderNotFolderText
                                                                               : kTemporaryFolderRefusedText;
  // The path is joined without spaces, so the table texts must bring their own.
  return Txt(kNoRunFolderText) + folder.TemporaryFolderTried() + Txt(why);
}

}  // namespace kalorvisto

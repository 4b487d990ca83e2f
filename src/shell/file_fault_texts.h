#pragma once
// The sentences that tell the user why a file or a folder of the run could
// not be written, in the current language.
#include <string>

#include "platform/run_folder.h"
#include "shell/atomic_file.h"

namespace kalorvisto {

// Why a write through the safe writer (ReplaceFileContents, PendingFile)
// failed: the sentence of the problem when there is one, else that of the
// result.
std::string FileWriteFailureText(FileWriteResult result, FileWriteProblem problem);

// Why `folder` could not be made (after a failed Make): the temporary
// folder named, and what is wrong with it.
std::string RunFolderFaultText(const RunFolder& folder);

}  // namespace kalorvisto

#pragma once
// Reading a file whole and replacing a file safely: the new contents go to a
// temporary file in the same folder, every write and the close are checked,
// and only then is the temporary file renamed over the old one, so a failure
// (a full disk, a missing folder, a kill) never leaves a half-written file
// behind.
#include <cstddef>
#include <string>
#include <string_view>

namespace kalorvisto {

enum class FileWriteResult {
  Ok,
  CannotCreate,    // neither a temporary file in the folder nor the file itself could be written
  NotRegularFile,  // the name stands for a folder, a pipe, a device, a link loop or the like
  DiskFull,        // no room left on the disk (or in the user's quota)
  WriteFailed,     // a write, the flush, the close, the permissions or the rename failed
};

// Why a write failed, where the result alone does not tell the user enough.
enum class FileWriteProblem {
  None,
  LinkLoop,            // symbolic links that lead round in a circle (NotRegularFile)
  OwnerNotKept,        // the file's owner or group cannot be given to a new file, nor the file be
                       // written in place (CannotCreate)
  PermissionsNotKept,  // the new file could not get the old file's permissions (WriteFailed)
  ChangedMeanwhile,    // another program replaced or changed the file during the save (WriteFailed)
  UnsafeLink,          // a symbolic link in a shared sticky folder that belongs to another user
                       // (NotRegularFile)
  NameTooLong,         // the file's own name is longer than the file system allows (CannotCreate)
  NoRoomForCopy,       // a file written in place, but no copy of its old text can be kept aside
                       // (CannotCreate)
  CutCopyKept,         // a write in place failed and the old text could not be put back: the
                       // file may be cut, and the copy of its old text stays for the next
                       // opening to offer (DiskFull or WriteFailed)
  DeviceError,         // the disk (or the network file system) reported an input/output
                       // error; the file is as it was (WriteFailed)
  SaveUnderWay,        // another save of the same file, of this program or another, is at
                       // work; the file is as it was (CannotCreate)
};

// The text every save shows when it found the disk full.
constexpr int kDiskFullText = 9512;

// The message of a save that failed for a reason the result kind alone
// does not tell; 0 when there is none.
constexpr int kLinkLoopText = 9540;
constexpr int kOwnerNotKeptText = 9541;
constexpr int kPermissionsNotKeptText = 9542;
constexpr int kChangedMeanwhileText = 9543;
constexpr int kUnsafeLinkText = 9730;
constexpr int kNameTooLongText = 9731;
constexpr int kNoRoomForCopyText = 9732;
constexpr int kCutCopyKeptText = 9360;
constexpr int kDeviceErrorText = 2603;
constexpr int kSaveUnderWayText = 3200;
constexpr int FileWriteProblemText(FileWriteProblem problem) {
  switch (problem) {
    case FileWriteProblem::LinkLoop: return kLinkLoopText;
    case FileWriteProblem::OwnerNotKept: return kOwnerNotKeptText;
    case FileWriteProblem::PermissionsNotKept: return kPermissionsNotKeptText;
    case FileWriteProblem::ChangedMeanwhile: return kChangedMeanwhileText;
    case FileWriteProblem::UnsafeLink: return kUnsafeLinkText;
    case FileWriteProblem::NameTooLong: return kNameTooLongText;
    case FileWriteProblem::NoRoomForCopy: return kNoRoomForCopyText;
    case FileWriteProblem::CutCopyKept: return kCutCopyKeptText;
    case FileWriteProblem::DeviceError: return kDeviceErrorText;
    case FileWriteProblem::SaveUnderWay: return kSaveUnderWayText;
    case FileWriteProblem::None: break;
  }
  return 0;
}

// Replaces (or creates) path with contents. On failure the old file is
// untouched and the temporary file removed; `problem`, when given, tells
// the failures above apart.
//
// - An existing file keeps its permissions, owner and group; a failed
//   permission change fails the save.
// - A symbolic link is followed to the file it names (also to a name that
//   does not exist yet); a link loop is refused, and so is a link in a
//   sticky folder that others may write in (/tmp) whose owner is neither
//   the user nor the folder's owner: the system itself refuses to follow
//   those, so that nobody can plant a link there that makes another user's
//   save overwrite a file of the planter's choosing.
// - A file with more than one name (hard links), a file whose owner or group
//   a new file cannot get, and a file in a folder that lets no new file be
//   made are written in place, room for the whole text reserved first, so
//   every name sees the new text. A complete copy of the old text is kept
//   aside (beside the file, or in the user's own folder for such copies when
//   the file's folder takes no new file or the copy's name there is taken by
//   an entry that is not the user's own) until the new text is written and
//   synced: a kill in between leaves the copy, which InterruptedSaveCopy
//   finds at the next opening. The copy's name holds the size and a check
//   sum of the new text, so that a file that holds that text whole (the
//   save killed in its last sync) is told from a cut one. A copy an earlier
//   interrupted save left is kept (the file is cut since) until a save
//   completes, unless the file holds that save's new text: the copy is
//   always the last text the file held whole; such a copy goes only once
//   the file is synced, so that no crash can take the copy with the text
//   not yet on the disk. A save that finds another save of the file at work
//   (its copy held) is refused (SaveUnderWay). A write that fails puts the
//   old text back, or, where that fails too, says so (CutCopyKept); a
//   refused save gives back the room it claimed.
// - A file replaced or changed by another program while the save runs is
//   left as that program wrote it.
// - The temporary file is named after the target
//   (".<name>.kalorvisto-save-XXXXXX", the name cut short where the whole
//   would not fit the file system's limit); those of saves that were killed
//   are removed by the next save in the same folder.
// - A file written so successfully takes the place of any copy of its old
//   text that an interrupted save left, and its stamp is remembered as the
//   program's own (IsOwnWrite).
FileWriteResult ReplaceFileContents(const std::string& path, std::string_view contents,
                                    FileWriteProblem* problem = nullptr);

// A new version of a file written piece by piece and put in the file's place
// only by Commit, by the rules of ReplaceFileContents: a kill before Commit
// leaves the old file as it was. Abandoned when destroyed uncommitted.
class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Starts a new version of path (abandoning one begun before). Checks the
  // name first: anything but a regular file, a missing one or a link to
  // either is refused without being opened.
  FileWriteResult Begin(const std::string& path, FileWriteProblem* problem = nullptr);
  // Adds to the new version; false (errno set) when it cannot be written.
  bool Append(std::string_view data);
  // Puts the new version in place of the old file.
  FileWriteResult Commit(FileWriteProblem* problem = nullptr);
  // Drops the new version; the old file stays.
  void Abandon();

 private:
  // After a successful write: the old text's copies go, the stamp is the
  // program's own.
  void Written();
  bool active_ = false;
  std::string target_;  // after the symbolic links
  std::string folder_;
  std::string tmpName_;
  int fd_ = -1;             // the temporary file, or -1 when written in place
  std::string inPlace_;     // the new version, when the file is written in place
  bool existed_ = false;
  bool ownerInPlace_ = false;  // in place because a new file could not get the owner
  unsigned long long device_ = 0, inode_ = 0;
  long long size_ = 0, modifiedNs_ = 0;
  unsigned mode_ = 0;
  int appendError_ = 0;
};

// The beginning of the name of every temporary file of a save of a file
// named baseName (without its folder); with the six characters that follow
// it, never longer than a file name may be.
std::string TemporarySavePrefix(const std::string& baseName);

// Removes the temporary files of saves in `folder` that were killed before
// they could rename or remove them, for any file of the folder, but only the
// user's own: in a shared folder the others' are theirs to tidy. A save at
// work holds a lock on its temporary file, so only abandoned ones go.
void RemoveStaleSaveTemporaries(const std::string& folder);

// The copy of a file's old text that a save written in place keeps aside
// until the new text is whole: empty when there is none, or when the save
// that made it is still at work. A copy that is still there means the save
// was interrupted, so the file may be cut; a copy whose save wrote its new
// text whole after all is none: it is removed, once the file is synced (a
// file that cannot be synced keeps it, and nothing is offered). Only the
// user's own copies count.
std::string InterruptedSaveCopy(const std::string& path);
// Writes the copy's text back into the file (in place, so every name of it
// sees it) and then removes the copy; a kill meanwhile leaves the copy for
// the next opening. The file must still be the one the copy was made of.
FileWriteResult RestoreInterruptedSaveCopy(const std::string& path, const std::string& copy);
// The folder of the user's own in which such copies go when the file's
// folder takes no new file.
std::string SaveCopyFolder();

// The steps of a save written in place, for a test that interrupts it at
// one of them (it ends the process there); no hook by default.
// NewTextWritten: the whole new text written, the sync still to come;
// NewTextSynced: synced, the copy not yet removed.
enum class InPlaceStage { CopyKept, HalfWritten, NewTextWritten, NewTextSynced };
void SetInPlaceStageHook(void (*hook)(InPlaceStage));

// Whether the system, and so the safe writer, follows the symbolic link
// `path` for this user: not a link in a sticky folder that others may write
// in (/tmp) whose owner is neither the user nor the folder's owner. True
// for a name that is no link.
bool LinkMayBeFollowed(const std::string& path);

// The folder part of a path ("." for a bare name).
std::string FolderOfPath(const std::string& path);

// What tells whether a file was changed or replaced: its identity, size and
// modification time (symbolic links followed).
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0;
  long long size = 0, modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfFile(const std::string& path);
// True when the file with this stamp is as this program itself last wrote it
// through ReplaceFileContents or PendingFile: whichever window or command
// wrote it, that write changed nothing another program did.
bool IsOwnWrite(const FileStamp& stamp);

enum class FileReadResult {
  Ok,
  CannotOpen,  // missing, not a regular file, or not readable
  TooLarge,    // larger than maxBytes
  ReadFailed,  // a read error after the file was opened
};

// The largest project or material file the readers accept.
constexpr std::size_t kMaxProjectFileBytes = std::size_t(1) << 30;

// Never opens (nor blocks on) a name that is not a regular file.
FileReadResult ReadWholeFile(const std::string& path, std::string& contents,
                             std::size_t maxBytes = kMaxProjectFileBytes);

}  // namespace kalorvisto

#pragma once
// Folders of a run of the program's own: the untitled report, the copies
// handed to a word processor, the page files of a print preview and a print
// to a file on its way. Each is made in the folder for temporary files for
// the user alone, held open from the moment it is made, and removed with
// the program's files in it when it is no longer needed, at the latest when
// the program ends (also on SIGTERM, and on SIGHUP as at a logout unless
// the program was started to ignore it).
//
// A file of such a folder is reached through the folder held open, not
// through the folder's name: where the temporary folder lets others rename
// its entries (world-writable without the sticky bit), a folder swapped for
// another one or for a link leads no file elsewhere.
//
// A run that ends without tidying up (a kill, a crash) leaves its folders
// behind; a later run removes those of the user's runs that no longer live
// (RemoveFoldersOfEndedRuns). Every run locks its folders for as long as it
// holds them, so the folders of a run at work are never taken for
// left-overs.
//
// Only what the program can tell it made is removed: a folder of the user's
// alone that holds the program's marker for that very folder, and in it
// only the files the program put there (those named through PathOf, with
// the temporary files of a save beside them). A folder that only looks like
// a run folder is left as it is; one that holds anything else keeps that
// and stays.
#include <set>
#include <string>

namespace kalorvisto {

// Why no folder of the run could be made in the temporary folder.
enum class RunFolderFault {
  None,
  TemporaryFolderMissing,    // the temporary folder does not exist
  TemporaryFolderNotFolder,  // its name stands for a file, not a folder
  TemporaryFolderRefused,    // it lets no folder be made in it (permissions, read only, full)
};

// The folder for temporary files: $TMPDIR when it is set and not empty,
// otherwise /tmp.
std::string TemporaryFolder();

class RunFolder {
 public:
  // `purpose` (a lower-case word) names the folder:
  // "kalorvisto-<pid>-<purpose>-XXXXXX".
  explicit RunFolder(std::string purpose);
  // Removes the folder as Remove does.
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Makes the folder when none is held, or a new one when the one held was
  // removed meanwhile; true when a folder is held. On false, Fault() and
  // TemporaryFolderTried() tell why.
  bool Make();
  bool Held() const { return fd_ >= 0; }
  RunFolderFault Fault() const { return fault_; }
  // The temporary folder the last Make used.
  const std::string& TemporaryFolderTried() const { return tried_; }

  // A path by which the program reaches the file `name` of the folder held
  // (through the held folder itself where the system allows that); empty
  // when no folder is held. The file counts from then on as the program's:
  // the folder's removal takes it. PathOf("") gives the folder's own path.
  std::string PathOf(const std::string& name) const;
  // Whether `path` names a file of the folder: as PathOf gives it, or by
  // the folder's own name.
  bool Holds(const std::string& path) const;
  // The folder's own name, as it was made: for messages and for other
  // programs, which cannot reach the folder this program holds.
  const std::string& Name() const { return name_; }
  // The name of the file that `path` (given by PathOf) is, in the folder's
  // own name.
  std::string ShownName(const std::string& path) const;

  // Removes the program's files and the folder (which stays when it holds
  // anything else); the next Make makes a new one.
  void Remove();

 private:
  void Drop();
  std::string purpose_;
  std::string name_;    // as made
  std::string reach_;   // the prefix of PathOf
  std::string tried_;
  int fd_ = -1;
  int marker_ = -1;  // the marker file, open; -1 when none could be written
  int owner_ = 0;    // the process that made it
  mutable std::set<std::string> files_;  // the names PathOf gave
  unsigned long long device_ = 0, inode_ = 0;
  RunFolderFault fault_ = RunFolderFault::None;
};

// Removes the user's own run folders in the temporary folder whose runs
// have ended: nothing holds their lock any more (the run was killed or
// crashed, and may not yet be waited for). Other users' folders, folders
// without the program's marker for them and the folders of runs at work
// stay; of a folder removed only the program's files go, and it stays when
// it holds anything else.
void RemoveFoldersOfEndedRuns();

}  // namespace kalorvisto

#pragma once
// The folder beside an HTML export that holds its pictures ("NAME_files").
// It is held open from the moment it is taken, and every picture is written
// through the folder held, never through its name: a folder swapped or
// linked in its place meanwhile leads no picture elsewhere. A folder that
// is there already is taken only when it is the user's own and nobody else
// may write in it; in one that others may write in (or that another user
// made, say in a shared folder for temporary files), a link planted under
// a picture's name would make the export overwrite a file of the planter's
// choosing. Nothing in the folder is followed: a picture takes the place of
// whatever stands under its name, a link included, and writes through none.
#include <string>
#include <string_view>

namespace kalorvisto {

enum class PictureFolderFault {
  None,
  CannotMake,      // no folder can be made under the name (its folder is missing or refuses)
  NotFolder,       // the name stands for a file, a pipe or the like
  UnsafeLink,      // a link another user planted in a shared sticky folder
  NotOwn,          // the folder belongs to another user
  OthersMayWrite,  // the group or anybody may write in the folder
};

class PictureFolder {
 public:
  PictureFolder() = default;
  ~PictureFolder();
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  // Makes the folder `path` (for the user, readable by all), or takes the
  // one that is there under the rules above; a link to a folder is taken
  // where the system would follow it, by the same rules for the folder it
  // names.
  PictureFolderFault Take(const std::string& path);
  bool Held() const { return fd_ >= 0; }

  // Writes the picture `name` (a plain file name) whole: a new file in the
  // folder held, synced, then renamed over the name. False with errno set
  // when it cannot; then nothing of it is left and the name is as it was.
  bool Write(const std::string& name, std::string_view bytes);

 private:
  int fd_ = -1;
};

}  // namespace kalorvisto

// The picture folder of an HTML export: taken only when it is the user's own
// and nobody else may write in it, written through the folder held, and
// nothing in it followed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "report/picture_folder.h"

namespace kalorvisto {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class PictureFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kalorvisto-pictures-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::chmod(dir_.c_str(), 0755);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// What stands under the folder's name before the export, and whether the
// export takes it.
struct FolderCase {
  const char* name;
  const char* kind;  // "none", "own", "mode", "other user", "file", "link", "no parent"
  mode_t mode;       // of the folder that is there
  PictureFolderFault fault;
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class PictureFolderTakeTest : public PictureFolderTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(PictureFolderTakeTest, TakesOnlyAFolderOfTheUsersOwnThatNobodyElseMayWriteIn) {
  const FolderCase& c = GetParam();
  const std::string kind = c.kind;
  fs::path folder = dir_ / "r_files";
  if (kind == "other user" && ::geteuid() != 0) GTEST_SKIP() << "needs a folder of another user";
  if (kind == "own" || kind == "mode" || kind == "other user" || kind == "link") {
    const fs::path made = kind == "link" ? dir_ / "elsewhere" : folder;
    ASSERT_EQ(::mkdir(made.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(made.c_str(), c.mode), 0);
    if (kind == "other user") ASSERT_EQ(::chown(made.c_str(), 65534, 65534), 0);
    if (kind == "link") fs::create_directory_symlink(made, folder);
  } else if (kind == "file") {
    Write(folder, "a file");
  } else if (kind == "no parent") {
    folder = dir_ / "missing" / "r_files";
  }
  PictureFolder held;
  EXPECT_EQ(held.Take(folder.string()), c.fault);
  EXPECT_EQ(held.Held(), c.fault == PictureFolderFault::None);
  if (c.fault != PictureFolderFault::None) {
    EXPECT_FALSE(held.Write("picture1.png", "png"));
    return;
  }
  ASSERT_TRUE(held.Write("picture1.png", "png"));
  EXPECT_EQ(Read(folder / "picture1.png"), "png");
  // Made here, the folder is for the user to write in, readable by all.
  if (kind == "none") EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all,
                                fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PictureFolderTakeTest,
    ::testing::Values(FolderCase{"NoneMadeAnew", "none", 0, PictureFolderFault::None},
                      FolderCase{"OwnPrivate", "own", 0755, PictureFolderFault::None},
                      FolderCase{"OwnForTheUserAlone", "own", 0700, PictureFolderFault::None},
                      FolderCase{"WritableByAll", "mode", 0777, PictureFolderFault::OthersMayWrite},
                      FolderCase{"WritableByAllSticky", "mode", 01777, PictureFolderFault::OthersMayWrite},
                      FolderCase{"WritableByTheGroup", "mode", 0775, PictureFolderFault::OthersMayWrite},
                      FolderCase{"OfAnotherUser", "other user", 0755, PictureFolderFault::NotOwn},
                      FolderCase{"AFileOfThatName", "file", 0, PictureFolderFault::NotFolder},
                      FolderCase{"ALinkToAnOwnFolder", "link", 0755, PictureFolderFault::None},
                      FolderCase{"ALinkToAFolderWritableByAll", "link", 0777, PictureFolderFault::OthersMayWrite},
                      FolderCase{"ItsFolderMissing", "no parent", 0, PictureFolderFault::CannotMake}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// A link standing under a picture's name is replaced by the picture, not
// written through; a hard link to a file keeps that file as it was.
TEST_F(PictureFolderTest, APictureTakesThePlaceOfALinkUnderItsName) {
  const fs::path folder = dir_ / "r_files", victim = dir_ / "precious", other = dir_ / "other";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  Write(victim, "the victim's own text");
  Write(other, "another text");
  fs::create_symlink(victim, folder / "picture1.png");
  fs::create_symlink(dir_ / "nothing-here", folder / "picture2.png");
  fs::create_hard_link(other, folder / "picture3.png");
  PictureFolder held;
  ASSERT_EQ(held.Take(folder.string()), PictureFolderFault::None);
  for (const char* name : {"picture1.png", "picture2.png", "picture3.png"}) {
    ASSERT_TRUE(held.Write(name, std::string("picture ") + name));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
    EXPECT_EQ(Read(folder / name), std::string("picture ") + name);
  }
  EXPECT_EQ(Read(victim), "the victim's own text");
  EXPECT_FALSE(fs::exists(dir_ / "nothing-here"));
  EXPECT_EQ(Read(other), "another text");
  // Nothing of the writes is left beside the pictures.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

// The folder held is written, whatever stands under its name later.
TEST_F(PictureFolderTest, APictureGoesIntoTheFolderHeldWhenItsNameIsTakenMeanwhile) {
  const fs::path folder = dir_ / "r_files", moved = dir_ / "moved";
  PictureFolder held;
  ASSERT_EQ(held.Take(folder.string()), PictureFolderFault::None);
  fs::rename(folder, moved);
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  ASSERT_TRUE(held.Write("picture1.png", "png"));
  EXPECT_EQ(Read(moved / "picture1.png"), "png");
  EXPECT_TRUE(fs::is_empty(folder));
  // A name with a folder in it is no picture of this folder.
  EXPECT_FALSE(held.Write("../picture.png", "png"));
  EXPECT_FALSE(fs::exists(dir_ / "picture.png"));
}

}  // namespace
}  // namespace kalorvisto

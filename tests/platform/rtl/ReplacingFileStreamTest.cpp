#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacingFileStream.h"
#include "support/FileBytes.h"
#include "support/OrdinaryUserScope.h"
#include "support/ScratchDir.h"

namespace {

void Put(const std::string& Path, const std::string& Text) { WriteFile(Path, Text.data(), Text.size()); }

size_t Entries(const TScratchDir& Dir) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}));
}

// The folder's file system gives files without a name (O_TMPFILE).
bool UnnamedFilesIn(const TScratchDir& Dir) {
  const int fd = ::open(Dir.Path().c_str(), O_TMPFILE | O_RDWR, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

mode_t Mode(const std::string& Path) {
  struct stat st {};
  ::stat(Path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(ReplacingFileStream, TheTargetChangesOnlyOnCommit) {
  TScratchDir dir;
  const std::string target = dir / "image.bmp";
  Put(target, "old contents");
  ::chmod(target.c_str(), 0640);
  {
    TReplacingFileStream s(target);
    s.Write("new", 3);
    EXPECT_EQ(ReadText(target), "old contents");  // written beside it, without a name where it can be
    EXPECT_EQ(Entries(dir), UnnamedFilesIn(dir) ? 1u : 2u);
  }
  EXPECT_EQ(ReadText(target), "old contents");  // no commit: the temporary file went
  EXPECT_EQ(Entries(dir), 1u);
  {
    TReplacingFileStream s(target);
    s.Write("new", 3);
    s.Commit();
    s.Commit();
  }
  EXPECT_EQ(ReadText(target), "new");
  EXPECT_EQ(Mode(target), 0640u);  // the replaced file's rights
  EXPECT_EQ(Entries(dir), 1u);
}

TEST(ReplacingFileStream, NewFilesLinksAndPlacesThatCannotTakeAFile) {
  TScratchDir dir;
  {
    TReplacingFileStream s(dir / "new.png");
    s.Write("png", 3);
    s.Commit();
  }
  EXPECT_EQ(ReadText(dir / "new.png"), "png");
  const mode_t mask = ::umask(022);
  ::umask(mask);
  EXPECT_EQ(Mode(dir / "new.png"), 0666u & ~mask);

  // Through a link the linked file is replaced and the link stays.
  std::filesystem::create_directory(dir / "real");
  Put(dir / "real/file.gif", "old");
  std::filesystem::create_symlink(dir / "real/file.gif", dir / "link.gif");
  {
    TReplacingFileStream s(dir / "link.gif");
    s.Write("gif", 3);
    s.Commit();
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.gif"));
  EXPECT_EQ(ReadText(dir / "real/file.gif"), "gif");

  // The reasons travel as the system's error numbers too.
  for (const auto& [name, error] : {std::pair{dir / "missing/x.bmp", ENOENT}, std::pair{dir / "real", EISDIR}}) {
    SCOPED_TRACE(name);
    try {
      TReplacingFileStream s(name);
      ADD_FAILURE() << "no exception";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.ErrorCode(), error);
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "real"));
}

// A file the user may not write (chmod 444) is not replaced, though the folder would allow the
// rename: the refusal is EACCES, as an ordinary open for writing meets it, and the file stays.
TEST(ReplacingFileStream, AReadOnlyFileIsNotReplaced) {
  TScratchDir dir;
  const std::string target = dir / "outlines.korvex";
  Put(target, "kept");
  ::chmod(target.c_str(), 0444);
  TOrdinaryUserScope user;
  ASSERT_EQ(TOrdinaryUserScope::OpenError(target, O_WRONLY), EACCES) << "this user writes past permissions";
  try {
    TReplacingFileStream s(target);
    s.Write("new", 3);
    s.Commit();
    ADD_FAILURE() << "replaced";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.ErrorCode(), EACCES);
  }
  EXPECT_EQ(ReadText(target), "kept");
  EXPECT_EQ(Mode(target), 0444u);
  EXPECT_EQ(Entries(dir), 1u);
}

// A program that ends at once in the middle of a save (its X server gone, _exit without any
// destructor) leaves the old file and nothing beside it, where the file system gives unnamed files.
TEST(ReplacingFileStream, AnEndInTheMiddleOfASaveLeavesNothingBehind) {
  TScratchDir dir;
  if (!UnnamedFilesIn(dir)) GTEST_SKIP() << "the scratch folder's file system names every file";
  const std::string target = dir / "outlines.korvex";
  Put(target, "old");
  const pid_t child = ::fork();
  if (child == 0) {
    auto* s = new TReplacingFileStream(target);
    s->Write("half", 4);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(ReadText(target), "old");
  EXPECT_EQ(Entries(dir), 1u);
}

}  // namespace

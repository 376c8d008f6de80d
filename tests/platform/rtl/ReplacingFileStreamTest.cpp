#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacingFileStream.h"
#include "support/FileBytes.h"
#include "support/OrdinaryUserScope.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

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
// rename: the refusal is EACCES, as an ordinary open for writing meets it, and the file stays. Root,
// whom the system lets write it, keeps it too (its owner marked it read-only for everyone, r-x
// included), yet replaces a file of another owner that its owner may write.
TEST(ReplacingFileStream, AReadOnlyFileIsNotReplaced) {
  struct TCase {
    const char* What;
    mode_t Mode;
    bool OrdinaryUser;
  };
  for (const TCase& c : {TCase{"an ordinary user, r--r--r--", 0444, true},
                         TCase{"root with its rights, r--r--r--", 0444, false},
                         TCase{"root with its rights, r-xr-xr-x", 0555, false}}) {
    SCOPED_TRACE(c.What);
    TScratchDir dir;
    const std::string target = dir / "outlines.korvex";
    Put(target, "kept");
    ::chmod(target.c_str(), c.Mode);
    std::optional<TOrdinaryUserScope> user;
    if (c.OrdinaryUser) {
      user.emplace();
      ASSERT_EQ(TOrdinaryUserScope::OpenError(target, O_WRONLY), EACCES) << "this user writes past permissions";
    }
    try {
      TReplacingFileStream s(target);
      s.Write("new", 3);
      s.Commit();
      ADD_FAILURE() << "replaced";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.ErrorCode(), EACCES);
    }
    EXPECT_EQ(ReadText(target), "kept");
    EXPECT_EQ(Mode(target), c.Mode);
    EXPECT_EQ(Entries(dir), 1u);
  }
  if (::geteuid() != 0) GTEST_SKIP() << "root's rights are tried as root";
  TScratchDir dir;
  const std::string target = dir / "outlines.korvex";
  Put(target, "old");
  ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  ::chmod(target.c_str(), 0644);
  ASSERT_EQ(TOrdinaryUserScope::OpenError(target, O_WRONLY), 0) << "root writes what its owner may";
  {
    TReplacingFileStream s(target);
    s.Write("new", 3);
    s.Commit();
  }
  EXPECT_EQ(ReadText(target), "new");
  EXPECT_EQ(Mode(target), 0644u);
}

// A program that ends at once in the middle of a save (its X server gone, _exit without any
// destructor) leaves the old file and nothing beside it, where the file system gives unnamed files.
TEST(ReplacingFileStream, AnEndInTheMiddleOfASaveLeavesNothingBehind) {
  TScratchDir dir;
  if (!UnnamedFilesIn(dir)) SkipOrFailUnderCI("the scratch folder's file system names every file");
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

// The owner and group of a file, as stat prints them ("uid:gid").
std::string OwnerOf(const std::string& Path) { return ShOutput("stat -c %u:%g '" + Path + "' | tr -d '\\n'"); }

// Saves "new" over Target in a child process that runs as the ordinary user nobody (65534), a
// member of the group users (100) only; true when the save succeeded.
bool SavedAsNobody(const std::string& Target) {
  const pid_t child = ::fork();
  if (child == 0) {
    const gid_t groups[] = {100};
    if (::setgroups(1, groups) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    try {
      TReplacingFileStream s(Target);
      s.Write("new", 3);
      s.Commit();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file of an ordinary user that root saves stays that user's, group included, so that its owner
// may save it again; in a folder a group shares, a member who saves another member's file keeps
// its group (the owner cannot be given away but by root).
TEST(ReplacingFileStream, TheReplacedFilesOwnerAndGroupStay) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of other users are made by root";
  RequireTools({"stat"});
  TScratchDir dir;
  ::chmod(dir.Path().c_str(), 0777);
  const std::string target = dir / "tray.korvex";
  Put(target, "old");
  ASSERT_EQ(::chown(target.c_str(), 65534, 100), 0);
  ::chmod(target.c_str(), 0664);
  {
    TReplacingFileStream s(target);
    s.Write("root's", 6);
    s.Commit();
  }
  EXPECT_EQ(ReadText(target), "root's");
  EXPECT_EQ(OwnerOf(target), "65534:100") << "root's save";
  EXPECT_EQ(Mode(target), 0664u);

  // Root's file of the group users, written by nobody as a member of users.
  ASSERT_EQ(::chown(target.c_str(), 0, 100), 0);
  ASSERT_TRUE(SavedAsNobody(target));
  EXPECT_EQ(ReadText(target), "new");
  EXPECT_EQ(OwnerOf(target), "65534:100") << "a group member's save";
  EXPECT_EQ(Mode(target), 0664u);
  EXPECT_EQ(Entries(dir), 1u);
}

// The folder's flush seen: what the target holds then, and which folder it is given.
class TFolderFlushStream : public TReplacingFileStream {
 public:
  using TReplacingFileStream::TReplacingFileStream;
  int Flushes = 0;
  std::string TargetThen;
  ino_t Folder = 0;

 protected:
  int FlushFolder(int Dir) override {
    ++Flushes;
    TargetThen = ReadText(FileName().c_str());
    struct stat st {};
    if (::fstat(Dir, &st) == 0 && S_ISDIR(st.st_mode)) Folder = st.st_ino;
    return TReplacingFileStream::FlushFolder(Dir);
  }
};

// The rename reaches the disk: the target's folder is flushed once, after the new contents took the
// target's name.
TEST(ReplacingFileStream, TheFolderIsFlushedAfterTheRename) {
  TScratchDir dir;
  const std::string target = dir / "outlines.korvex";
  Put(target, "old");
  TFolderFlushStream s(target);
  s.Write("new", 3);
  EXPECT_EQ(s.Flushes, 0);
  s.Commit();
  EXPECT_EQ(s.Flushes, 1);
  EXPECT_EQ(s.TargetThen, "new") << "the folder was flushed before the rename";
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path().c_str(), &st), 0);
  EXPECT_EQ(s.Folder, st.st_ino) << "another descriptor than the target's folder";
  s.Commit();
  EXPECT_EQ(s.Flushes, 1) << "a second Commit does nothing";
  EXPECT_EQ(ReadText(target), "new");
}

// Seams into the save's flush: the flush tells the parent through a pipe and then waits, as a slow
// or stalled disk makes it wait.
class TStalledFlushStream : public TReplacingFileStream {
 public:
  TStalledFlushStream(const AnsiString& FileName, int Told) : TReplacingFileStream(FileName), FTold(Told) {}

 protected:
  int FlushNewFile(int Handle) override {
    (void)!::write(FTold, "f", 1);
    ::sleep(60);
    return TReplacingFileStream::FlushNewFile(Handle);
  }

 private:
  int FTold;
};

// A program killed while its save waits for the disk to take the data leaves the old file and
// nothing beside it: the new file gets its name only once the data are on the disk.
TEST(ReplacingFileStream, AKillWhileTheDataAreFlushedLeavesNothingBehind) {
  TScratchDir dir;
  if (!UnnamedFilesIn(dir)) SkipOrFailUnderCI("the scratch folder's file system names every file");
  RequireTools({"ls"});
  const std::string target = dir / "outlines.korvex";
  Put(target, "old");
  int told[2];
  ASSERT_EQ(::pipe(told), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(told[0]);
    TStalledFlushStream s(target, told[1]);
    s.Write("new", 3);
    s.Commit();
    ::_exit(0);
  }
  ::close(told[1]);
  pollfd p{told[0], POLLIN, 0};
  char note = 0;
  const bool flushing = ::poll(&p, 1, 20000) == 1 && ::read(told[0], &note, 1) == 1;
  const std::string during = ShOutput("ls -A '" + dir.Path() + "' | tr '\\n' ' '");
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(told[0]);
  ASSERT_TRUE(flushing) << "the save never reached its flush";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(during, "outlines.korvex ") << "a name beside the target while the data were flushed";
  EXPECT_EQ(ShOutput("ls -A '" + dir.Path() + "' | tr '\\n' ' '"), "outlines.korvex ");
  EXPECT_EQ(ReadText(target), "old");
}

}  // namespace

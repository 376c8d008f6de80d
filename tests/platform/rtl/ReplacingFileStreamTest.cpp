#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacingFileStream.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"

namespace {

void Put(const std::string& Path, const std::string& Text) { WriteFile(Path, Text.data(), Text.size()); }

size_t Entries(const TScratchDir& Dir) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}));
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
    EXPECT_EQ(ReadText(target), "old contents");  // written beside it
    EXPECT_EQ(Entries(dir), 2u);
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

}  // namespace

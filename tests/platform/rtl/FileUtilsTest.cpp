/*
 * Checks the splitting of file names, done on names that need not exist, and then the functions
 * that work on the disk. The disk tests each create their own TScratchDir and put their files
 * beneath it. The last test also changes TMPDIR, which the whole process shares, and puts it back
 * before it goes on to unique files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileUtils.h"
#include "support/ScratchDir.h"

namespace {

TEST(FileUtils, PartsOfAFileName) {
  struct TCase {
    const char* Name;
    const char* FileName;
    const char* Path;
    const char* Dir;
    const char* Ext;
    const char* ChangedToBmp;
  };
  // The extension starts at the last dot of the file name, not of the path, so dir.d/noext has
  // none and .hidden is all extension. Dir drops the closing slash, except for the root and where
  // another slash stands before it, as in a//.
  const TCase cases[] = {
      {"/data/grain/sample.tif", "sample.tif", "/data/grain/", "/data/grain", ".tif", "/data/grain/sample.bmp"},
      {"archive.tar.gz", "archive.tar.gz", "", "", ".gz", "archive.tar.bmp"},
      {"/data/dir.d/noext", "noext", "/data/dir.d/", "/data/dir.d", "", "/data/dir.d/noext.bmp"},
      {"/top", "top", "/", "/", "", "/top.bmp"},
      {"dir/", "", "dir/", "dir", "", "dir/.bmp"},
      {"a//b", "b", "a//", "a//", "", "a//b.bmp"},
      {"/data/.hidden", ".hidden", "/data/", "/data", ".hidden", "/data/.bmp"},
      {"name.", "name.", "", "", ".", "name.bmp"},
      {"", "", "", "", "", ".bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ExtractFileName(c.Name), c.FileName);
    EXPECT_EQ(ExtractFilePath(c.Name), c.Path);
    EXPECT_EQ(ExtractFileDir(c.Name), c.Dir);
    EXPECT_EQ(ExtractFileExt(c.Name), c.Ext);
    EXPECT_EQ(ChangeFileExt(c.Name, ".bmp"), c.ChangedToBmp);
  }
  EXPECT_EQ(ChangeFileExt("a/b.c", ""), "a/b");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");
  // An empty path also gains the slash and so becomes the root, not the current folder.
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
}

TEST(FileUtils, FilesAndFolders) {
  TScratchDir dir;
  const AnsiString file = dir / "f.txt";
  // The temporary stream is destroyed at the end of the statement, so the five bytes are on file
  // before the size is read.
  std::ofstream(file) << "12345";
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir.Path()));
  EXPECT_TRUE(DirectoryExists(dir.Path()));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_EQ(FileSize(file), 5);
  EXPECT_EQ(FileSize(dir / "none"), -1);

  TDateTime age = 0;
  ASSERT_TRUE(FileAge(file, age));
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // 25569 is the day serial of 1970-01-01. The UTC offset is added because FileAge reports local
  // time.
  double expected = 25569.0 + static_cast<double>(now + local.tm_gmtoff) / 86400.0;
  EXPECT_NEAR(age, expected, 5.0 / 86400);
  EXPECT_FALSE(FileAge(dir / "none", age));

  EXPECT_TRUE(RenameFile(file, dir / "g.txt"));
  EXPECT_FALSE(FileExists(file));
  EXPECT_FALSE(RenameFile(file, dir / "h.txt"));
  EXPECT_TRUE(DeleteFile(dir / "g.txt"));
  EXPECT_FALSE(DeleteFile(dir / "g.txt"));

  EXPECT_TRUE(ForceDirectories(dir / "a/b/c/"));
  EXPECT_TRUE(DirectoryExists(dir / "a/b/c"));
  // A folder that already exists counts as success; a plain file in the way gives false, and an
  // empty name throws.
  EXPECT_TRUE(ForceDirectories(dir / "a/b"));
  std::ofstream(dir / "blocker") << "x";
  EXPECT_FALSE(ForceDirectories(dir / "blocker/sub"));
  EXPECT_THROW(ForceDirectories(""), EInOutError);
}

TEST(FileUtils, TempFolderAndUniqueFiles) {
  const char* saved = std::getenv("TMPDIR");
  // The value is copied because later setenv calls may invalidate the pointer from getenv. The
  // pointer itself is then only tested for null, to tell unset from empty.
  std::string restore = saved ? saved : "";
  TScratchDir dir;
  // The closing slash is cut off so that TempFolder has to add it.
  setenv("TMPDIR", dir.Path().substr(0, dir.Path().size() - 1).c_str(), 1);
  EXPECT_EQ(TempFolder(), dir.Path());
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(TempFolder(), "/tmp/");
  unsetenv("TMPDIR");
  EXPECT_EQ(TempFolder(), "/tmp/");
  if (saved) setenv("TMPDIR", restore.c_str(), 1);

  AnsiString a = CreateUniqueFile("scan", ".tmp", dir.Path());
  AnsiString b = CreateUniqueFile("scan", ".tmp", dir.Path());
  EXPECT_NE(a, b);
  for (const auto& name : {a, b}) {
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(FileSize(name), 0);
    EXPECT_EQ(ExtractFilePath(name), dir.Path());
    EXPECT_EQ(ExtractFileName(name).substr(0, 4), "scan");
    EXPECT_EQ(ExtractFileExt(name), ".tmp");
  }
  EXPECT_THROW(CreateUniqueFile("x", "", dir / "missing"), EFCreateError);
}

}  // namespace

// A file the program may not read, a folder under an image's name and an empty file are refused
// with what is wrong with them (no right to read, a folder, nothing in it), not as a format without
// a reader: by the parameter read that comes before every open and by the load itself. The right
// to read is taken away by the file's mode, in a child that runs as "nobody" when the tests run as
// root (whom no mode stops).
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "DetectionCorpus.h"
#include "IOFileChecks.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/Exceptions.h"

namespace {

class FileReasonTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TiffCodecUnit.Initialization();
    BuildFormatRegistry();
  }
  TDetectionCorpus Corpus;
};

// ParamsFromFile's reason for Path, the image left as it was.
TIEAbortReason ParamsReason(const std::string& Path, TIEFileFormatCode* Type = nullptr) {
  TIEImageIO io(nullptr);
  io.ParamsFromFile(Path);
  if (Type) *Type = io.IOParams().FileType;
  return io.Aborting ? io.AbortReason : TIEAbortReason{};
}

TEST_F(FileReasonTest, EmptyFilesAndFoldersSayWhatTheyAre) {
  for (const char* name : {"empty.png", "empty.tif", "empty.gif", "empty.bmp", "empty.jpg"}) {
    SCOPED_TRACE(name);
    Corpus.WriteFile(name, {});
    TIEFileFormatCode type = ioTIFF;
    EXPECT_EQ(ParamsReason(Corpus.Path(name), &type).Kind, TIEAbortKind::Empty);
    EXPECT_EQ(type, ioUnknown);
  }
  // The loads of the formats that run the general frame say so too, the image kept.
  for (const char* name : {"empty.png", "empty.tif", "empty.bmp", "empty.jpg"}) {
    SCOPED_TRACE(name);
    TIEImageIO io(nullptr);
    FillTestImage(*io.TargetImage(), 5, 4, 1);
    io.LoadFromFile(Corpus.Path(name));
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(io.AbortReason.Kind, TIEAbortKind::Empty);
    EXPECT_EQ(io.TargetImage()->GetWidth(), 5);
  }

  std::filesystem::create_directory(Corpus.Path("folder.png"));
  std::filesystem::create_directory(Corpus.Path("folder.tif"));
  for (const char* name : {"folder.png", "folder.tif"}) {
    SCOPED_TRACE(name);
    const TIEAbortReason r = ParamsReason(Corpus.Path(name));
    EXPECT_EQ(r.Kind, TIEAbortKind::CannotOpen);
    EXPECT_EQ(r.SystemError, EISDIR);
    // The load raises, as a file that cannot be opened always has, and keeps the reason.
    TIEImageIO io(nullptr);
    EXPECT_THROW(io.LoadFromFile(Corpus.Path(name)), EFOpenError);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(io.AbortReason.Kind, TIEAbortKind::CannotOpen);
    EXPECT_EQ(io.AbortReason.SystemError, EISDIR);
  }
  // A good file after them loads without their reason.
  const std::string good = Corpus.Convert("", "good.png");
  EXPECT_EQ(ParamsReason(good).Kind, TIEAbortKind::None);
}

// What ParamsFromFile answers for Path, as a code a child can return: 0 read, 1 no right to read
// (EACCES), 2 another answer.
int ParamsAnswer(const std::string& Path) {
  const TIEAbortReason r = ParamsReason(Path);
  if (r.Kind == TIEAbortKind::None) return 0;
  return r.Kind == TIEAbortKind::CannotOpen && r.SystemError == EACCES ? 1 : 2;
}

TEST_F(FileReasonTest, AFileWithoutTheRightToReadItSaysSo) {
  const std::string open = Corpus.Convert("", "open.png");
  const std::string closed = Corpus.Convert("", "closed.png");
  ASSERT_EQ(chmod(closed.c_str(), 0), 0);
  ASSERT_EQ(chmod(Corpus.Dir().c_str(), 0755), 0);  // only the file's own mode stands in the way
  if (geteuid() != 0) {
    EXPECT_EQ(ParamsAnswer(open), 0);
    EXPECT_EQ(ParamsAnswer(closed), 1);
    return;
  }
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  auto asNobody = [&](const std::string& Path) {
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
      _exit(ParamsAnswer(Path));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  };
  EXPECT_EQ(asNobody(open), 0);
  EXPECT_EQ(asNobody(closed), 1);
}

}  // namespace

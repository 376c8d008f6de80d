#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstring>
#include <vector>

#include "image/model/bitmap/IEFileBuffer.h"
#include "image/model/core/IETempFile.h"
#include "image/model/core/IETypes.h"

TEST(IEFileBuffer, AllocateZeroAndDeallocate) {
  TIEFileBuffer fb;
  EXPECT_FALSE(fb.IsAllocated());
  ASSERT_TRUE(fb.AllocateFile("IMG", 0));
  EXPECT_TRUE(fb.IsAllocated());
  fb.DeallocateFile();
  EXPECT_FALSE(fb.IsAllocated());
}

TEST(IEFileBuffer, MapReadsWhatUnmapWrote) {
  TIEFileBuffer fb;
  ASSERT_TRUE(fb.AllocateFile("IMG", 64));
  Byte* a = fb.Map(iebaWrite, 8, 8);
  std::memset(a, 0xAB, 8);
  fb.Unmap(a);
  Byte* b = fb.Map(iebaRead, 4, 12);
  EXPECT_EQ(b[3], 0);
  EXPECT_EQ(b[4], 0xAB);
  EXPECT_EQ(b[11], 0xAB);
  // Changed in memory but mapped without the write bit: the file keeps its bytes.
  std::memset(b, 0x11, 12);
  fb.Unmap(b);
  Byte back[16];
  fb.ReadAt(0, back, 16);
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[8], 0xAB);
}

TEST(IEFileBuffer, UnmapAllWritesNewestLast) {
  TIEFileBuffer fb;
  ASSERT_TRUE(fb.AllocateFile("IMG", 8));
  Byte* older = fb.Map(iebaWrite, 0, 4);
  Byte* newer = fb.Map(iebaWrite, 2, 4);  // overlapping blocks: the older one is written last
  std::memset(older, 1, 4);
  std::memset(newer, 2, 4);
  fb.UnmapAll();
  EXPECT_EQ(fb.MappingCount(), 0u);
  Byte back[8];
  fb.ReadAt(0, back, 8);
  EXPECT_EQ(back[1], 1);
  EXPECT_EQ(back[2], 1);
  EXPECT_EQ(back[3], 1);
  EXPECT_EQ(back[4], 2);
}

TEST(IEFileBuffer, BlocksAreReusedFromMapToMap) {
  TIEFileBuffer fb;
  ASSERT_TRUE(fb.AllocateFile("IMG", 4096));
  Byte* first = fb.Map(iebaRead, 0, 1024);
  fb.Unmap(first);
  Byte* again = fb.Map(iebaRead, 1024, 1024);
  EXPECT_EQ(first, again);
  fb.Unmap(again);
}

TEST(IEFileBuffer, CopyToMovesTheWholeFileInChunks) {
  const Int64 size = 3 * 1048576 + 123;  // more than one 1 MB chunk, not a multiple of it
  TIEFileBuffer a, b;
  ASSERT_TRUE(a.AllocateFile("IMG", size));
  ASSERT_TRUE(b.AllocateFile("IMG", size));
  std::vector<Byte> data(static_cast<std::size_t>(size));
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<Byte>(i * 7 + (i >> 12));
  a.WriteAt(0, data.data(), size);
  Byte* pending = a.Map(iebaWrite, 0, 1);
  *pending = 0x5A;  // an unmapped write-back reaches the file before the copy
  data[0] = 0x5A;
  a.CopyTo(b, 0, size);
  std::vector<Byte> back(data.size());
  b.ReadAt(0, back.data(), size);
  EXPECT_EQ(back, data);
}

TEST(IEFileBuffer, ReservationFailureLeavesNoFile) {
  TIEFileBuffer fb;
  // Far more than any disk holds: the reservation fails and the buffer stays without a file.
  EXPECT_FALSE(fb.AllocateFile("IMG", Int64(1) << 60));
  EXPECT_FALSE(fb.IsAllocated());
  const AnsiString saved = IETempFolder;
  IETempFolder = "/nonexistent-folder-of-vlet/";
  EXPECT_FALSE(fb.AllocateFile("IMG", 16));
  IETempFolder = saved;
  EXPECT_FALSE(fb.IsAllocated());
}

TEST(IEFileBuffer, ShortReadRaises) {
  TIEFileBuffer fb;
  ASSERT_TRUE(fb.AllocateFile("IMG", 16));
  Byte back[32];
  EXPECT_THROW(fb.ReadAt(0, back, 32), EReadError);
}

TEST(IETempFileName, FormAndUniqueness) {
  const AnsiString folder = IETempFilesFolder();
  ASSERT_EQ(folder.back(), '/');
  const AnsiString name = IETempFileName("IMG", folder);
  ASSERT_EQ(name.size(), folder.size() + 3 + 1 + 8 + 4);
  EXPECT_EQ(name.substr(0, folder.size() + 4), folder + "IMG-");
  EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
  for (char c : name.substr(folder.size() + 4, 8)) EXPECT_TRUE(std::isdigit(c) || (c >= 'A' && c <= 'F')) << c;
  struct stat st;
  EXPECT_NE(::stat(name.c_str(), &st), 0);
  // A folder without its separator gets one.
  EXPECT_EQ(IETempFileName("X", "/tmp").substr(0, 7), "/tmp/X-");
}

TEST(IEFileBuffer, FailedWriteBackRaisesAndReleasesTheBlock) {
  TIEFileBuffer fb;
  ASSERT_TRUE(fb.AllocateFile("IMG", 16));
  // A file-size limit turns a write past the reserved bytes into a failed write.
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  limited.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  Byte* block = fb.Map(iebaWrite, 16, 8);
  std::memset(block, 1, 8);
  EXPECT_THROW(fb.Unmap(block), EWriteError);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(fb.MappingCount(), 0u);
}

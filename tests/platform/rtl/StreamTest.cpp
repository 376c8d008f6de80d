/*
 * Puts the memory, string, file and temporary file streams through the same seek, read and copy
 * checks, then tests what is particular to each. The shared tests get their streams from a table
 * of makers, each called with a fresh scratch folder. Throughout, Read and Write report a short
 * count, while ReadBuffer, WriteBuffer and a counted CopyFrom raise for it. Stream positions carry
 * over from one check to the next, so the order of the statements matters.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>

#include "platform/rtl/FileStream.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/StringStream.h"
#include "platform/rtl/TempFileStream.h"
#include "support/ScratchDir.h"

namespace {

// Every kind of stream, each holding the ten bytes "0123456789" with the position at 0.
struct TStreamKind {
  // Shown in the failure trace to tell which kind broke.
  const char* Name;
  // Gets the folder for the kinds that need a disk; the other two ignore it.
  std::function<std::unique_ptr<TStream>(const TScratchDir&)> Make;
};

// The array has eleven bytes with its terminator, so the writes below pass 10 and not its size.
const char kTen[] = "0123456789";

std::vector<TStreamKind> Kinds() {
  return {
      {"memory",
       [](const TScratchDir&) {
         auto s = std::make_unique<TMemoryStream>();
         s->WriteBuffer(kTen, 10);
         // The write left the position at 10.
         s->SetPosition(0);
         return std::unique_ptr<TStream>(std::move(s));
       }},
      {"string", [](const TScratchDir&) { return std::unique_ptr<TStream>(new TStringStream(kTen)); }},
      {"file",
       [](const TScratchDir& dir) {
         auto s = std::make_unique<TFileStream>(dir / "ten", fmCreate);
         s->WriteBuffer(kTen, 10);
         s->SetPosition(0);
         return std::unique_ptr<TStream>(std::move(s));
       }},
      {"temp",
       [](const TScratchDir& dir) {
         auto s = std::make_unique<TTempFileStream>(dir.Path());
         s->WriteBuffer(kTen, 10);
         s->SetPosition(0);
         return std::unique_ptr<TStream>(std::move(s));
       }},
  };
}

TEST(Stream, SeekFromEachOriginAndShortReadRaises) {
  struct TSeekCase {
    Int64 Start;
    Int64 Offset;
    TSeekOrigin Origin;
    Int64 Expected;
  };
  // Each row starts at 5, which shows that soBeginning and soEnd disregard the current position:
  // -4 from the end of ten bytes is 6, not 1.
  const TSeekCase cases[] = {
      {5, 3, soBeginning, 3}, {5, 2, soCurrent, 7}, {5, -2, soCurrent, 3}, {5, -4, soEnd, 6}, {5, 0, soEnd, 10},
  };
  for (const auto& kind : Kinds()) {
    SCOPED_TRACE(kind.Name);
    // Declared before the stream, so the stream is closed before the folder goes.
    TScratchDir dir;
    auto s = kind.Make(dir);
    EXPECT_EQ(s->Size(), 10);
    for (const auto& c : cases) {
      s->SetPosition(c.Start);
      EXPECT_EQ(s->Seek(c.Offset, c.Origin), c.Expected);
      EXPECT_EQ(s->Position(), c.Expected);
      char ch = 0;
      // At position 10 nothing is left, and Read returns 0 without raising.
      EXPECT_EQ(s->Read(&ch, 1), c.Expected < 10 ? 1 : 0);
      if (c.Expected < 10) {
        EXPECT_EQ(ch, kTen[c.Expected]);
      }
    }
    // Read reports the short count; ReadBuffer raises for it.
    char buf[8] = {};
    // Three bytes remain from 7, fewer than the eight asked for.
    s->SetPosition(7);
    EXPECT_EQ(s->Read(buf, 8), 3);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(s->Read(buf, 8), 0);
    // The reads above ran to the end, so the position is set back to have three bytes again when
    // four are demanded.
    s->SetPosition(7);
    try {
      s->ReadBuffer(buf, 4);
      // Records the failure without leaving the test, so the remaining kinds still run.
      ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), "Stream read error");
    }
  }
}

TEST(Stream, CopyFromZeroCopiesTheWholeSourceFromItsStart) {
  for (const auto& kind : Kinds()) {
    SCOPED_TRACE(kind.Name);
    TScratchDir dir;
    auto source = kind.Make(dir);
    // A position in the middle shows that count 0 rewinds the source: ten bytes arrive, not the
    // four after position 6. They follow the two already in dest, which makes 12.
    source->SetPosition(6);
    TMemoryStream dest;
    dest.WriteBuffer("ab", 2);
    EXPECT_EQ(dest.CopyFrom(source.get(), 0), 10);
    EXPECT_EQ(std::string(static_cast<char*>(dest.Memory()), 12), "ab0123456789");
    // A counted copy starts at the source's position and raises when the source runs short.
    source->SetPosition(4);
    // Takes bytes 4 to 6 and leaves the source at 7.
    EXPECT_EQ(dest.CopyFrom(source.get(), 3), 3);
    EXPECT_EQ(std::string(static_cast<char*>(dest.Memory()), 15), "ab0123456789456");
    // Three bytes remain after position 7, so a copy of four cannot be filled.
    EXPECT_THROW(dest.CopyFrom(source.get(), 4), EReadError);
  }
}

TEST(Stream, WriteBufferRaisesWhenAFixedBlockIsFull) {
  char block[4] = {};
  // The stream works directly on the caller's block, which it cannot enlarge.
  TCustomMemoryStream s(block, sizeof block);
  s.WriteBuffer("abc", 3);
  // One byte of room is left, so one is written and the count says so.
  EXPECT_EQ(s.Write("xyz", 3), 1);
  EXPECT_EQ(std::string(block, 4), "abcx");
  // From position 2 there is room for two of the five bytes.
  s.SetPosition(2);
  try {
    s.WriteBuffer("12345", 5);
    ADD_FAILURE() << "no exception";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
}

TEST(FileStream, CreateAndOpenErrorsNameTheFileAndTheReason) {
  TScratchDir dir;
  // fmCreate makes the file but not the folder it should lie in.
  const AnsiString missingDir = dir / "no-such-dir/file.bin";
  const AnsiString missingFile = dir / "missing.bin";
  try {
    TFileStream s(missingDir, fmCreate);
    ADD_FAILURE() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + missingDir + "\". No such file or directory");
    EXPECT_EQ(e.ErrorCode(), ENOENT);
  }
  // Or-ing two modes yields an int; the cast brings it back to Word, since the elements of the
  // list must share one type.
  for (Word mode : {fmOpenRead, Word(fmOpenWrite | fmShareDenyNone), fmOpenReadWrite}) {
    try {
      TFileStream s(missingFile, mode);
      ADD_FAILURE() << "no exception";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file \"" + missingFile + "\". No such file or directory");
      EXPECT_EQ(e.ErrorCode(), ENOENT);
    }
  }
  // A folder opens for reading on this system, but it is no file.
  try {
    TFileStream s(dir.Path(), fmOpenRead);
    ADD_FAILURE() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + dir.Path() + "\". Is a directory");
    EXPECT_EQ(e.ErrorCode(), EISDIR);
  }
}

TEST(FileStream, CreateEmptiesAndModesLimitAccess) {
  TScratchDir dir;
  const AnsiString name = dir / "data.bin";
  {
    TFileStream s(name, fmCreate | fmShareExclusive);
    s.WriteBuffer("hello world", 11);
    // Cuts the file to hello and pulls the position back from 11 to the new end.
    s.SetSize(5);
    EXPECT_EQ(s.Position(), 5);
    EXPECT_EQ(s.FileName(), name);
  }
  EXPECT_EQ(FileSize(name), 5);
  {
    TFileStream s(name, fmOpenRead);
    // The handle is open for reading only, so Write reports 0 bytes and WriteBuffer turns that
    // into an exception.
    EXPECT_EQ(s.Write("x", 1), 0);
    EXPECT_THROW(s.WriteBuffer("x", 1), EWriteError);
  }
  {
    TFileStream s(name, fmOpenReadWrite);
    // This mode keeps the contents and opens at their start; without the seek the mark would
    // overwrite the h.
    s.Seek(0, soEnd);
    s.WriteBuffer("!", 1);
  }
  TMemoryStream m;
  m.LoadFromFile(name);
  EXPECT_EQ(std::string(static_cast<char*>(m.Memory()), m.Size()), "hello!");
  {
    // Opening with fmCreate is enough to empty an existing file, even with nothing written.
    TFileStream s(name, fmCreate);
  }
  EXPECT_EQ(FileSize(name), 0);
}

TEST(TempFileStream, HasNoNameAndVanishesOnClose) {
  TScratchDir dir;
  // Kept outside the block so that the descriptor can be tried after the stream is gone.
  int fd = -1;
  {
    TTempFileStream s(dir.Path());
    fd = s.Handle();
    // The folder shows no entry even while the stream is open.
    EXPECT_TRUE(dir.Empty());
    s.WriteBuffer(kTen, 10);
    s.SetPosition(2);
    char buf[3];
    s.ReadBuffer(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "234");
    // Reserving a mebibyte raises the size but leaves the position at 5, where the read of three
    // bytes from 2 ended.
    EXPECT_TRUE(s.Reserve(1 << 20));
    EXPECT_GE(s.Size(), 1 << 20);
    EXPECT_EQ(s.Position(), 5);
    // Far more than any disk: the failure is reported, not raised.
    EXPECT_FALSE(s.Reserve(Int64{1} << 62));
    EXPECT_EQ(s.ReserveError(), "No space left on device");
    EXPECT_EQ(s.Position(), 5);
  }
  // Asking for the flags of a closed descriptor fails. This must come before anything opens
  // another file, which could be given the same number.
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_TRUE(dir.Empty());
  EXPECT_THROW(TTempFileStream(dir / "missing"), EFCreateError);
}

TEST(MemoryStream, GrowsInBlocksAndSetSizeKeepsDataAndClampsPosition) {
  TMemoryStream s;
  std::vector<Byte> data(10000);
  // The values change from byte to byte, and 1000 is no multiple of their period of 256, so a
  // block written to the wrong place would show.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<Byte>(i * 7);
  for (std::size_t i = 0; i < data.size(); i += 1000) s.WriteBuffer(&data[i], 1000);
  EXPECT_EQ(s.Size(), 10000);
  // The capacity is the next multiple of 8192 above the 10000 bytes, not the exact size.
  EXPECT_EQ(s.Capacity(), 16384);
  EXPECT_EQ(std::memcmp(s.Memory(), data.data(), data.size()), 0);

  s.SetSize(100);
  // The position was 10000 and is pulled back to the new end.
  EXPECT_EQ(s.Position(), 100);
  EXPECT_EQ(std::memcmp(s.Memory(), data.data(), 100), 0);
  s.SetPosition(50);
  s.SetSize(20000);
  EXPECT_EQ(s.Position(), 50);
  const Byte* p = static_cast<const Byte*>(s.Memory());
  EXPECT_EQ(std::memcmp(p, data.data(), 100), 0);
  // Bytes 100 to 9999 held data before the cut to 100, so growing again has to clear them and not
  // bring the old contents back.
  for (Int64 i = 100; i < 20000; ++i) ASSERT_EQ(p[i], 0) << i;

  // Writing past the end leaves a zero gap.
  s.Seek(10, soEnd);
  s.WriteBuffer("z", 1);
  // The seek went ten past 20000 and one byte was written there: 20000 + 10 + 1.
  EXPECT_EQ(s.Size(), 20011);
  EXPECT_EQ(static_cast<const Byte*>(s.Memory())[20005], 0);

  s.Clear();
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
  // Clear gives up the block as well, not just the size.
  EXPECT_EQ(s.Memory(), nullptr);
}

TEST(MemoryStream, SavesToAndLoadsFromStreamsAndFiles) {
  TScratchDir dir;
  TMemoryStream a;
  a.WriteBuffer(kTen, 10);
  a.SaveToFile(dir / "a.bin");
  TMemoryStream b;
  // Longer than the file, so a load that merely wrote over the start would leave 26 bytes instead
  // of 10.
  b.WriteBuffer("old content that is longer", 26);
  b.LoadFromFile(dir / "a.bin");
  EXPECT_EQ(b.Size(), 10);
  EXPECT_EQ(std::memcmp(b.Memory(), kTen, 10), 0);
  TStringStream text;
  b.SaveToStream(&text);
  EXPECT_EQ(text.DataString(), kTen);
  EXPECT_THROW(b.LoadFromFile(dir / "none.bin"), EFOpenError);
}

TEST(StringStream, WritesOverwriteAndExtendAndSeekIsClamped) {
  TStringStream s("abcdef");
  s.SetPosition(2);
  s.WriteString("XY");
  EXPECT_EQ(s.DataString(), "abXYef");
  // Moves to the last of six characters: the write replaces it and adds two, making eight.
  s.Seek(-1, soEnd);
  s.WriteString("123");
  EXPECT_EQ(s.DataString(), "abXYe123");
  // The position stops at the end, 8, whereas TMemoryStream goes past it and leaves a gap when
  // written.
  EXPECT_EQ(s.Seek(5, soEnd), 8);
  EXPECT_EQ(s.Seek(-20, soCurrent), 0);
  EXPECT_EQ(s.ReadString(3), "abX");
  // The read left the position at 3, beyond the new length, so it drops to 2.
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(s.DataString(), "ab");
}

}  // namespace

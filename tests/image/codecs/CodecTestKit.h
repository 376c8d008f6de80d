#pragma once
// Shared pieces of the codec tests: our readers and writers over memory, with what every test
// program shares (scratch folders, the tools as oracles, file bytes, images as plain bytes).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"
#include "support/FileBytes.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

// Runs a reader over Data with a fresh progress record; answers whether it set the aborting flag.
struct TReadResult {
  bool Aborted = false;
  TIEAbortReason Reason;
  std::vector<Integer> Reports;
};
using TReaderCall = std::function<void(TStream&, TIEIOProgressRec&)>;
TReadResult RunReader(const TBytes& Data, const TReaderCall& Call);

// Runs a writer into memory; answers the bytes and whether it set the aborting flag.
struct TWriteResult {
  bool Aborted = false;
  TBytes Data;
};
using TWriterCall = std::function<void(TStream&, TIEIOProgressRec&)>;
TWriteResult RunWriter(const TWriterCall& Call);

// A page picture with flat areas, edges and a gradient (ie24RGB); ie1g takes its threshold.
std::unique_ptr<TIEBitmap> PagePicture(Integer Width, Integer Height, TIEPixelFormat Format);
// A page rendered at ten times the image's size (red, green, blue bytes) against the image's
// colours: the largest channel difference at the centres of the 10 x 10 blocks.
Integer WorstCentreDiff(const TBytes& Rendered, const TBytes& Reference, Integer Width, Integer Height);

// A stream that takes only the bytes up to Limit: writers' short-write paths.
class TShortStream : public TMemoryStream {
 public:
  explicit TShortStream(Int64 Limit) : FLimit(Limit) {}
  Integer Write(const void* Buffer, Integer Count) override {
    const Int64 room = std::max<Int64>(0, FLimit - Position());
    return TMemoryStream::Write(Buffer, static_cast<Integer>(std::min<Int64>(Count, room)));
  }

 private:
  Int64 FLimit;
};

// A stream over memory that sets an aborting flag, as a user's cancel does, once a read has passed
// byte At (never when At is negative), and counts the bytes read after that: what a reader did
// after the cancel.
class TCancellingStream : public TCustomMemoryStream {
 public:
  TCancellingStream(TBytes& Data, Int64 At, TIEAbortFlag& Aborting)
      : TCustomMemoryStream(Data.data(), Int64(Data.size())), FAt(At), FAborting(Aborting) {}
  Integer Read(void* Buffer, Integer Count) override {
    const bool cancelled = FAborting;
    const Integer got = TCustomMemoryStream::Read(Buffer, Count);
    if (cancelled) FAfter += got;
    if (FAt >= 0 && Position() > FAt) FAborting = true;
    return got;
  }
  Int64 ReadAfterCancel() const { return FAfter; }

 private:
  Int64 FAt, FAfter = 0;
  TIEAbortFlag& FAborting;
};

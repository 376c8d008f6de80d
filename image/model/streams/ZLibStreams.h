#pragma once
// zlib (RFC 1950) behind the stream interface: TZCompressionStream deflates what is written to it
// into a destination stream, TZDecompressionStream inflates from a source stream. Both move data to
// and from the underlying stream in 64 KB blocks and put its position back where they left it, so
// that other code may use the same stream between calls.
#include <zlib.h>

#include <array>
#include <functional>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

DECLARE_EXCEPTION(EZLibError, Exception)
DECLARE_EXCEPTION(EZCompressionError, EZLibError)
DECLARE_EXCEPTION(EZDecompressionError, EZLibError)

// Stored as one byte: 0 none, 1 fastest, 2 default, 3 max.
enum class TZCompressionLevel : Byte { zcNone = 0, zcFastest = 1, zcDefault = 2, zcMax = 3 };

// Return Code unchanged when it is 0 or more; raise with zlib's text for a negative code.
int CheckDeflateResult(int Code);
int CheckInflateResult(int Code);

class TCustomZStream : public TStream {
  DECLARE_METACLASS(TCustomZStream, TStream)
 public:
  static constexpr Integer BufferSize = 65536;

  // Called after each block moved to or from the underlying stream.
  std::function<void(TObject* Sender)> OnProgress;

 protected:
  explicit TCustomZStream(TStream* Strm);
  virtual void Progress(TObject* Sender);
  // Puts the underlying stream back where this object last left it.
  void RestorePosition();

  TStream* FStrm;  // borrowed
  Int64 FStrmPos;
  z_stream FZRec{};
  std::array<Byte, BufferSize> FBuffer;
};

class TZCompressionStream : public TCustomZStream {
  DECLARE_METACLASS(TZCompressionStream, TCustomZStream)
 public:
  TZCompressionStream(TStream* Dest, TZCompressionLevel Level);
  // Finishes the stream when Finish was never called; errors are lost there, so callers that need
  // to know call Finish themselves.
  ~TZCompressionStream() override;

  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  // Only (0, soCurrent): the number of uncompressed bytes written so far.
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;

  // Writes the stream's tail to Dest and ends zlib's state; the compressed stream is complete only
  // after it. Errors reach the caller; a second call does nothing.
  void Finish();
  bool Finished() const { return FFinished; }

 private:
  bool FFinished = false;
};

class TZDecompressionStream : public TCustomZStream {
  DECLARE_METACLASS(TZDecompressionStream, TCustomZStream)
 public:
  explicit TZDecompressionStream(TStream* Source);
  ~TZDecompressionStream() override;

  // Fewer than Count bytes only at the end of the compressed data or of the source. At the end the
  // source is left on the first byte after the compressed block.
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  // Forward moves read and discard; (0, soBeginning) restarts with the data at the source's start;
  // (0, soEnd) reads to the end. Any other backward move raises.
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  // The compressed data have ended by their own structure, their check value (Adler-32) matched;
  // false while a source that ran out first left them unfinished.
  bool Ended() const { return FEnded; }

 private:
  bool FEnded = false;
};

// Inflates a whole zlib stream held in memory. The output grows in steps of InBytes rounded up to
// 256 unless OutEstimate gives the size to start with.
std::vector<Byte> ZDecompressBuffer(const void* InBuf, Integer InBytes, Integer OutEstimate = 0);

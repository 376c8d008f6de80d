/*
 * Runs zlib's deflate and inflate behind stream calls, with FBuffer holding compressed data on its
 * way out or in. FZRec carries zlib's state from one call to the next, and FStrmPos remembers
 * where the underlying stream must stand before the next block is moved. Compression gathers
 * output until a block is full and needs Finish for the rest; decompression fetches a block when
 * its input is used up. Negative zlib codes become exceptions in the Check functions.
 * ZDecompressBuffer does the same inflation in a single call, with its own zlib state and no
 * stream.
 */
#include "image/model/streams/ZLibStreams.h"
#include "platform/rtl/Exceptions.h"

#include <climits>

DEFINE_METACLASS(TCustomZStream)
DEFINE_METACLASS(TZCompressionStream)
DEFINE_METACLASS(TZDecompressionStream)

namespace {

const char* const InvalidOperation = "Invalid ZStream operation!";

const char* ZErrorText(int Code) {
  switch (Code) {
    case Z_NEED_DICT: return "need dictionary";
    case Z_STREAM_END: return "stream end";
    case Z_ERRNO: return "file error";
    case Z_STREAM_ERROR: return "stream error";
    case Z_DATA_ERROR: return "data error";
    case Z_MEM_ERROR: return "insufficient memory";
    case Z_BUF_ERROR: return "buffer error";
    case Z_VERSION_ERROR: return "incompatible version";
    default: return "";
  }
}

// zcDefault, and any byte value outside the enumeration, takes zlib's own default level.
int ZLevel(TZCompressionLevel Level) {
  switch (Level) {
    case TZCompressionLevel::zcNone: return 0;
    case TZCompressionLevel::zcFastest: return 1;
    case TZCompressionLevel::zcMax: return 9;
    default: return Z_DEFAULT_COMPRESSION;
  }
}

// inflate asks for a preset dictionary that no caller has: without this check the readers would
// call inflate again and again without progress.
int CheckInflateProgress(int Code) {
  // Z_NEED_DICT is a positive code, so CheckInflateResult alone would let it pass as success.
  if (Code == Z_NEED_DICT) throw EZDecompressionError(ZErrorText(Code));
  return CheckInflateResult(Code);
}

}  // namespace

int CheckDeflateResult(int Code) {
  if (Code == Z_MEM_ERROR) throw EOutOfMemory(ZErrorText(Code));  // memory, not the data
  if (Code < 0) throw EZCompressionError(ZErrorText(Code));
  return Code;
}

int CheckInflateResult(int Code) {
  if (Code == Z_MEM_ERROR) throw EOutOfMemory(ZErrorText(Code));  // memory, not the data
  if (Code < 0) throw EZDecompressionError(ZErrorText(Code));
  return Code;
}

// ---------------------------------------------------------------- TCustomZStream

TCustomZStream::TCustomZStream(TStream* Strm) : FStrm(Strm), FStrmPos(Strm->Position()) {}

void TCustomZStream::Progress(TObject* Sender) {
  if (OnProgress) OnProgress(Sender);
}

void TCustomZStream::RestorePosition() {
  if (FStrm->Position() != FStrmPos) FStrm->SetPosition(FStrmPos);
}

// ---------------------------------------------------------------- TZCompressionStream

TZCompressionStream::TZCompressionStream(TStream* Dest, TZCompressionLevel Level) : TCustomZStream(Dest) {
  // The empty buffer is offered to zlib as output space. If deflateInit fails, the exception
  // leaves the constructor, so the destructor and its Finish do not run.
  FZRec.next_out = FBuffer.data();
  FZRec.avail_out = BufferSize;
  CheckDeflateResult(deflateInit(&FZRec, ZLevel(Level)));
}

TZCompressionStream::~TZCompressionStream() {
  if (FFinished) return;
  try {
    Finish();
  } catch (...) {
    // A destructor cannot report; Finish has already ended zlib's state.
  }
}

void TZCompressionStream::Finish() {
  if (FFinished) return;
  // Set before the work starts, so that after a failure the destructor does not call Finish again
  // on a state that has already been ended.
  FFinished = true;
  try {
    FZRec.next_in = nullptr;
    FZRec.avail_in = 0;
    RestorePosition();
    // deflate returns Z_OK while it has more output than the buffer can hold, so each round writes
    // the block out and offers it empty again. Write never leaves the buffer full, so the first
    // call has room too.
    while (CheckDeflateResult(deflate(&FZRec, Z_FINISH)) != Z_STREAM_END) {
      FStrm->WriteBuffer(FBuffer.data(), Integer(BufferSize - FZRec.avail_out));
      FZRec.next_out = FBuffer.data();
      FZRec.avail_out = BufferSize;
    }
    // Writes the last, usually partly filled block, which the loop leaves behind when deflate
    // reports the end.
    if (FZRec.avail_out < Cardinal(BufferSize))
      FStrm->WriteBuffer(FBuffer.data(), Integer(BufferSize - FZRec.avail_out));
    FStrmPos = FStrm->Position();
  } catch (...) {
    deflateEnd(&FZRec);
    throw;
  }
  deflateEnd(&FZRec);
}

Integer TZCompressionStream::Read(void*, Integer) { throw EZCompressionError(InvalidOperation); }

Integer TZCompressionStream::Write(const void* Buffer, Integer Count) {
  if (FFinished) throw EZCompressionError(InvalidOperation);
  if (Count <= 0) return 0;
  // zlib's input pointer is not const, but deflate only reads through it. The loop below uses up
  // all the input before returning, so the caller's buffer is not needed afterwards.
  FZRec.next_in = static_cast<Bytef*>(const_cast<void*>(Buffer));
  FZRec.avail_in = Cardinal(Count);
  RestorePosition();
  while (FZRec.avail_in > 0) {
    CheckDeflateResult(deflate(&FZRec, Z_NO_FLUSH));
    // Only full blocks go out. Smaller output waits in FBuffer for a later Write or Finish, so a
    // short write may leave the destination unchanged.
    if (FZRec.avail_out == 0) {
      FStrm->WriteBuffer(FBuffer.data(), BufferSize);
      FZRec.next_out = FBuffer.data();
      FZRec.avail_out = BufferSize;
      FStrmPos = FStrm->Position();
      Progress(this);
    }
  }
  return Count;
}

Int64 TZCompressionStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  if (Offset == 0 && Origin == soCurrent) return Int64(FZRec.total_in);
  throw EZCompressionError(InvalidOperation);
}

// ---------------------------------------------------------------- TZDecompressionStream

TZDecompressionStream::TZDecompressionStream(TStream* Source) : TCustomZStream(Source) {
  // With no input on hand, the first Read fetches a block; construction itself reads nothing from
  // the source.
  FZRec.next_in = FBuffer.data();
  FZRec.avail_in = 0;
  CheckInflateResult(inflateInit(&FZRec));
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&FZRec); }

Integer TZDecompressionStream::Read(void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  FZRec.next_out = static_cast<Bytef*>(Buffer);
  FZRec.avail_out = Cardinal(Count);
  RestorePosition();
  int result = Z_OK;
  // The loop also stops once Count bytes are delivered, which can be before zlib has processed the
  // check value behind the last data byte. Ended may then stay false until another Read, which
  // returns 0.
  while (FZRec.avail_out > 0 && result != Z_STREAM_END) {
    if (FZRec.avail_in == 0) {
      const Integer got = FStrm->Read(FBuffer.data(), BufferSize);
      // The source ran dry before the compressed data ended: the bytes obtained so far are
      // returned and FEnded stays false.
      if (got <= 0) return Count - Integer(FZRec.avail_out);
      FZRec.next_in = FBuffer.data();
      FZRec.avail_in = Cardinal(got);
      FStrmPos = FStrm->Position();
      Progress(this);
    }
    result = CheckInflateProgress(inflate(&FZRec, Z_NO_FLUSH));
  }
  if (result == Z_STREAM_END) FEnded = true;
  // If 65536 bytes were fetched from position 0 and 536 of them are unused, the source goes back
  // to 65000.
  if (result == Z_STREAM_END && FZRec.avail_in > 0) {
    // Give back what follows the compressed block.
    FStrmPos -= FZRec.avail_in;
    FStrm->SetPosition(FStrmPos);
    // The leftover bytes now belong to the source again. A further Read fetches them anew, gets
    // Z_STREAM_END at once and hands them back once more.
    FZRec.avail_in = 0;
  }
  return Count - Integer(FZRec.avail_out);
}

Integer TZDecompressionStream::Write(const void*, Integer) { throw EZDecompressionError(InvalidOperation); }

Int64 TZDecompressionStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  const Int64 current = Int64(FZRec.total_out);
  std::array<Byte, 8192> scratch;
  if (Offset == 0 && Origin == soBeginning) {
    // inflateReset keeps zlib's memory and sets total_out to 0. The buffered input must be dropped
    // as well, since it belongs to the old place in the source.
    CheckInflateResult(inflateReset(&FZRec));
    FEnded = false;
    FZRec.next_in = FBuffer.data();
    FZRec.avail_in = 0;
    FStrm->SetPosition(0);
    FStrmPos = 0;
  } else if ((Offset >= 0 && Origin == soCurrent) || (Origin == soBeginning && Offset > current)) {
    // Turns both kinds of forward move into a number of bytes to skip: at position 100, an
    // absolute target of 300 skips 200.
    Int64 distance = Origin == soCurrent ? Offset : Offset - current;
    while (distance > 0) {
      const Integer n = Integer(std::min<Int64>(distance, Int64(scratch.size())));
      ReadBuffer(scratch.data(), n);
      distance -= n;
    }
  } else if (Offset == 0 && Origin == soEnd) {
    // Inflates and discards until Read delivers nothing, so total_out then holds the full
    // uncompressed length if the source was complete.
    while (Read(scratch.data(), Integer(scratch.size())) != 0) {
    }
  } else {
    throw EZDecompressionError(InvalidOperation);
  }
  return Int64(FZRec.total_out);
}

// ---------------------------------------------------------------- ZDecompressBuffer

std::vector<Byte> ZDecompressBuffer(const void* InBuf, Integer InBytes, Integer OutEstimate) {
  if (InBytes < 0) throw EZDecompressionError(ZErrorText(Z_BUF_ERROR));
  // Rounds up to a multiple of 256: 1000 input bytes give a step of 1024, and 0 gives 0.
  const std::size_t step = (std::size_t(InBytes) + 255) & ~std::size_t(255);
  std::vector<Byte> out(OutEstimate > 0 ? std::size_t(OutEstimate) : step);
  z_stream z{};
  z.next_in = static_cast<Bytef*>(const_cast<void*>(InBuf));
  z.avail_in = Cardinal(InBytes);
  z.next_out = out.data();
  z.avail_out = Cardinal(out.size());
  CheckInflateResult(inflateInit(&z));
  try {
    // Cut-off input does not loop for ever: once the input is used up, a further inflate call
    // makes no progress and returns Z_BUF_ERROR, which raises.
    while (CheckInflateProgress(inflate(&z, Z_NO_FLUSH)) != Z_STREAM_END) {
      // A zero step (empty input) would never grow: the data ended before the stream did.
      if (step == 0 || out.size() + step > std::size_t(INT_MAX)) throw EZDecompressionError(ZErrorText(Z_BUF_ERROR));
      out.resize(out.size() + step);
      // resize may move the block, so the output pointer is worked out again from the number of
      // bytes already produced.
      z.next_out = out.data() + z.total_out;
      z.avail_out = Cardinal(step);
    }
  } catch (...) {
    // zlib's state is a plain struct without a destructor, so it must be ended by hand before the
    // exception goes on.
    inflateEnd(&z);
    throw;
  }
  CheckInflateResult(inflateEnd(&z));
  // Cuts off the unused tail, so the caller gets exactly the inflated bytes.
  out.resize(z.total_out);
  out.shrink_to_fit();
  return out;
}

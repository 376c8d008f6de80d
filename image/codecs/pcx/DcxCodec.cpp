// Multipage PCX: the page table, reading one page, adding one.
#include <algorithm>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEProbeRead.h"
#include "image/codecs/pcx/PcxCodec.h"
#include "image/params/TIOParamsVals.h"
#include "platform/rtl/MemoryStream.h"

// Leaves the position after the zero entry, or after the last entry of a full table, which needs
// no zero.
bool ReadDcxPageTable(TStream& Stream, std::vector<Cardinal>& Offsets) {
  Offsets.clear();
  while (static_cast<Integer>(Offsets.size()) < DcxMaxPages) {
    Byte b[4];
    if (!IEProbeReadExact(Stream, b, 4)) return false;
    const Cardinal offset = IEProbeLE32(b);
    if (offset == 0) break;
    Offsets.push_back(offset);
  }
  return true;
}

bool IsDcxStream(TStream& Stream) {
  const Int64 size = Stream.Size();
  TIEStreamPositionKeeper keep(Stream);
  Byte b[4];
  if (!IEProbeReadExact(Stream, b, 4) || IEProbeLE32(b) != DcxMagic) return false;
  std::vector<Cardinal> offsets;
  if (!ReadDcxPageTable(Stream, offsets)) return false;
  for (Cardinal offset : offsets)
    if (Int64(offset) >= size) return false;
  return true;
}

std::vector<Int64> DcxPageLengths(TStream& Stream, const std::vector<Cardinal>& Offsets) {
  const Int64 size = Stream.Size();
  std::vector<Int64> lengths;
  lengths.reserve(Offsets.size());
  // Offsets need not be in order: 100, 500 and 300 in a stream of 900 bytes give 200, 400 and 200.
  // Equal offsets get the same length, since only a larger one ends a page.
  for (Cardinal offset : Offsets) {
    Int64 next = size;
    for (Cardinal other : Offsets)
      if (other > offset) next = std::min<Int64>(next, other);
    // An offset past the end gives 0, not a negative length.
    lengths.push_back(std::max<Int64>(next - offset, 0));
  }
  return lengths;
}

namespace {

// The table of a DCX that IsDcxStream accepted at Start.
std::vector<Cardinal> PageTable(TStream& Stream, Int64 Start) {
  std::vector<Cardinal> offsets;
  Stream.SetPosition(Start + 4);
  ReadDcxPageTable(Stream, offsets);
  return offsets;
}

// Why IsDcxStream refused the stream: no magic is a bad header; a table or a page past the end of
// the stream is a cut file.
void AbortNotDcx(TStream& Stream, TIEIOProgressRec& Progress) {
  TIEStreamPositionKeeper keep(Stream);
  Byte b[4];
  // The failed read is tested first, so a stream with fewer than 4 bytes left counts as cut, not
  // as a bad header.
  if (!IEProbeReadExact(Stream, b, 4) || IEProbeLE32(b) == DcxMagic)
    return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
  Progress.Abort(TIEAbortKind::BadHeader);
}

}  // namespace

void ReadDcxStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options) {
  Integer* const PageCount = Options.ImageCount;
  if (!IsDcxStream(Stream)) return AbortNotDcx(Stream, Progress);
  // IsDcxStream put the position back, so it still stands at the magic.
  const std::vector<Cardinal> offsets = PageTable(Stream, Stream.Position());
  const Integer pages = static_cast<Integer>(offsets.size());
  // Stored before the index is judged, so a caller learns the page count even when its index is
  // refused.
  if (PageCount) *PageCount = pages;
  // A page past the table is no image, as every reader answers an index past its images.
  const Integer index = IOParams.DCX_ImageIndex;
  if (index < 0 || index >= pages) return Progress.Abort(TIEAbortKind::NoImage);
  IOParams.SetImageIndex(index);
  const std::vector<Int64> lengths = DcxPageLengths(Stream, offsets);
  Stream.SetPosition(offsets[index]);
  ReadPcxStream(Stream, Bitmap, IOParams, Progress, {.ParamsOnly = Options.ParamsOnly, .DataLength = lengths[index]});
}

void WriteDcxStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options) {
  std::vector<Cardinal> offsets;
  // An empty stream has no old pages and becomes a new DCX.
  if (Stream.Size() > 0) {
    Stream.SetPosition(0);
    if (!IsDcxStream(Stream)) return Progress.Abort();
    offsets = PageTable(Stream, 0);
  }
  const Integer pages = static_cast<Integer>(offsets.size());
  const Integer at = IOParams.DCX_ImageIndex;
  // An index equal to the page count appends; a negative or larger one adds nothing, and the old
  // pages are just written again.
  const bool adds = at >= 0 && at <= pages;
  // A page past the table's 1024 entries could never be read again.
  if (adds && pages >= DcxMaxPages) return Progress.Abort();
  const std::vector<Int64> lengths = DcxPageLengths(Stream, offsets);

  // The new file is built in memory, because the old pages are still read from Stream while it
  // grows; an abort before SetSize leaves Stream's content as it was.
  TMemoryStream out;
  // Room for the magic, the old pages, one new page and the closing zero: 2 old pages take 4 * 5 =
  // 20 bytes. Written now as a placeholder, so that the positions taken below are the final
  // offsets.
  std::vector<Byte> head(static_cast<size_t>(4 * (pages + 3)), 0);
  IEPutLE32(head.data(), DcxMagic);
  out.Write(head.data(), static_cast<Integer>(head.size()));
  std::vector<Cardinal> table;
  std::vector<Byte> page;
  // Runs one step past the last old page so that a new one can be appended. With 2 pages and index
  // 1 the order is old 0, new, old 1.
  for (Integer i = 0; i <= pages; ++i) {
    if (i == at) {
      table.push_back(static_cast<Cardinal>(out.Position()));
      WritePcxStream(out, Bitmap, IOParams, Progress);
      // The old pages stay untouched when the new one cannot be written.
      if (Progress.IsAborting()) return;
    }
    if (i == pages) break;
    table.push_back(static_cast<Cardinal>(out.Position()));
    // The length must fit the Integer that Write takes; the same holds for the whole file below.
    if (lengths[i] > Int64(INT32_MAX)) return Progress.Abort();
    page.resize(static_cast<size_t>(lengths[i]));
    Stream.SetPosition(offsets[i]);
    if (!IEReadExact(Stream, page.data(), lengths[i])) return IEAbortCutShort(Progress, Stream);
    out.Write(page.data(), static_cast<Integer>(page.size()));
  }
  if (out.Size() > Int64(INT32_MAX)) return Progress.Abort();
  // Only now are all offsets known. Entries not filled stay zero and end the table.
  for (size_t i = 0; i < table.size(); ++i) IEPutLE32(head.data() + 4 + 4 * i, table[i]);
  out.SetPosition(0);
  out.Write(head.data(), static_cast<Integer>(head.size()));
  // The old content goes only here, after every old page has been copied to memory.
  Stream.SetSize(0);
  Stream.SetPosition(0);
  SafeStreamWrite(Stream, Progress, out.Memory(), static_cast<Integer>(out.Size()));
}

void DcxWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteDcxStream(Stream, Bitmap, IOParams, Progress);
}

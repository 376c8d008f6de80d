/*
 * Turns a bitmap into the coded bytes of a page image, handed back as a vector. Fax and JPEG
 * coding write through a stream that appends straight to that vector, while run-length coding
 * takes bytes already gathered, such as packed 1-bit rows. Separately, a room object prepares a
 * vector's memory before and while data is appended to it.
 */
#include "image/codecs/IEPageImageData.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include "image/codecs/IEVectorStream.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/tiff/TiffCcittEncode.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/encode/IEEncoders.h"


void IEReportPageRow(TIEIOProgressRec& Progress) {
  ++Progress.Counter;
  Progress.ReportRows();
}

namespace {
constexpr std::uintptr_t HugePage = std::uintptr_t(1) << 21, SmallPage = 4096;
constexpr std::size_t ReadyStep = std::size_t(2) << 20;
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it and fault as before
#endif
}  // namespace

TIEPageDataRoom::TIEPageDataRoom(std::vector<Byte>& Data, std::size_t Size) : FData(Data) {
  Data.reserve(Size);
  const auto start = reinterpret_cast<std::uintptr_t>(Data.data());
  // Rounded inwards to whole 2 MiB pages, so the hint never touches memory outside the buffer; a
  // small buffer may leave none.
  const std::uintptr_t begin = (start + HugePage - 1) & ~(HugePage - 1), end = (start + Data.capacity()) & ~(HugePage - 1);
  // Only hints: memory that cannot have huge pages keeps small ones.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  Grew();
}

void TIEPageDataRoom::Grew() {
  const std::size_t capacity = FData.capacity();
  // With 2 MiB present, the next step waits until the data passes 1 MiB. FReady counts from the
  // buffer's start, so the vector must not outgrow its reserved capacity and move.
  if (FData.size() + ReadyStep / 2 <= FReady || FReady >= capacity) return;
  const auto start = reinterpret_cast<std::uintptr_t>(FData.data());
  // madvise needs a page-aligned start, hence the rounding down.
  const std::uintptr_t from = (start + FReady) & ~(SmallPage - 1), to = start + std::min(capacity, FReady + ReadyStep);
  ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
  FReady = to - start;
}

std::vector<Byte> IEOneBitPageRows(TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  // Ten pixels take 2 bytes; any scanline padding beyond that is not copied.
  const std::size_t rowBytes = std::size_t(Bitmap.GetWidth() + 7) / 8;
  std::vector<Byte> rows(rowBytes * std::size_t(Bitmap.GetHeight()));
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y) {
    std::copy_n(Bitmap.GetScanline(y), rowBytes, rows.begin() + std::ptrdiff_t(rowBytes * std::size_t(y)));
    IEReportPageRow(Progress);
  }
  return rows;
}

std::vector<Byte> IEPackBitsBlock(const std::vector<Byte>& Data) {
  // Sized for the coder's largest output first, then shrunk to the bytes written.
  std::vector<Byte> coded(std::size_t(IEPackBitsRoom(Integer(Data.size()))));
  coded.resize(std::size_t(IEPackBitsEncode(Data.data(), Integer(Data.size()), coded.data())));
  return coded;
}

std::vector<Byte> IEFaxPageData(TIEBitmap& Bitmap, TIEPageFax Kind, TIEIOProgressRec& Progress) {
  std::vector<Byte> data;
  TIEVectorStream s(data);
  // Carried from row to row, since two-dimensional coding refers to the row before.
  TCcittEncoderState state;
  TIEAbortFlag aborting;
  const Integer width = Bitmap.GetWidth();
  auto code = Kind == TIEPageFax::G4 ? &CcittEncodeG4Row : &CcittEncodeG3Row2D;
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y) {
    code(Bitmap.GetScanline(y), width, s, state, aborting, 1);
    IEReportPageRow(Progress);
  }
  // A null row tells the coder to finish.
  code(nullptr, width, s, state, aborting, 1);
  if (aborting) Progress.Abort();
  // 5 bytes become 8.
  data.resize((data.size() + 3) / 4 * 4, 0);
  return data;
}

Integer IEFaxPageK(TIEPageFax Kind, Integer Height) {
  // At least 1, because a /K of 0 would mean purely one-dimensional rows.
  return Kind == TIEPageFax::G4 ? -1 : std::max<Integer>(Height, 1);
}

std::vector<Byte> IEJpegPageData(TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress, bool& Grey) {
  const Byte space = IOParams.JPEG_ColorSpace;
  if (space == 3 || space == 4) IOParams.JPEG_ColorSpace = 2;
  std::vector<Byte> data;
  TIEVectorStream jpeg(data);
  try {
    WriteJpegStream(jpeg, Bitmap, IOParams, Progress);
  } catch (...) {
    IOParams.JPEG_ColorSpace = space;
    throw;
  }
  IOParams.JPEG_ColorSpace = space;
  Grey = space == 1;
  return data;
}

#include "image/io/IEFormatDetection.h"

#include <cstring>

#include "image/codecs/IEProbeRead.h"
#include "image/codecs/camraw/CameraRawCodec.h"
#include "image/codecs/ico/IcoCodec.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/pcx/PcxCodec.h"
#include "image/codecs/pnm/PnmCodec.h"
#include "image/codecs/png/PngCodec.h"
#include "image/codecs/psd/PsdCodec.h"
#include "image/codecs/raw/MetafileProbes.h"
#include "image/codecs/tga/TgaCodec.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/IEViewFileProbes.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/FileUtils.h"

namespace {

// Up to Count bytes at the position, the position restored; the rest of Buffer is zero.
void Peek(TStream& Stream, Byte* Buffer, Integer Count) {
  TIEStreamPositionKeeper keep(Stream);
  std::memset(Buffer, 0, Count);
  Stream.Read(Buffer, Count);
}

bool StartsWith(const Byte* Data, const char* Text, std::size_t Length) { return std::memcmp(Data, Text, Length) == 0; }

TIEFileFormatCode DetectContent(TStream& Stream) {
  const Int64 size = Stream.Size();
  Byte head[12];
  Peek(Stream, head, 12);

  // The I/O component's own stream headers and the plain magic numbers come first.
  if (size > 12 && StartsWith(head, "JFIF\0", 5)) return ioJPEG;
  if (size > 13 && StartsWith(head, "GIF", 3)) return ioGIF;
  if (size > 12 && StartsWith(head, "PCX2", 4)) return ioPCX;
  if (size > 4 && StartsWith(head, "PCX\0", 4)) return ioPCX;
  if (size > 14 && StartsWith(head, "BM", 2)) return ioBMP;
  if (size > 128 && head[0] == 0x0A && head[1] <= 5) return ioPCX;
  if (size > 12 && StartsWith(head, "TIFF\0", 5)) return ioTIFF;
  if (IsTiffStream(Stream) && !IsTiffCameraRawStream(Stream)) return ioTIFF;
  // A cut TIFF is still a TIFF: refused by its reader with the byte where it ends, not as a file
  // of no known format.
  if (IsCutTiffStream(Stream)) return ioTIFF;
  if (size > 8 && IsPngStream(Stream)) return ioPNG;
  // The loose header tests: every format with a plain magic number has been tried above.
  if (IsIcoStream(Stream)) return ioICO;
  if (IsCurStream(Stream)) return ioCUR;
  if (IsTgaStream(Stream)) return ioTGA;
  if (IsPnmStream(Stream)) return ioPXM;
  if (IsJpegStream(Stream) >= 0) return ioJPEG;
  if (IsJp2Stream(Stream)) return ioJP2;
  if (IsJ2kStream(Stream)) return ioJ2K;
  if (IsAviStream(Stream)) return ioAVI;
  if (IsDcxStream(Stream)) return ioDCX;
  if (IsWmfStream(Stream)) return ioWMF;
  if (IsEmfStream(Stream)) return ioEMF;
  if (IsPsdStream(Stream)) return ioPSD;
  if (IsObjectsStream(Stream)) return ioIEV;
  if (IsLayersStream(Stream)) return ioLYR;
  if (IsAllStream(Stream)) return ioALL;

  // Registered probes may leave the stream anywhere: each starts at the position, and the
  // position is put back whatever they answer. The records are taken at once: another thread may
  // register or remove a format meanwhile, and a record removed stays valid.
  TIEStreamPositionKeeper keep(Stream);
  for (const TIEFormatRecord* r : FormatRecords()) {
    if (!r->TryFunction) continue;
    Stream.SetPosition(keep.Start());
    if (r->TryFunction(Stream, r->FileType)) return r->FileType;
  }
  Stream.SetPosition(keep.Start());
  if (IsCameraRawStream(Stream)) return ioRAW;
  return ioUnknown;
}

}  // namespace

bool IsAviStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  Byte b[12];
  if (!IEProbeReadExact(Stream, b, 12)) return false;
  return StartsWith(b, "RIFF", 4) && StartsWith(b + 8, "AVI ", 4);
}

TIEFileFormatCode FindStreamFormat(TStream& Stream) {
  const Int64 start = Stream.Position();
  try {
    return DetectContent(Stream);
  } catch (const std::exception&) {
    // A stream that fails while being tested is not recognised; it is left where it was.
    try {
      Stream.SetPosition(start);
    } catch (const std::exception&) {
    }
    return ioUnknown;
  }
}

TIEFileFormatCode FindFileFormat(const AnsiString& FileName, bool Strict) {
  TIEFileFormatCode result = ioUnknown;
  if (!FileName.empty()) {
    try {
      TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
      result = FindStreamFormat(file);
    } catch (const std::exception&) {
      result = ioUnknown;
    }
  }
  const TIEFormatRecord* record = FindFormatByExtension(ExtractFileExt(FileName));
  if (record && record->FileType == ioRAW && result == ioTIFF) result = ioRAW;
  if (record && !record->InternalFormat) {
    result = record->FileType;
  } else if (Strict && result != ioUnknown) {
    if (!record)
      result = ioUnknown;
    else if (result == ioICO || result == ioCUR)
      result = record->FileType;
    else if (record->FileType != result)
      result = ioUnknown;
  }
  return result;
}

// Reading a whole JPEG stream into a TIEBitmap and the parameter set.
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/jpeg/JpegDataLoss.h"
#include "image/codecs/jpeg/JpegLimits.h"
#include "image/codecs/jpeg/JpegMetadata.h"
#include "image/codecs/jpeg/JpegRefusal.h"
#include "image/codecs/jpeg/JpegShim.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/TIEICC.h"
#include "platform/rtl/Stream.h"

namespace {

struct TSavedMarker {
  Byte Type;
  std::vector<Byte> Data;
};

// Everything one read creates; the destructor releases the library's structure and the source.
struct TJpegReadSession {
  jpeg_decompress_struct Info;
  TIEJpegErrorMgr Err;
  bool Created = false;
  // APPn and COM markers in stream order, saved by SaveMarker.
  std::vector<TSavedMarker> Markers;

  TJpegReadSession() { std::memset(&Info, 0, sizeof(Info)); }
  ~TJpegReadSession() {
    if (Created) jpeg_destroy_decompress(&Info);
    JpegFreeStreamSource(&Info);
  }
};

TJpegReadSession* SessionOf(j_decompress_ptr cinfo) { return static_cast<TJpegReadSession*>(cinfo->client_data); }

// The next byte through the source manager (an end-of-image marker stands in past the data).
Byte NextByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  if (src->bytes_in_buffer == 0) (*src->fill_input_buffer)(cinfo);
  --src->bytes_in_buffer;
  return *src->next_input_byte++;
}

// The library's own APP0 and APP14 checks, which its marker saving would otherwise make.
void ExamineApp0(j_decompress_ptr cinfo, const std::vector<Byte>& d) {
  if (d.size() >= 14 && std::memcmp(d.data(), "JFIF", 5) == 0) {
    cinfo->saw_JFIF_marker = TRUE;
    cinfo->JFIF_major_version = d[5];
    cinfo->JFIF_minor_version = d[6];
    cinfo->density_unit = d[7];
    cinfo->X_density = static_cast<UINT16>((d[8] << 8) | d[9]);
    cinfo->Y_density = static_cast<UINT16>((d[10] << 8) | d[11]);
  }
}

void ExamineApp14(j_decompress_ptr cinfo, const std::vector<Byte>& d) {
  if (d.size() >= 12 && std::memcmp(d.data(), "Adobe", 5) == 0) {
    cinfo->saw_Adobe_marker = TRUE;
    cinfo->Adobe_transform = d[11];
  }
}

// Marker processor for COM and APP0..APP15: keeps the whole block, unless its stated length runs
// past the data, in which case the rest is dropped unsaved (the header read then fails on the
// missing image).
boolean SaveMarker(j_decompress_ptr cinfo) {
  const int type = cinfo->unread_marker;
  TJpegReadSession* session = SessionOf(cinfo);
  Integer length = NextByte(cinfo) << 8;
  length |= NextByte(cinfo);
  length -= 2;
  if (length <= 0) return TRUE;
  const Int64 remaining = JpegSourceRemaining(cinfo);
  if (length > remaining) {
    for (Int64 i = 0; i < remaining; ++i) NextByte(cinfo);
    JpegSegmentPastTheData(cinfo);
    return TRUE;
  }
  try {
    TSavedMarker m{static_cast<Byte>(type), std::vector<Byte>(static_cast<size_t>(length))};
    for (Integer i = 0; i < length; ++i) m.Data[i] = NextByte(cinfo);
    if (type == JPEG_APP0) ExamineApp0(cinfo, m.Data);
    if (type == JPEG_APP0 + 14) ExamineApp14(cinfo, m.Data);
    session->Markers.push_back(std::move(m));
  } catch (...) {
    // Out of memory for a marker: it is not kept; nothing may leave through the library.
  }
  return TRUE;
}

enum class TOutKind { None, Grey, BGR, YCbCr, CMYK };

}  // namespace

void ReadJpegStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEReadOptions& Options) {
  TStream* const TablesStream = Options.TablesStream;
  const bool ParamsOnly = Options.ParamsOnly, RawYCbCr = Options.RawYCbCr, ReadMetadata = Options.ReadMetadata;
  const bool InvertCMYK = Options.InvertCMYK, DropAppliedICC = Options.DropAppliedICC, ReadICC = Options.ReadICC;
  Integer MaxRows = Options.MaxRows;
  // Only the EXIF thumbnail is wanted: a parameter read with metadata finds it, and the image is read
  // only when there is none. The start is the stream's position, not 0, so a JPEG inside a larger
  // stream reads the same way.
  if (IOParams.JPEG_GetExifThumbnail) {
    if (IOParams.EXIF_Thumbnail) IOParams.EXIF_Thumbnail->FreeImage(true);
    IOParams.SetGetExifThumbnail(false);
    const Int64 start = Stream.Position();
    const Integer width = IOParams.Width, height = IOParams.Height;
    TIEReadOptions header = Options;
    header.ParamsOnly = true;
    header.ReadMetadata = true;
    header.ReadICC = false;
    header.MaxRows = -1;
    ReadJpegStream(Stream, Bitmap, IOParams, Progress, header);
    IOParams.SetGetExifThumbnail(true);
    Stream.SetPosition(start);
    if (IOParams.EXIF_Thumbnail && !IOParams.EXIF_Thumbnail->IsEmpty()) {
      Bitmap.Assign(*IOParams.EXIF_Thumbnail);
      return;
    }
    IOParams.Width = width;
    IOParams.Height = height;
  }
  IOParams.JPEG_WarningTotal = 0;
  IOParams.JPEG_WarningCode = 0;
  const Int64 soi = IsJpegStream(Stream);
  if (soi < 0) return Progress.Abort(TIEAbortKind::BadHeader);
  Stream.SetPosition(soi);
  if (ReadICC) ReadJpegIccProfile(Stream, IOParams);
  TIEICC* inputProfile = IOParams.InputICCProfileIfAny();
  const bool colorManaged = IEEnableColorManagement && inputProfile != nullptr;

  auto session = std::make_unique<TJpegReadSession>();
  // The library refused the data: the data ended (the source ran dry first), or they are not what
  // the library decodes: a process, precision or size it does not take (JpegRefusalKind), else in
  // the header a stream it does not take, past it damaged data (tables or scans that contradict the
  // frame, zeros in place of segments).
  // Data that ran dry over a tail of zeros were zeroed, not cut.
  // A cancel stops the library with no reason of the file's; a stream of more scans than any
  // real one, or than its bytes pay for, is refused for its layout.
  auto refused = [&](bool PastHeader) {
    const auto* source = reinterpret_cast<const TIEJpegSource*>(session->Info.src);
    const TIEAbortKind kind = JpegRefusalKind(session->Info);
    if (session->Err.Stop == TIEJpegStop::Cancelled) Progress.Abort();
    else if (session->Err.Stop == TIEJpegStop::TooManyScans) Progress.Abort(TIEAbortKind::Unsupported);
    else if (source && source->RanDry && !JpegEndsInZeros(Stream)) Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
    else if (source && source->RanDry) Progress.Abort(TIEAbortKind::BadData);
    else if (kind != TIEAbortKind::None) Progress.Abort(kind);
    else Progress.Abort(PastHeader ? TIEAbortKind::BadData : TIEAbortKind::DecoderFailed);
  };
  // Pixels the library made up instead of decoding them fail the read: where the data end inside
  // a scan (a Huffman scan then warns, an arithmetic one takes zero bits without a word), or where
  // a marker, a code or stray bytes stop a scan or follow its data. A progression may leave
  // coefficients or their last bits unsent; only a scan begun and not finished loses pixels. A
  // stream without its end marker reads whole when its scans finished; an arithmetic scan that
  // meets the end of the file cannot tell (its coder leaves out the zero bits it ends with), so
  // it is cut short. Bytes after the end marker are never read. An arithmetic scan that meets an
  // end marker with blocks left takes zero bits for them, which is how its coder stores a blank
  // tail; a scan stopped short by a marker over its data cannot be told from one, and reads whole.
  auto madeUp = [&] {
    j_decompress_ptr info = &session->Info;
    const auto* source = reinterpret_cast<const TIEJpegSource*>(info->src);
    const bool dry = source->RanDry;
    const bool lost = session->Err.LostPixels > 0 || (dry && info->arith_code && source->DryInScan);
    if (!lost) return false;
    // A file whose data give way to zeros is whole by its length but lost its data: damaged.
    if (dry && !JpegEndsInZeros(Stream)) Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
    else Progress.Abort(TIEAbortKind::BadData);
    return true;
  };
  jpeg_decompress_struct& cinfo = session->Info;
  JpegInitErrorMgr(session->Err, Progress.Aborting);
  session->Err.Progress = &Progress;
  // A stream alone is judged by its bytes from its start; a container's blocks share theirs.
  TIEReadOptions::TJpegWork ownWork{JpegWorkAllowed(Stream.Size() - soi), 0};
  session->Err.Work = Options.JpegWork != nullptr ? Options.JpegWork : &ownWork;
  cinfo.err = &session->Err.Pub;
  cinfo.client_data = session.get();

  // The library's finish reads the segments after the last scan up to the end marker. A segment it
  // refuses there stands where the scan's data should have ended (a marker over them stopped its
  // decoder); only data that ran out first say nothing of the pixels.
  bool finished = false;
  auto finish = [&] {
    if (finished) return;
    finished = true;
    session->Err.Aborting = nullptr;
    bool result = false;
    const bool read = JpegGuardFinishDecompress(&cinfo, &result);
    const auto* source = reinterpret_cast<const TIEJpegSource*>(cinfo.src);
    if (!read && session->Err.Stop == TIEJpegStop::None && !(source && source->RanDry)) ++session->Err.LostPixels;
  };

  // The closing steps: markers into the parameter set, finish, warnings, metadata.
  bool closed = false;
  auto close = [&](bool Decoded) {
    if (closed) return;
    closed = true;
    IOParams.JPEG_Markers.Clear();
    bool firstApp0 = true;
    for (const TSavedMarker& m : session->Markers) {
      if (m.Type == JPEG_APP0 && firstApp0) {
        firstApp0 = false;
        continue;
      }
      IOParams.JPEG_Markers.AddMarker(m.Type, m.Data.data(), static_cast<Word>(m.Data.size()));
    }
    if (DropAppliedICC && colorManaged && inputProfile->IsTransforming()) {
      inputProfile->FreeTransform();
      for (Integer i = IOParams.JPEG_Markers.Count() - 1; i >= 0; --i)
        if (IOParams.JPEG_Markers.GetMarkerType(i) == JPEG_APP0 + 2) IOParams.JPEG_Markers.DeleteMarker(i);
    }
    if (session->Created && Decoded && !Progress.IsAborting()) finish();
    if (session->Err.Pub.num_warnings != 0) IOParams.JPEG_WarningTotal = session->Err.Pub.num_warnings;
    IOParams.JPEG_WarningCode = session->Err.Pub.msg_code;
    session.reset();
    if (ReadMetadata) JpegLoadMetadata(IOParams, Bitmap, Progress);
  };

  // The closing steps also run when an exception passes (a failing image store, say).
  try {
    if (!JpegGuardCreateDecompress(&cinfo)) {
      const AnsiString text = JpegLastErrorText(session->Err);
      close(false);
      throw EIEJpegException(text);
    }
    session->Created = true;
    if (Progress.IsAborting()) return close(false);

    if (TablesStream && TablesStream != &Stream) {
      JpegAttachStreamSource(&cinfo, TablesStream, Progress.Aborting);
      int result = 0;
      if (!JpegGuardReadHeader(&cinfo, false, &result)) {
        const AnsiString text = JpegLastErrorText(session->Err);
        close(false);
        throw EIEJpegException(text);
      }
    }
    JpegAttachStreamSource(&cinfo, &Stream, Progress.Aborting);
    if (Progress.IsAborting()) return close(false);

    bool ok = JpegGuardSetMarkerProcessor(&cinfo, JPEG_COM, SaveMarker);
    for (int m = 0; ok && m < 16; ++m) ok = JpegGuardSetMarkerProcessor(&cinfo, JPEG_APP0 + m, SaveMarker);
    session->Markers.clear();
    int headerResult = 0;
    if (!ok || !JpegGuardReadHeader(&cinfo, true, &headerResult)) {
      refused(false);
      return close(false);
    }
    if (Progress.IsAborting()) return close(false);

    IOParams.BitsPerSample = 8;
    TOutKind kind = TOutKind::None;
    switch (cinfo.jpeg_color_space) {
      case JCS_GRAYSCALE:
        IOParams.JPEG_ColorSpace = 1;
        IOParams.SamplesPerPixel = 1;
        cinfo.out_color_space = JCS_GRAYSCALE;
        kind = TOutKind::Grey;
        break;
      case JCS_RGB:
        IOParams.JPEG_ColorSpace = 0;
        IOParams.SamplesPerPixel = 3;
        cinfo.out_color_space = JCS_EXT_BGR;  // the library puts the components in image order
        kind = TOutKind::BGR;
        break;
      case JCS_YCbCr:
        IOParams.JPEG_ColorSpace = 2;
        IOParams.SamplesPerPixel = 3;
        cinfo.out_color_space = JCS_EXT_BGR;
        kind = TOutKind::BGR;
        break;
      case JCS_CMYK:
        IOParams.JPEG_ColorSpace = 3;
        IOParams.SamplesPerPixel = 4;
        cinfo.out_color_space = JCS_CMYK;
        kind = TOutKind::CMYK;
        break;
      case JCS_YCCK:
        IOParams.JPEG_ColorSpace = 4;
        IOParams.SamplesPerPixel = 4;
        cinfo.out_color_space = JCS_CMYK;
        kind = TOutKind::CMYK;
        break;
      default:
        break;
    }
    // Raw components only from a YCbCr-coded stream: the library refuses YCbCr out of RGB.
    if (RawYCbCr && cinfo.jpeg_color_space == JCS_YCbCr) {
      cinfo.out_color_space = JCS_YCbCr;
      kind = TOutKind::YCbCr;
    }
    if (IOParams.JPEG_DCTMethod <= 2) cinfo.dct_method = static_cast<J_DCT_METHOD>(IOParams.JPEG_DCTMethod);

    if (cinfo.density_unit == 0 || cinfo.density_unit == 1) {
      IOParams.SetDpiX(cinfo.X_density);
      IOParams.SetDpiY(cinfo.Y_density);
    } else if (cinfo.density_unit == 2) {
      IOParams.SetDpiX(static_cast<Integer>(cinfo.X_density * 2.54));
      IOParams.SetDpiY(static_cast<Integer>(cinfo.Y_density * 2.54));
    }
    IOParams.FreeColorMap();
    IOParams.JPEG_Progressive = cinfo.progressive_mode != FALSE;
    IOParams.JPEG_OriginalWidth = static_cast<Integer>(cinfo.image_width);
    IOParams.JPEG_OriginalHeight = static_cast<Integer>(cinfo.image_height);

    cinfo.scale_num = 1;
    switch (IOParams.JPEG_Scale) {
      case 1: cinfo.scale_denom = 1; break;
      case 2: cinfo.scale_denom = 2; break;
      case 3: cinfo.scale_denom = 4; break;
      case 4: cinfo.scale_denom = 8; break;
      case 0: {
        cinfo.scale_denom = 1;
        if (IOParams.Width > 0 && IOParams.Height > 0)
          for (unsigned f : {8u, 4u, 2u, 1u})
            if (cinfo.image_width / f >= unsigned(IOParams.Width) && cinfo.image_height / f >= unsigned(IOParams.Height)) {
              cinfo.scale_denom = f;
              break;
            }
        break;
      }
      default: break;
    }
    IOParams.JPEG_ScaleUsed = static_cast<Integer>(cinfo.scale_denom);

    if (ParamsOnly) {
      IOParams.Width = static_cast<Integer>(cinfo.image_width);
      IOParams.Height = static_cast<Integer>(cinfo.image_height);
      return close(false);
    }
    if (JpegStrayAfterTables(Stream, soi)) {
      Progress.Abort(TIEAbortKind::BadData);
      return close(false);
    }
    TIEPixelFormat format = ie24RGB;
    if (IOParams.NativePixelFormat) {
      switch (kind) {
        case TOutKind::Grey: format = ie8g; break;
        case TOutKind::CMYK: format = ieCMYK; break;
        case TOutKind::None: format = ieNull; break;
        default: format = ie24RGB; break;
      }
    }
    // The declared size is judged before the library reserves its buffers for it: against what
    // the data left can code (a JPEG gives no account of their length), then the limits.
    if (!JpegGuardCalcOutputDimensions(&cinfo)) {
      Progress.Abort(TIEAbortKind::TooLarge);
      return close(false);
    }
    // An arithmetic coder stores a blank picture in almost nothing, so no count of bytes bounds
    // what its data describe: above the data floor such a size is refused for its coding.
    if (cinfo.arith_code && IEDataMustFill(Int64(cinfo.image_width) * cinfo.image_height)) {
      Progress.Abort(TIEAbortKind::LargeArithmetic);
      return close(false);
    }
    if (!IEDataCanFill(Progress, JpegUnitsNeeded(cinfo, MaxRows),
                       IELargestDecoded(JpegCoding(cinfo), JpegSourceRemaining(&cinfo)), -1,
                       Int64(cinfo.image_width) * cinfo.image_height))
      return close(false);
    if (!JpegDecodeFits(cinfo, format == ieNull ? 24 : IEBitCountOf(format))) {
      Progress.Abort(TIEAbortKind::TooLarge);
      return close(false);
    }
    bool started = false;
    if (!JpegGuardStartDecompress(&cinfo, &started)) {
      refused(true);
      return close(false);
    }
    // A stream of several scans is read whole here.
    if (madeUp()) return close(false);
    const Integer width = static_cast<Integer>(cinfo.output_width);
    const Integer height = static_cast<Integer>(cinfo.output_height);
    IOParams.Width = width;
    IOParams.Height = height;
    if (format != ieNull && !IEAllocateChecked(Bitmap, width, height, format, Progress)) return close(true);
    std::vector<Byte> buffer(static_cast<size_t>(width) * 4 + 16);
    if (MaxRows < 0) MaxRows = format != ieNull ? Bitmap.GetHeight() : height;
    IEProgressStart(Progress, height);
    const bool toRGB = format == ie24RGB;
    Integer stored = 0;
    while (cinfo.output_scanline < cinfo.output_height && stored < MaxRows) {
      JDIMENSION got = 1;
      if (kind != TOutKind::None) {
        Byte* row = Bitmap.GetScanline(stored);
        const bool direct = (kind == TOutKind::Grey && !toRGB) || (kind == TOutKind::BGR && !colorManaged) ||
                            kind == TOutKind::YCbCr || (kind == TOutKind::CMYK && !toRGB);
        JSAMPROW target = direct ? row : buffer.data();
        if (!JpegGuardReadScanlines(&cinfo, &target, 1, &got)) {
          refused(true);
          break;
        }
        if (got == 0) break;
        if (kind == TOutKind::Grey && toRGB) {
          const Byte* g = buffer.data();
          for (Integer x = 0; x < width; ++x, row += 3) row[0] = row[1] = row[2] = g[x];
        } else if (kind == TOutKind::BGR && colorManaged) {
          IEConvertColorFunction(buffer.data(), iecsBGR, row, iecsBGR, width, &IOParams);
        } else if (kind == TOutKind::CMYK && toRGB) {
          if (Progress.IsAborting()) break;
          if (InvertCMYK)
            for (Integer i = 0; i < width * 4; ++i) buffer[i] = static_cast<Byte>(255 - buffer[i]);
          IEConvertColorFunction(buffer.data(), iecsCMYK, row, iecsBGR, width, &IOParams);
        }
      }
      stored += static_cast<Integer>(got);
      madeUp();
      if (!IEProgressAt(Progress, Progress.Counter + static_cast<Integer>(got))) break;
    }
    // Rows missing while nothing stopped the read (a stop from the progress event gives no reason).
    if (stored < MaxRows && !Progress.IsAborting()) refused(true);
    // The rest of a whole image's data up to the end marker: a scan that ends early tells only
    // there.
    if (!Progress.IsAborting() && cinfo.output_scanline >= cinfo.output_height) {
      finish();
      madeUp();
    }
    close(true);
  } catch (...) {
    close(false);
    throw;
  }
}

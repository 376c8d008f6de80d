// Writing PSD files: every channel of every layer and of the merged image run-length packed.
#include <algorithm>
#include <vector>

#include "image/codecs/psd/PsdCodec.h"
#include "image/codecs/psd/PsdOutput.h"
#include "image/codecs/psd/PsdResources.h"
#include "image/codecs/psd/PsdRows.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/CodePage.h"

namespace {

// Longest name the record's length byte holds; longer ones also go whole into a Unicode name block.
constexpr size_t PsdShortName = 255;

// The second call passes V whole and relies on IEPutBE16 to store its low 16 bits; 00012345 hex is
// laid out as 00 01 23 45.
void PutBE32(Byte* P, Cardinal V) {
  IEPutBE16(P, V >> 16);
  IEPutBE16(P + 2, V);
}

// One channel of a layer record: its id and where its data length is patched in.
struct TPsdChannelEntry {
  // Colour channels count from 0; -1 is the alpha channel and -2 the layer's mask.
  Integer Id = 0;
  Int64 LengthAt = 0;
};

// Writes the five sections of a PSD in file order. Lengths not known in advance go out as zero and
// are patched once their data has been written. Write must set FDepth and FMode first, since the
// header and the mask channels depend on them. The class does no checking of its own:
// WritePsdStream makes sure that the merged image has pixels and a colour mode, and that the
// layers have bitmaps in its pixel format.
class TPsdWriter {
 public:
  TPsdWriter(TStream& Stream, TIOParamsVals& IOParams, TIEIOProgressRec& Progress)
      : FOut(Stream, Progress), FParams(IOParams), FProgress(Progress), FStart(Stream.Position()) {}

  void Write(TIEBitmap& Merged, TIEPsdLayerList& Layers, bool ReportMerged) {
    // Bits per sample: a 48-bit pixel of three channels gives 16.
    FDepth = Merged.GetBitCount() / Merged.GetChannelCount();
    FMode = PsdColorMode(Merged.GetPixelFormat());
    WriteHeader(Merged);
    WriteColorModeData(Merged);
    PsdWriteResources(FOut, FStart, FParams);
    WriteLayerSection(Layers);
    WriteMerged(Merged, ReportMerged);
  }

 private:
  void WriteHeader(TIEBitmap& Merged) {
    FOut.Put("8BPS", 4);
    FOut.Put16(1);
    const Byte reserved[6] = {};
    FOut.Put(reserved, 6);
    // This count must equal the number of channels WriteMerged writes. Alpha is in neither; it
    // goes out only with a layer's channels.
    FOut.Put16(Merged.GetChannelCount());
    FOut.Put32(Merged.GetHeight());
    FOut.Put32(Merged.GetWidth());
    FOut.Put16(FDepth);
    FOut.Put16(FMode);
  }

  void WriteColorModeData(TIEBitmap& Merged) {
    if (Merged.GetPixelFormat() != ie8p) {
      FOut.Put32(0);
      return;
    }
    // Entries past the end of a shorter palette stay black. The table is written at its full 768
    // bytes because the reader takes a palette of that length only.
    Byte p[768] = {};
    for (Integer i = 0; i < std::min(256, Merged.GetPaletteLen()); ++i) {
      TIERGBTriple c;
      Merged.GetPaletteColor(i, c);
      p[i] = c.rgbtRed, p[256 + i] = c.rgbtGreen, p[512 + i] = c.rgbtBlue;
    }
    FOut.Put32(768);
    FOut.Put(p, 768);
  }

  // A mask belongs to the layer just before it in the list. One that follows another mask, or
  // opens the list, has no such layer and is not written.
  static bool MaskAfter(const TIEPsdLayerList& Layers, size_t I) {
    return I + 1 < Layers.size() && Layers[I + 1].IsMask;
  }

  // The records of all layers come first and then the channel data of all layers, so the list is
  // walked twice. The lengths in the records are filled in during the second walk, through the
  // entries that WriteRecord returned.
  void WriteLayerSection(TIEPsdLayerList& Layers) {
    const Int64 sectionAt = FOut.Position();
    FOut.Put32(0);
    const Int64 infoAt = FOut.Position();
    FOut.Put32(0);
    const auto count = std::count_if(Layers.begin(), Layers.end(), [](const TIEPsdLayer& l) { return !l.IsMask; });
    FOut.Put16(static_cast<Cardinal>(count));
    std::vector<std::vector<TPsdChannelEntry>> channels;
    for (size_t i = 0; i < Layers.size(); ++i)
      if (!Layers[i].IsMask)
        channels.push_back(WriteRecord(Layers[i], MaskAfter(Layers, i) ? &Layers[i + 1] : nullptr));
    // Counts records, not list entries, because masks have no record. In a list of layer, mask,
    // layer, the last has index 2 but record 1.
    size_t record = 0;
    for (size_t i = 0; i < Layers.size() && FOut.Ok(); ++i) {
      if (!Layers[i].IsMask) {
        TIEPsdLayer* mask = MaskAfter(Layers, i) ? &Layers[i + 1] : nullptr;
        for (const TPsdChannelEntry& c : channels[record]) {
          const Int64 start = FOut.Position();
          // WriteRecord adds id -2 only when it is given a mask, found by the same MaskAfter test,
          // so mask is not null here.
          if (c.Id == -2)
            WriteChannel(*mask->Bitmap, {TPsdChannelPlace::Color, 0}, true);
          else
            WriteChannel(*Layers[i].Bitmap, Place(c.Id), false);
          // The length includes the 2-byte compression code and the row counts: 10 rows packed
          // into 300 bytes give 2 + 20 + 300 = 322.
          FOut.Patch32(c.LengthAt, static_cast<Cardinal>(FOut.Position() - start));
        }
        ++record;
      }
      if (FProgress.ProgressMethod) FProgress.Report(static_cast<Integer>(i * 100 / Layers.size()));
    }
    // The layer info keeps an even length.
    if ((FOut.Position() - infoAt) & 1) FOut.Put8(0);
    // Patched after the pad byte, which therefore counts in the length; the reader accepts up to 3
    // such bytes.
    FOut.Patch32(infoAt, static_cast<Cardinal>(FOut.Position() - infoAt - 4));
    FOut.Put32(0);  // global layer mask info
    FOut.Patch32(sectionAt, static_cast<Cardinal>(FOut.Position() - sectionAt - 4));
  }

  static TPsdChannelPlace Place(Integer Id) {
    if (Id == -1) return {TPsdChannelPlace::Alpha, 0};
    return {TPsdChannelPlace::Color, Id};
  }

  // The file wants top, left, bottom, right, so Y goes before X. Bottom and right lie one past the
  // last pixel: Y = -5 with height 20 gives 15. The sums are made in 64 bits so that they cannot
  // overflow.
  void PutRect(Integer X, Integer Y, TIEBitmap& Bitmap) {
    FOut.Put32(static_cast<Cardinal>(Y));
    FOut.Put32(static_cast<Cardinal>(X));
    FOut.Put32(static_cast<Cardinal>(Int64(Y) + Bitmap.GetHeight()));
    FOut.Put32(static_cast<Cardinal>(Int64(X) + Bitmap.GetWidth()));
  }

  // Writes one layer's record and returns its channels in the order listed there.
  // WriteLayerSection must write the data in that same order, since the reader pairs data with ids
  // by position alone.
  std::vector<TPsdChannelEntry> WriteRecord(TIEPsdLayer& Layer, TIEPsdLayer* Mask) {
    TIEBitmap& bitmap = *Layer.Bitmap;
    PutRect(Layer.PosX, Layer.PosY, bitmap);
    std::vector<TPsdChannelEntry> channels;
    if (bitmap.HasAlphaChannel()) channels.push_back({-1});
    for (Integer c = 0; c < bitmap.GetChannelCount(); ++c) channels.push_back({c});
    if (Mask) channels.push_back({-2});
    FOut.Put16(static_cast<Cardinal>(channels.size()));
    for (TPsdChannelEntry& c : channels) {
      FOut.Put16(static_cast<Cardinal>(c.Id));
      c.LengthAt = FOut.Position();
      FOut.Put32(0);
    }
    FOut.Put("8BIMnorm", 8);
    FOut.Put8(static_cast<Cardinal>(Layer.Transparency));
    FOut.Put8(0);  // clipping
    // Bit 2 means hidden, so it is set for layers that are not visible.
    FOut.Put8(Layer.Visible ? 0 : 2);
    FOut.Put8(0);

    const AnsiString& name = Layer.Name;
    const size_t shortLength = std::min(name.size(), PsdShortName);
    // The mask data take 24 bytes, a 4-byte length and 20 bytes of content, or just a zero length
    // of 4 bytes. The 5 added below is the length of the blending ranges and the name's length
    // byte. A 6-letter name without a mask makes 6 + 5 + 4 = 15 and gets one byte of padding.
    const Integer maskBlock = Mask ? 24 : 4;
    Integer padding = 0;
    while ((static_cast<Integer>(shortLength) + 5 + maskBlock + padding) % 4) ++padding;
    const std::vector<Byte> unicode = name.size() > PsdShortName ? UnicodeNameBlock(name) : std::vector<Byte>();
    // This sum must match the bytes written below exactly, as the reader goes to the next record
    // by it. The Unicode block is a multiple of 4 long and needs no further padding.
    FOut.Put32(static_cast<Cardinal>(maskBlock + 5 + shortLength + padding + unicode.size()));
    if (Mask) {
      // 16 bytes of rectangle and the 4 in rest.
      FOut.Put32(20);
      PutRect(Mask->PosX, Mask->PosY, *Mask->Bitmap);
      const Byte rest[4] = {};  // default colour, flags, padding
      FOut.Put(rest, 4);
    } else {
      FOut.Put32(0);
    }
    FOut.Put32(0);  // blending ranges
    FOut.Put8(static_cast<Cardinal>(shortLength));
    FOut.Put(name.data(), static_cast<Int64>(shortLength));
    const Byte ones[3] = {1, 1, 1};
    FOut.Put(ones, padding);
    FOut.Put(unicode.data(), static_cast<Int64>(unicode.size()));
    return channels;
  }

  // The whole name as an additional-information block "luni": a count and UTF-16 characters.
  static std::vector<Byte> UnicodeNameBlock(const AnsiString& Name) {
    const WideString text = AnsiToWide(Name);
    // An odd count gets one zero character as padding: 257 characters take 4 + 514 + 2 = 520
    // bytes. The stored count leaves that character out.
    const size_t data = 4 + 2 * text.size() + (text.size() & 1) * 2;  // a multiple of 4
    std::vector<Byte> b(12 + data, 0);
    std::copy_n("8BIMluni", 8, b.begin());
    PutBE32(&b[8], static_cast<Cardinal>(data));
    PutBE32(&b[12], static_cast<Cardinal>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) IEPutBE16(&b[16 + 2 * i], text[i]);
    return b;
  }

  // Compression code 1, the row counts, the packed rows. Masks are 8-bit grey, written at the
  // file's depth.
  void WriteChannel(TIEBitmap& Bitmap, TPsdChannelPlace Place, bool Mask) {
    const Integer height = Bitmap.GetHeight(), width = Bitmap.GetWidth();
    // Two bytes per pixel are enough for a 16-bit row, and for a mask row widened in place.
    std::vector<Byte> row(static_cast<size_t>(2 * width + 8)), grey;
    std::vector<Byte> out(2 + 2 * static_cast<size_t>(height));
    IEPutBE16(out.data(), 1);
    for (Integer y = 0; y < height; ++y) {
      Integer length = PsdTakeRow(Bitmap, y, row.data(), Place);
      if (Mask && FDepth == 16) {
        // Runs from right to left because source and destination are the same buffer; from the
        // left, the second pixel would be overwritten before it was read.
        for (Integer x = width - 1; x >= 0; --x) row[2 * x] = row[2 * x + 1] = row[x];
        length = 2 * width;
      }
      if (!AppendPacked(out, 2 + 2 * y, row.data(), length)) return;
    }
    // The channel is gathered in memory, so its row counts are complete before any of it is
    // written; a failed row leaves nothing of the channel in the file.
    FOut.Put(out.data(), static_cast<Int64>(out.size()));
  }

  // Packs a row onto Out and puts its count at CountAt; False (aborting) when the count does not
  // fit its 16 bits.
  bool AppendPacked(std::vector<Byte>& Out, size_t CountAt, const Byte* Row, Integer Length) {
    // The row is packed into space for the worst case, then the buffer is cut to the real size.
    // Growing it may move it, which is why CountAt is an offset and the pointers are taken afresh.
    const size_t at = Out.size();
    Out.resize(at + static_cast<size_t>(PsdPackCapacity(Length)));
    const Integer packed = PsdPackBits(Row, Length, Out.data() + at);
    Out.resize(at + static_cast<size_t>(packed));
    if (packed > 0xFFFF) {
      FProgress.Abort();
      return false;
    }
    IEPutBE16(Out.data() + CountAt, static_cast<Cardinal>(packed));
    return true;
  }

  // Channels 0 .. n - 1 of the merged image with one table of counts for all of them.
  void WriteMerged(TIEBitmap& Merged, bool Report) {
    if (!FOut.Ok()) return;
    const Integer channels = Merged.GetChannelCount(), height = Merged.GetHeight();
    // The table comes before the rows of all channels. With 3 channels of 100 rows the data start
    // at byte 602, and the count of channel 1, row 5 is at 2 + 2 * 105 = 212.
    std::vector<Byte> out(2 + 2 * static_cast<size_t>(channels) * height);
    IEPutBE16(out.data(), 1);
    std::vector<Byte> row(static_cast<size_t>(2 * Merged.GetWidth() + 8));
    for (Integer c = 0; c < channels; ++c) {
      for (Integer y = 0; y < height; ++y) {
        const Integer length = PsdTakeRow(Merged, y, row.data(), {TPsdChannelPlace::Color, c});
        if (!AppendPacked(out, 2 + 2 * (static_cast<size_t>(c) * height + y), row.data(), length)) return;
      }
      if (Report && FProgress.ProgressMethod) FProgress.Report(c * 100 / channels);
    }
    FOut.Put(out.data(), static_cast<Int64>(out.size()));
  }

  TPsdOutput FOut;
  TIOParamsVals& FParams;
  TIEIOProgressRec& FProgress;
  const Int64 FStart;
  Integer FDepth = 8, FMode = 0;
};

// Layers take the merged image's pixel format (masks 8-bit grey) and, through Resample, their shown size.
void NormaliseLayers(TIEPsdLayerList& Layers, TIEPixelFormat Format, const TIEPsdResampler& Resample) {
  // Changes the caller's layers in place. One format is needed because the file states its depth
  // and colour mode once, in the header.
  for (TIEPsdLayer& layer : Layers) {
    TIEBitmap& b = *layer.Bitmap;
    const TIEPixelFormat wanted = layer.IsMask ? ie8g : Format;
    if (b.GetPixelFormat() != wanted && !b.IsEmpty()) b.SetPixelFormat(wanted);
    // A width or height of 0 means the bitmap's own. Without a resampler the bitmap is written at
    // the size it has.
    const Integer w = layer.Width ? layer.Width : b.GetWidth(), h = layer.Height ? layer.Height : b.GetHeight();
    if (Resample && (w != b.GetWidth() || h != b.GetHeight()))
      Resample(b, w, h, layer.UseResampleFilter ? layer.ResampleFilter : rfNone);
  }
}

}

void WritePsdStream(TStream& Stream, TIOParamsVals& IOParams, TIEIOProgressRec& Progress, TIEBitmap* Bitmap,
                    TIEPsdLayerList& Layers, const TIEPsdResampler& Resample) {
  // Checked for the whole list before anything is written, because the steps below use each
  // layer's bitmap without a test.
  for (const TIEPsdLayer& layer : Layers)
    if (!layer.Bitmap) {
      Progress.Abort();
      return;
    }
  // Without an image of its own, the file takes the first layer's bitmap as its merged image.
  TIEBitmap* merged = Bitmap ? Bitmap : (Layers.empty() ? nullptr : Layers.front().Bitmap);
  if (!merged || merged->IsEmpty() || PsdColorMode(merged->GetPixelFormat()) == PsdNoMode) {
    Progress.Abort();
    return;
  }
  NormaliseLayers(Layers, merged->GetPixelFormat(), Resample);
  TPsdWriter writer(Stream, IOParams, Progress);
  if (!Layers.empty()) {
    writer.Write(*merged, Layers, true);
    return;
  }
  // The image is its own one layer.
  TIEPsdLayerList own(1);
  // Only the plain pointer is set, not OwnedBitmap, so the caller's image is not freed with this
  // list.
  own.front().Bitmap = merged;
  writer.Write(*merged, own, false);
}

void WritePsdStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options) {
  // An empty list makes the call below write the image as a single layer.
  TIEPsdLayerList none;
  WritePsdStream(Stream, IOParams, Progress, &Bitmap, none);
}

void PsdWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WritePsdStream(Stream, Bitmap, IOParams, Progress);
}

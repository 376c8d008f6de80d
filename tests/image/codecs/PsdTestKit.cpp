/*
 * Assembles PSD files in memory and runs the PSD reader and writer over byte vectors. The Put
 * helpers append to a growing buffer, and the file builder uses them to lay down header, colour
 * mode data, resources, layers and merged image in that fixed order. Layer info and each record's
 * extra data are built in buffers of their own first, since their lengths go before them.
 */
#include "PsdTestKit.h"

#include "image/model/core/IEBitUtils.h"

// Bits above the low 16 are dropped, which PutBE32 relies on when it passes V whole for its second
// half: 0x12345678 gives 12 34, then 56 78.
void PutBE16(TBytes& B, Cardinal V) {
  B.push_back(Byte(V >> 8));
  B.push_back(Byte(V));
}
void PutBE32(TBytes& B, Cardinal V) {
  PutBE16(B, V >> 16);
  PutBE16(B, V);
}
void PutText(TBytes& B, const std::string& S) { B.insert(B.end(), S.begin(), S.end()); }

TBytes PsdTestResource(Integer Id, const std::string& Name, const TBytes& Data) {
  TBytes b;
  PutText(b, "8BIM");
  PutBE16(b, Id);
  b.push_back(Byte(Name.size()));
  PutText(b, Name);
  // The tag and id take six bytes, so the parity is that of the length byte plus the name: an
  // empty name becomes two zero bytes.
  if (b.size() & 1) b.push_back(0);
  PutBE32(b, Cardinal(Data.size()));
  b.insert(b.end(), Data.begin(), Data.end());
  if (b.size() & 1) b.push_back(0);
  return b;
}

TBytes TPsdTestFile::Bytes() const {
  TBytes b;
  PutText(b, "8BPS");
  PutBE16(b, 1);
  b.resize(b.size() + 6);
  PutBE16(b, Channels);
  PutBE32(b, Height);
  PutBE32(b, Width);
  PutBE16(b, Depth);
  PutBE16(b, Mode);
  PutBE32(b, Cardinal(ColorModeData.size()));
  b.insert(b.end(), ColorModeData.begin(), ColorModeData.end());
  PutBE32(b, Cardinal(Resources.size()));
  b.insert(b.end(), Resources.begin(), Resources.end());
  if (Records.empty()) {
    PutBE32(b, 0);
  } else {
    TBytes info;
    PutBE16(info, Cardinal(Records.size()));
    for (const TPsdTestRecord& r : Records) {
      PutBE32(info, r.Top);
      PutBE32(info, r.Left);
      PutBE32(info, r.Bottom);
      PutBE32(info, r.Right);
      PutBE16(info, Cardinal(r.Channels.size()));
      for (const TPsdTestChannel& c : r.Channels) {
        PutBE16(info, Cardinal(c.Id));
        // The length covers the two-byte compression code that goes ahead of the rows further
        // down.
        PutBE32(info, Cardinal(c.Rows.size() + 2));
      }
      PutText(info, "8BIMnorm");
      info.push_back(r.Opacity);
      info.push_back(0);
      info.push_back(r.Flags);
      info.push_back(0);
      TBytes extra;
      PutBE32(extra, Cardinal(r.MaskBlock.size()));
      extra.insert(extra.end(), r.MaskBlock.begin(), r.MaskBlock.end());
      PutBE32(extra, 0);
      extra.push_back(Byte(r.Name.size()));
      PutText(extra, r.Name);
      while (extra.size() % 4) extra.push_back(0);
      PutBE32(info, Cardinal(extra.size()));
      info.insert(info.end(), extra.begin(), extra.end());
    }
    // Channel data carries no ids or offsets, so it must follow the records' own order of layers
    // and channels.
    for (const TPsdTestRecord& r : Records)
      for (const TPsdTestChannel& c : r.Channels) {
        PutBE16(info, 0);
        info.insert(info.end(), c.Rows.begin(), c.Rows.end());
      }
    if (info.size() & 1) info.push_back(0);
    // Eight more for the info length itself and the empty global mask length after it: 100 bytes
    // of info give 108.
    PutBE32(b, Cardinal(info.size() + 8));
    PutBE32(b, Cardinal(info.size()));
    b.insert(b.end(), info.begin(), info.end());
    PutBE32(b, 0);
  }
  if (Merged.empty()) {
    PutBE16(b, 0);
    b.resize(b.size() + size_t(Channels) * Height * IEBitmapRowLen(Width, Depth, 8));
  } else {
    b.insert(b.end(), Merged.begin(), Merged.end());
  }
  return b;
}

TPsdRead ReadPsd(const TBytes& Data, TIEBitmap* Bitmap, TIOParamsVals& Params, bool LoadLayers, bool WithList) {
  TPsdRead r;
  r.Result = RunReader(Data, [&](TStream& s, TIEIOProgressRec& p) {
    // Without a bitmap only the parameters and the layers are read.
    TIEBitmap scratch;
    ReadPsdStream(s, Bitmap ? *Bitmap : scratch, Params, p,
                  {.ParamsOnly = Bitmap == nullptr, .LoadLayers = LoadLayers, .Layers = WithList ? &r.Layers : nullptr});
  });
  return r;
}

TWriteResult WritePsd(TIEBitmap* Bitmap, TIOParamsVals& Params, TIEPsdLayerList& Layers) {
  return RunWriter([&](TStream& s, TIEIOProgressRec& p) { WritePsdStream(s, Params, p, Bitmap, Layers); });
}

TBytes NativeBytes(TIEBitmap& Bitmap) {
  if (Bitmap.GetPixelFormat() == ie24RGB) return ImageRGB(Bitmap);
  TBytes b;
  // Row padding is left out: 17 pixels of 48 bits give 102 bytes. Exact only where a row fills
  // whole bytes.
  const Integer n = Bitmap.GetWidth() * Bitmap.GetBitCount() / 8;
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y) {
    const Byte* row = Bitmap.GetScanline(y);
    b.insert(b.end(), row, row + n);
  }
  if (Bitmap.GetPixelFormat() == ieCMYK)
    for (Byte& v : b) v = Byte(255 - v);
  return b;
}

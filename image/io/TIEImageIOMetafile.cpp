// Metafiles rendered into the image: sized as asked (or as the metafile says), drawn on the
// background, and with an alpha channel that is 0 wherever the drawing left the background.
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/raw/MetafileProbes.h"
#include "image/io/IEGuardedRead.h"
#include "image/io/TIEIOThread.h"
#include "image/io/TIEImageIO.h"
#include "image/params/IOSettings.h"
#include "image/model/bitmap/TIEDibbitmap.h"
#include "platform/forms/Canvas.h"
#include "platform/gdi/BitmapWork.h"
#include "platform/rtl/Exceptions.h"
#include "platform/forms/Metafile.h"
#include "platform/rtl/FileStream.h"

namespace {

// The largest side a rendered metafile may have.
constexpr Integer MetafileMaxSide = 16000;
// The key colour of the alpha pass: red 3, green 2, blue 1, which drawings hardly ever use.
constexpr TColor MetafileAlphaKey = 66051;

// A picture above the drawn floor must be one its records can draw: 32768 pixels for each byte of
// the file (a rectangle record of 24 bytes filling a square of 887 pixels).
constexpr Int64 MetafilePixelsPerByte = 32768;
// What a metafile's records may draw, in pixels written over both passes: the picture four times
// over, and 512 pixels for each byte of the file (the 24 bytes of a rectangle record a square of
// 110). Records that draw more cost more than their data describe at the size declared: a few
// bytes of full-picture fills repeated would take minutes, and at some 0.7 ns a pixel a byte's
// 512 cost a third of a millisecond a kilobyte.
constexpr Int64 MetafileCoverings = 4;
constexpr Int64 MetafileWorkPerByte = 512;

// The metafile drawn over Color into a new W x H 24-bit bitmap, as long as Stopped answers false;
// false when it stopped the drawing. Drawn: the pixels the records wrote.
bool Render(TMetafile& Metafile, TColor Color, Integer W, Integer H, TIEDibbitmap& Dib,
            const std::function<bool()>& Stopped, std::uint64_t& Drawn) {
  Dib.AllocateBits(W, H, 24);
  TCanvas canvas;
  canvas.SetHandle(Dib.DC());
  canvas.Brush()->SetColor(Color);
  canvas.FillRect(TRect{0, 0, W, H});
  const std::uint64_t filled = GdiThreadPixelsWritten();
  const bool whole = Metafile.Play(&canvas, TRect{0, 0, W, H}, Stopped);
  Drawn = GdiThreadPixelsWritten() - filled;
  canvas.SetHandle(nullptr);
  return whole;
}

}  // namespace

void TIEImageIO::ImportMetafile(TMetafile& Metafile, Integer Width, Integer Height, bool WithAlpha) {
  const TLoadScope load(*this);
  if (Width == 0 || Height == 0 || !MakeConsistentBitmap({})) return;
  FIOParams->ResetInfo();
  const Integer mw = Metafile.Width(), mh = Metafile.Height();
  // In 64 bits: the metafile's size comes from its file.
  Int64 w64 = Width, h64 = Height;
  if (Width < 0 && Height < 0) {
    w64 = mw, h64 = mh;
  } else if (Width < 0) {
    w64 = mh > 0 ? Int64(Height) * mw / mh : 0;  // an empty metafile gives no ratio
  } else if (Height < 0) {
    h64 = mw > 0 ? Int64(mh) * Width / mw : 0;
  }
  if (w64 > MetafileMaxSide || h64 > MetafileMaxSide) {
    if (w64 >= h64) {
      h64 = h64 * MetafileMaxSide / w64;
      w64 = MetafileMaxSide;
    } else {
      w64 = w64 * MetafileMaxSide / h64;
      h64 = MetafileMaxSide;
    }
  }
  // Checked after the cap too: a very long, thin picture can come out 0 pixels high.
  if (w64 <= 0 || h64 <= 0) {
    AbortWith(TIEAbortKind::BadData);
    return;
  }
  const Integer w = static_cast<Integer>(w64), h = static_cast<Integer>(h64);
  // A picture above the drawn floor must be one its records can draw.
  const Int64 bytes = Int64(Metafile.Bits().size());
  if (w64 * h64 >= IEDrawnFloor && w64 * h64 > MetafilePixelsPerByte * bytes) {
    AbortWith(TIEAbortKind::SizeBeyondData);
    return;
  }
  Metafile.SetWidth(w);
  Metafile.SetHeight(h);

  // The records are drawn while the load is not cancelled and their work stays within what their
  // bytes describe.
  const std::uint64_t budget = std::uint64_t(MetafileCoverings * w64 * h64 + MetafileWorkPerByte * bytes);
  const std::uint64_t start = GdiThreadPixelsWritten();
  bool overdrawn = false;
  const std::function<bool()> stopped = [&] {
    overdrawn = overdrawn || GdiThreadPixelsWritten() - start > budget;
    return overdrawn || Aborting;
  };
  TIEDibbitmap dib;
  std::uint64_t written = 0;
  const bool drawn = Render(Metafile, GetBackground(), w, h, dib, stopped, written);
  if (dib.GetWidth() != w || dib.GetHeight() != h) {
    AbortWith(TIEAbortKind::TooLarge);  // no room for the picture
    return;
  }
  if (!drawn) {
    if (overdrawn && !Aborting) AbortWith(TIEAbortKind::SizeBeyondData);
    Aborting = true;
    return;
  }
  FIOParams->FileName.clear();
  FIOParams->FileType = Metafile.Enhanced() ? ioEMF : ioWMF;
  FIOParams->BitsPerSample = 8;
  FIOParams->SamplesPerPixel = 3;
  FIOParams->Width = w;
  FIOParams->Height = h;
  FIOParams->SetDpiX(IEDefaultDpiX);
  FIOParams->SetDpiY(IEDefaultDpiY);
  FIOParams->FreeColorMap();
  if (FAttachedIEImage != nullptr) FAttachedIEImage->SetDpi(FIOParams->DpiX, FIOParams->DpiY);
  FTargetImage->CopyFromTIEDibbitmap(&dib);
  FTargetImage->RemoveAlphaChannel(false);

  if (WithAlpha && written == 0) {
    // Nothing drawn: the key pass would come out all key, every pixel the background's.
    FTargetImage->GetAlphaChannel()->Fill(0);
    FTargetImage->GetAlphaChannel()->SyncAlphaFull();
  } else if (WithAlpha) {
    if (!Render(Metafile, MetafileAlphaKey, w, h, dib, stopped, written)) {
      if (overdrawn && !Aborting) AbortWith(TIEAbortKind::SizeBeyondData);
      Aborting = true;
      return;
    }
    TIEBitmap* alpha = FTargetImage->GetAlphaChannel();
    for (Integer y = 0; y < h; ++y) {
      const Byte* px = dib.GetScanline(y);
      Byte* a = alpha->GetScanline(y);
      for (Integer x = 0; x < w; ++x, px += 3) a[x] = px[0] == 1 && px[1] == 2 && px[2] == 3 ? 0 : 255;
    }
    alpha->SyncAlphaFull();
  }
  AfterLoad();
}

void TIEImageIO::LoadFromFileMetafile(const AnsiString& FileName, Integer Width, Integer Height, bool WithAlpha) {
  if (HandsOver()) return TIEIOThread::Create8(this, WithAlpha, Height, Width, FileName, &TIEImageIO::LoadFromFileMetafile);
  const TLoadScope load(*this);
  try {
    TMetafile metafile;
    try {
      TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
      try {
        metafile.LoadFromStream(&file);
      } catch (const EInvalidGraphic&) {
        file.SetPosition(0);
        const TIEAbortReason why = MetafileRefusal(file);
        AbortWith(why.Kind, why.At);
        throw;
      }
    } catch (...) {
      Aborting = true;  // not a metafile, or no file
      throw;
    }
    IEGuardedRead(MakeProgressRec(), FTargetImage, [&] { ImportMetafile(metafile, Width, Height, WithAlpha); });
    FIOParams->FileName = FileName;
  } catch (...) {
    DoFinishWork();
    throw;
  }
  DoFinishWork();
}

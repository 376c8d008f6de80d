// GIF loads. Every frame up to the wanted one is drawn in order onto a canvas of the logical screen,
// so the image shows the animation as it stands once that frame has been drawn. Each frame's read
// starts at the header and goes on from where the frame before it ended, so a stream that is not in
// memory is read into memory once, and frame N costs what the file up to it holds.
#include <algorithm>
#include <memory>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/gif/GifCodec.h"
#include "image/io/IEGuardedRead.h"
#include "image/io/TIEImageIO.h"
#include "image/model/mask/IEMaskExchange.h"
#include "image/model/core/IEUtils.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/MemoryStream.h"

namespace {

struct TFrameRect {
  Integer X = 0, Y = 0, Width = 0, Height = 0;
};

// True when every pixel that shows (alpha above 0) is black or white.
bool ShowsOnlyBlackAndWhite(TIEBitmap& Canvas) {
  TIEBitmap* alpha = Canvas.HasAlphaChannel() ? Canvas.GetAlphaChannel() : nullptr;
  for (Integer y = 0; y < Canvas.GetHeight(); ++y) {
    const TIERGBTriple* px = reinterpret_cast<const TIERGBTriple*>(Canvas.GetScanline(y));
    const Byte* a = alpha ? alpha->GetScanline(y) : nullptr;
    for (Integer x = 0; x < Canvas.GetWidth(); ++x) {
      if (a && a[x] == 0) continue;
      const TIERGBTriple& c = px[x];
      const bool black = c.rgbtRed == 0 && c.rgbtGreen == 0 && c.rgbtBlue == 0;
      const bool white = c.rgbtRed == 255 && c.rgbtGreen == 255 && c.rgbtBlue == 255;
      if (!black && !white) return false;
    }
  }
  return true;
}

// The pixel format the composed canvas goes back to: the last frame's, except that colours drawn by
// earlier frames keep a canvas in colour when the last frame happens to be black and white.
TIEPixelFormat ResultFormat(TIEBitmap& Canvas, TIEPixelFormat FrameFormat) {
  if (FrameFormat == ie1g && !ShowsOnlyBlackAndWhite(Canvas)) return ie24RGB;
  return FrameFormat;
}

// The ie24RGB canvas in the pixel format the frames came in, alpha channel kept. Bilevel: black and
// white exactly, a hidden background of another colour split at mid-grey; palette: the colour
// quantizer's (the canvas's exact colours while they fit in 256).
void CanvasInFrameFormat(TIEBitmap& Canvas, TIEPixelFormat Format, TIEBitmap& Result) {
  const Integer w = Canvas.GetWidth(), h = Canvas.GetHeight();
  if (Format == ie1g) {
    Result.Allocate(w, h, Format);
    for (Integer y = 0; y < h; ++y) {
      const TIERGBTriple* src = reinterpret_cast<const TIERGBTriple*>(Canvas.GetScanline(y));
      Byte* dst = Result.GetScanline(y);
      std::fill(dst, dst + (w + 7) / 8, Byte(0));
      for (Integer x = 0; x < w; ++x)
        if (IERGBToGray(src[x]) >= 128) dst[x >> 3] |= static_cast<Byte>(0x80 >> (x & 7));
    }
    Result.UnmapAllRows();
    if (Canvas.HasAlphaChannel()) Result.GetAlphaChannel()->Assign(*Canvas.GetAlphaChannel());
  } else {
    // The quantizer's palette of at most 256 colours (the exact colours while they fit).
    Result.Assign(Canvas);
    Result.QuantizeColorCount = 256;
    Result.ConvertTo(ie8p);
  }
}

// Frames 0 .. GIF_ImageIndex of the stream into the component's image; the file's frame count.
Integer ComposeFrames(TIEImageIO& IO, TStream& Stream) {
  TIEBitmap& target = *IO.TargetImage();
  TIOParamsVals& params = IO.IOParams();
  params.ResetInfo();
  const Int64 start = Stream.Position();
  const Integer want = params.GIF_ImageIndex;
  TIEBitmap canvas;
  canvas.SetLocation(ieMemory);
  // Past the first frame the progress is reported per frame, not by the reader.
  TIEIOProgressRec progress = IO.MakeProgressRec();
  if (want >= 1) progress.ProgressMethod = nullptr;

  Integer count = 0;
  TIEReadOptions::TGifCursor cursor;
  TFrameRect previous;
  Byte previousAction = 0;
  // What the last frame drew over, for its disposal 3 ("restore to previous").
  TIEBitmap under, underAlpha;
  for (Integer i = 0;; ++i) {
    TIEBitmap frame;
    Stream.SetPosition(start);
    params.SetImageIndex(i);
    // The first pass reads the comments of the whole file.
    if (i == 0) params.GIF_Comments.Clear();
    std::unique_ptr<TIEMask> mask;
    ReadGifStream(Stream, frame, params, progress, {.AlphaMask = &mask, .ImageCount = &count, .GifCursor = &cursor});
    // A failed frame ends the load; the load guard empties an image already made of earlier frames.
    if (IO.Aborting) break;
    // A frame past the file's frames is no image, and nothing is drawn for it.
    if (want < 0 || want >= count) {
      IO.AbortWith(TIEAbortKind::NoImage);
      break;
    }
    const TIEPixelFormat format = frame.GetPixelFormat();
    IO.FixDefaultDpi();
    const Integer fw = frame.GetWidth(), fh = frame.GetHeight();
    const Integer w = std::max(params.GIF_WinWidth, fw), h = std::max(params.GIF_WinHeight, fh);
    if (mask) CopyFromTIEMask(*frame.GetAlphaChannel(), mask.get());

    TIEBitmap* shown = &frame;
    if (count >= 2) {
      const TColor background = IEColorSwapRB(params.GIF_Background);
      // The last frame's disposal: its rectangle cleared to the background, or given back what it
      // drew over; any other leaves it drawn.
      if (previousAction == 2 && !canvas.IsEmpty()) {
        const Integer x2 = previous.X + previous.Width - 1, y2 = previous.Y + previous.Height - 1;
        canvas.FillRect(previous.X, previous.Y, x2, y2, background);
        canvas.GetAlphaChannel()->FillRect(previous.X, previous.Y, x2, y2, 0);
      } else if (previousAction == 3 && !canvas.IsEmpty() && !under.IsEmpty()) {
        under.CopyRectTo(canvas, 0, 0, previous.X, previous.Y, under.GetWidth(), under.GetHeight());
        underAlpha.CopyRectTo(*canvas.GetAlphaChannel(), 0, 0, previous.X, previous.Y, under.GetWidth(), under.GetHeight());
      }
      if (canvas.IsEmpty()) {
        canvas.Allocate(w, h, ie24RGB);
        canvas.Fill(background);
        canvas.GetAlphaChannel()->Fill(0);
      } else {
        canvas.SetPixelFormat(ie24RGB);
        if (canvas.GetWidth() < w || canvas.GetHeight() < h)
          canvas.Resize(std::max(canvas.GetWidth(), w), std::max(canvas.GetHeight(), h), background, 255, 0, 0);
      }
      under.FreeImage(true);
      if (params.GIF_Action == 3) {
        // Only the frame's rectangle, as far as it lies on the canvas: what the frame costs to draw.
        const Integer x = std::clamp(params.GIF_XPos, 0, canvas.GetWidth()), y = std::clamp(params.GIF_YPos, 0, canvas.GetHeight());
        const Integer uw = std::min(fw, canvas.GetWidth() - x), uh = std::min(fh, canvas.GetHeight() - y);
        if (uw > 0 && uh > 0) {
          under.Allocate(uw, uh, ie24RGB);
          underAlpha.Allocate(uw, uh, ie8g);
          canvas.CopyRectTo(under, x, y, 0, 0, uw, uh);
          canvas.GetAlphaChannel()->CopyRectTo(underAlpha, x, y, 0, 0, uw, uh);
        }
      }
      // Both calls keep to the canvas: a frame reaching past the logical screen is cut there.
      frame.RenderToTIEBitmap(canvas, params.GIF_XPos, params.GIF_YPos, fw, fh, 0, 0, fw, fh, true, 255);
      frame.MergeAlphaRectTo(canvas, 0, 0, params.GIF_XPos, params.GIF_YPos, fw, fh);
      canvas.GetAlphaChannel()->Full = false;
      previous = TFrameRect{params.GIF_XPos, params.GIF_YPos, fw, fh};
      previousAction = params.GIF_Action;
      params.GIF_Action = 2;
      params.GIF_XPos = 0;
      params.GIF_YPos = 0;
      shown = &canvas;
    }
    // The image is made from the last frame drawn; one failing after an earlier frame leaves it
    // empty, even at its old size.
    const bool last = i + 1 >= count || i == want;
    if (count >= 1 && !last) target.SetNeedsAllocation(false);
    if (count >= 1 && last) {
      const TIEPixelFormat resultFormat = shown == &canvas ? ResultFormat(canvas, format) : format;
      if (shown->GetPixelFormat() == resultFormat) {
        target.Assign(*shown);
      } else {
        TIEBitmap converted;
        CanvasInFrameFormat(*shown, resultFormat, converted);
        target.Assign(converted);
      }
      // The image is made: a frame failing after it leaves it empty, even at its old size.
      target.SetNeedsAllocation(false);
    }
    if (count > 0 && IO.ProgressMethod) IO.ProgressMethod(&IO, static_cast<Integer>(i * (100.0 / count)));
    if (IO.Aborting || i + 1 >= count || i + 1 == want + 1) break;
  }
  params.SetImageIndex(want);
  return count;
}
}  // namespace

Integer TIEImageIO::LoadFromStreamGIF(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamGIF)) return -1;
  const TLoadScope load(*this);
  Integer count = 0;
  try {
    if (!MakeConsistentBitmap({})) {
      DoFinishWork();
      return 0;
    }
    IEGuardedRead(MakeProgressRec(), FTargetImage, [&] {
      if (dynamic_cast<TCustomMemoryStream*>(&Stream)) {
        count = ComposeFrames(*this, Stream);
        return;
      }
      const Int64 start = Stream.Position(), length = IEStreamRemaining(Stream);
      TMemoryStream copy;
      if (length > 0) copy.CopyFrom(&Stream, length);
      copy.SetPosition(0);
      count = ComposeFrames(*this, copy);
      Stream.SetPosition(start + copy.Position());
    });
    if (AutoAdjustDPI) AdjustDpiBySize();
    SetBackground(IEColorSwapRB(FIOParams->GIF_FlagTranspColor ? FIOParams->GIF_TranspColor : FIOParams->GIF_Background));
    FIOParams->FileType = ioGIF;
    FIOParams->FileName.clear();
    AfterLoad();
  } catch (...) {
    DoFinishWork();
    throw;
  }
  DoFinishWork();
  return count;
}

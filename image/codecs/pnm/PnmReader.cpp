// Reading PNM files and the PNM probe.
#include <cctype>
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/pnm/PnmCodec.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/pixels/IEBitCopy.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Digits only; -1 for anything else or a value beyond 32 bits.
Int64 TokenNumber(const AnsiString& T) {
  if (T.empty() || T.size() > 10) return -1;
  Int64 v = 0;
  for (char c : T) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v > 0x7FFFFFFF ? -1 : v;
}

// The separators of a header: netpbm's white space.
bool IsPnmSpace(Integer C) { return C == ' ' || C == '\t' || C == '\n' || C == '\v' || C == '\f' || C == '\r'; }

// A sample scaled from 0..Max to 0..255; values above Max count as Max.
inline Byte Scale(Int64 V, Int64 Max) {
  if (V >= Max) return 255;
  return static_cast<Byte>(V * 255 / Max);
}

// A sample scaled from 0..Max to 0..65535, rounded; values above Max count as Max.
inline Word Scale16To16(Cardinal V, Int64 Max) {
  if (V >= Max) return 65535;
  return static_cast<Word>((V * Int64(65535) + Max / 2) / Max);
}

// A 16-bit sample: the high byte for the full range, else scaled.
inline Byte Scale16(Cardinal V, Int64 Max) { return Max == 65535 ? static_cast<Byte>(V >> 8) : Scale(V, Max); }

}  // namespace

bool ReadPnmToken(TIEByteReader& R, AnsiString& Token) {
  Token.clear();
  bool clean = true;
  Integer c;
  for (;;) {
    c = R.Get();
    if (c < 0) return clean;
    if (IsPnmSpace(c)) continue;
    if (c == '#' || std::isalnum(c)) break;
    clean = false;
  }
  if (c == '#') {
    // The comment runs to the end of its line; that line end is taken with it.
    AnsiString text;
    while ((c = R.Get()) >= 0 && c != '\n' && c != '\r') text += static_cast<char>(c);
    Token = "#" + Trim(text);
    return clean;
  }
  Token += static_cast<char>(c);
  while ((c = R.Peek()) >= 0 && std::isalnum(c)) Token += static_cast<char>(R.Get());
  // A comment right after the token ends it and is left for the next call.
  if (c < 0 || c == '#') return clean;
  R.Get();
  return clean && IsPnmSpace(c);
}

bool IsPnmStream(TStream& Stream) {
  const Int64 pos = Stream.Position();
  TIEByteReader r(Stream, 4096);
  AnsiString t;
  Integer stage = 0;
  Int64 w = -1, h = -1;
  for (Integer i = 0; i < 501 && stage < 3; ++i) {
    if (!ReadPnmToken(r, t) || t.empty()) break;
    if (t[0] == '#') continue;
    if (stage == 0) {
      if (t.size() != 2 || t[0] != 'P' || t[1] < '1' || t[1] > '6') break;
    } else if (stage == 1) {
      w = TokenNumber(t);
    } else {
      h = TokenNumber(t);
    }
    ++stage;
  }
  Stream.Seek(pos, soBeginning);
  return stage == 3 && w > 0 && h > 0;
}

void ReadPnmStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options) {
  const bool ParamsOnly = Options.ParamsOnly;
  IOParams.PNM_Comments.Clear();
  TIEByteReader r(Stream);
  AnsiString t, magic;
  Int64 w = -1, h = -1, maxv = -1;
  Integer stage = 0;
  while (r.Remaining() > 0 && stage < 4) {
    // Signs, points or other characters in a header make it no PNM header.
    if (!ReadPnmToken(r, t)) return Progress.Abort(TIEAbortKind::BadHeader);
    if (t.empty()) break;
    if (t[0] == '#') {
      IOParams.PNM_Comments.Add(t.substr(1));
      continue;
    }
    switch (stage++) {
      case 0:
        magic = t;
        if (magic == "P1" || magic == "P4") maxv = 1;
        break;
      case 1: w = TokenNumber(t); break;
      case 2:
        h = TokenNumber(t);
        if (maxv >= 0) stage = 4;
        break;
      default: maxv = TokenNumber(t);
    }
  }
  if (magic.size() != 2 || magic[0] != 'P' || magic[1] < '1' || magic[1] > '6')
    return magic.empty() && r.Remaining() == 0 ? Progress.Abort(TIEAbortKind::CutShort, Stream.Size())
                                                : Progress.Abort(TIEAbortKind::BadHeader);
  // A number missing at the end of the data: the header is cut.
  if (w < 0 || h < 0 || maxv < 0) {
    if (r.Remaining() == 0) return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
    if (w < 0 || h < 0) return Progress.Abort(TIEAbortKind::BadHeader);
  }
  if (w == 0 || h == 0) return Progress.Abort(TIEAbortKind::BadHeader);
  // A comment right after the last number stands for the one separator before the raster.
  if (r.Peek() == '#') {
    ReadPnmToken(r, t);
    IOParams.PNM_Comments.Add(t.substr(1));
  }
  // A maximum of 0 would divide by zero; above 65535 no form exists.
  if (maxv < 1 || maxv > 65535) return Progress.Abort(TIEAbortKind::BadHeader);
  const Integer W = static_cast<Integer>(w), H = static_cast<Integer>(h);
  const char kind = magic[1];
  const bool wide = maxv > 255;
  IOParams.FreeColorMap();
  IOParams.Width = W;
  IOParams.Height = H;
  IOParams.SetDpiX(IEDefaultDpiX);
  IOParams.SetDpiY(IEDefaultDpiY);
  switch (kind) {
    case '1': case '4': IOParams.BitsPerSample = 1, IOParams.SamplesPerPixel = 1; break;
    case '2': case '5': IOParams.BitsPerSample = wide ? 16 : 8, IOParams.SamplesPerPixel = 1; break;
    default: IOParams.BitsPerSample = wide ? 16 : 8, IOParams.SamplesPerPixel = 3;
  }
  if (ParamsOnly) return;

  // Sides no image may have first: the header's numbers go up to 2^31 - 1, whose products below
  // overflow.
  if (w > IEMaxImageSide || h > IEMaxImageSide) return Progress.Abort(TIEAbortKind::TooLarge);
  // The raster must fit in what remains (a PNM gives no account of its length): raw forms exactly,
  // text forms at one byte per sample at least. It runs to the end of the file, so one that does not
  // fit was cut there.
  const Int64 pixels = w * h;
  Int64 need;
  switch (kind) {
    case '1': case '2': need = pixels; break;
    case '3': need = pixels * 3; break;
    case '4': need = (w + 7) / 8 * h; break;
    case '5': need = pixels * (wide ? 2 : 1); break;
    default: need = pixels * 3 * (wide ? 2 : 1);
  }
  if (!IEDeclaredSizeFits(Progress, need, IELargestDecoded(TIECoding::Plain, r.Remaining()), Stream.Size(), w, h, 24))
    return;
  const bool oneBit = kind == '1' || kind == '4';
  const TIEPixelFormat pf = oneBit ? ie1g : (kind == '6' && wide && IOParams.NativePixelFormat ? ieRGB48 : ie24RGB);
  if (!IEAllocateChecked(Bitmap, W, H, pf, Progress)) return;
  IEProgressStart(Progress, H);

  // A text raster holds numbers between white space and nothing else: a sample that is no number
  // (a byte put over it or into it) is damage, not a 0.
  bool junk = false;
  auto nextNumber = [&](bool& Missing) -> Int64 {
    const bool clean = ReadPnmToken(r, t);
    if (t.empty()) {
      Missing = true;
      return 0;
    }
    const Int64 v = TokenNumber(t);
    if (!clean || v < 0) junk = true;
    return v < 0 ? 0 : v;
  };
  bool missing = false;
  std::vector<Byte> buf;
  for (Integer y = 0; y < H && !missing; ++y) {
    Byte* d = Bitmap.GetScanline(y);
    switch (kind) {
      case '1':
        for (Integer x = 0; x < W;) {
          const Integer c = r.Get();
          if (c < 0) {
            missing = true;
            break;
          }
          if (c != '0' && c != '1') continue;
          const Byte bit = static_cast<Byte>(0x80 >> (x & 7));
          d[x >> 3] = c == '0' ? static_cast<Byte>(d[x >> 3] | bit) : static_cast<Byte>(d[x >> 3] & ~bit);
          ++x;
        }
        break;
      case '2':
        for (Integer x = 0; x < W; ++x) {
          const Byte v = Scale(nextNumber(missing), maxv);
          d[x * 3] = d[x * 3 + 1] = d[x * 3 + 2] = v;
        }
        break;
      case '3':
        for (Integer x = 0; x < W; ++x) {
          d[x * 3 + 2] = Scale(nextNumber(missing), maxv);
          d[x * 3 + 1] = Scale(nextNumber(missing), maxv);
          d[x * 3] = Scale(nextNumber(missing), maxv);
        }
        break;
      case '4': {
        const Int64 n = (W + 7) / 8;
        if (r.Read(d, n) != n) missing = true;
        for (Int64 i = 0; i < n; ++i) d[i] = static_cast<Byte>(~d[i]);
        break;
      }
      case '5': {
        const Int64 n = Int64(W) * (wide ? 2 : 1);
        buf.resize(static_cast<size_t>(n));
        if (r.Read(buf.data(), n) != n) missing = true;
        for (Integer x = 0; x < W; ++x) {
          const Byte v = wide ? Scale16(IEGetBE16(&buf[x * 2]), maxv) : (maxv < 255 ? Scale(buf[x], maxv) : buf[x]);
          d[x * 3] = d[x * 3 + 1] = d[x * 3 + 2] = v;
        }
        break;
      }
      default: {
        if (pf == ieRGB48) {
          // Samples of any maximum fill the whole 16-bit range (a 10-bit file's 1023 is white).
          const Int64 n = Int64(W) * 6;
          if (r.Read(d, n) != n) missing = true;
          for (Int64 i = 0; i < n; i += 2) {
            const Word v = Scale16To16(IEGetBE16(d + i), maxv);
            std::memcpy(d + i, &v, 2);
          }
        } else if (wide) {
          const Int64 n = Int64(W) * 6;
          buf.resize(static_cast<size_t>(n));
          if (r.Read(buf.data(), n) != n) missing = true;
          for (Integer x = 0; x < W; ++x) {
            const Byte* s = &buf[x * 6];
            d[x * 3 + 2] = Scale16(IEGetBE16(s), maxv);
            d[x * 3 + 1] = Scale16(IEGetBE16(s + 2), maxv);
            d[x * 3] = Scale16(IEGetBE16(s + 4), maxv);
          }
        } else {
          const Int64 n = Int64(W) * 3;
          if (r.Read(d, n) != n) missing = true;
          if (maxv < 255)
            for (Int64 i = 0; i < n; ++i) d[i] = Scale(d[i], maxv);
          IESwapRBBuffer(d, W);
        }
      }
    }
    if (!IEProgressRowDone(Progress)) break;
  }
  // After the raster of a whole file comes white space, or another image: other bytes were put
  // into the raster, which moved its end.
  if (!missing && !junk && Options.WholeFile && !Progress.IsAborting()) {
    while (r.Peek() >= 0 && IsPnmSpace(r.Peek())) r.Get();
    const Integer first = r.Get(), second = r.Peek();
    junk = first >= 0 && !(first == 'P' && second >= '1' && second <= '7');
  }
  r.Sync();
  if (missing) IEAbortCutShort(Progress, Stream);
  else if (junk) Progress.Abort(TIEAbortKind::BadData);
}

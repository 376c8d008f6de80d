// The AVI reader: the RIFF tree is walked with every size checked against its parent and the
// file, the first video stream's frames are found through the index (or, without one, by walking
// the movie list), and frames are read from the file when asked for.
#include "platform/gdi/AviFile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/rtl/FileStream.h"

namespace {

constexpr DWORD Fcc(const char (&s)[5]) {
  return DWORD(Byte(s[0])) | DWORD(Byte(s[1])) << 8 | DWORD(Byte(s[2])) << 16 | DWORD(Byte(s[3])) << 24;
}
DWORD Le32(const Byte* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD Le16(const Byte* p) { return WORD(p[0] | p[1] << 8); }

struct Frame {
  Int64 Offset = 0;  // of the data
  DWORD Size = 0;
  bool Key = true;
};

struct Stream {
  AVISTREAMINFOA Info;
  std::vector<Byte> Format;  // the "strf" chunk
};

// What the reader keeps of a file: its streams and the frames of the first video stream.
struct Parsed {
  std::unique_ptr<TFileStream> File;
  Int64 FileSize = 0;
  std::vector<Stream> Streams;
  int Video = -1;
  std::vector<Frame> Frames;

  // Count bytes at Offset, false when they are not all there.
  bool ReadAt(Int64 Offset, void* Buffer, std::size_t Count) {
    if (Offset < 0 || Offset > FileSize || Int64(Count) > FileSize - Offset) return false;
    if (Count == 0) return true;
    File->SetPosition(Offset);
    return File->Read(Buffer, Integer(Count)) == Integer(Count);
  }
};

struct ChunkHead {
  DWORD Id = 0, Size = 0, Type = 0;  // Type: a list's type
  Int64 Data = 0, End = 0;           // End: past the padded data, within the parent
};

// The chunks between Begin and End, each wholly inside; false at the first that is not.
template <class Visit>
bool Walk(Parsed& P, Int64 Begin, Int64 End, Visit&& V) {
  for (Int64 at = Begin; End - at >= 8;) {
    Byte h[12];
    if (!P.ReadAt(at, h, 8)) return false;
    ChunkHead c;
    c.Id = Le32(h), c.Size = Le32(h + 4), c.Data = at + 8;
    if (Int64(c.Size) > End - c.Data) return false;
    c.End = std::min<Int64>(End, c.Data + c.Size + (c.Size & 1));
    if (c.Id == Fcc("LIST") || c.Id == Fcc("RIFF")) {
      if (c.Size < 4 || !P.ReadAt(c.Data, h + 8, 4)) return false;
      c.Type = Le32(h + 8);
    }
    if (!V(c)) return false;
    at = c.End;
  }
  return true;
}

bool ReadStreamList(Parsed& P, const ChunkHead& List) {
  Stream s;
  bool header = false;
  const bool ok = Walk(P, List.Data + 4, List.Data + List.Size, [&](const ChunkHead& c) {
    if (c.Id == Fcc("strh")) {
      Byte h[56] = {};
      if (c.Size < 48 || !P.ReadAt(c.Data, h, std::min<std::size_t>(c.Size, 56))) return false;
      AVISTREAMINFOA& i = s.Info;
      i.fccType = Le32(h), i.fccHandler = Le32(h + 4), i.dwFlags = Le32(h + 8);
      i.wPriority = Le16(h + 12), i.wLanguage = Le16(h + 14), i.dwInitialFrames = Le32(h + 16);
      i.dwScale = Le32(h + 20), i.dwRate = Le32(h + 24), i.dwStart = Le32(h + 28), i.dwLength = Le32(h + 32);
      i.dwSuggestedBufferSize = Le32(h + 36), i.dwQuality = Le32(h + 40), i.dwSampleSize = Le32(h + 44);
      i.rcFrame = RECT{std::int16_t(Le16(h + 48)), std::int16_t(Le16(h + 50)), std::int16_t(Le16(h + 52)),
                       std::int16_t(Le16(h + 54))};
      header = true;
    } else if (c.Id == Fcc("strf")) {
      // A format is a header and a colour table: a few kilobytes at most.
      if (c.Size > 65536) return false;
      s.Format.resize(c.Size);
      if (!P.ReadAt(c.Data, s.Format.data(), c.Size)) return false;
    }
    return true;
  });
  if (!ok || !header) return false;
  if (P.Streams.size() < 100) P.Streams.push_back(std::move(s));
  return true;
}

// Two digits of the stream number, then "db" or "dc": the video stream's frame chunks.
bool IsFrameChunk(DWORD Id, int Stream) {
  const char d0 = char('0' + Stream / 10), d1 = char('0' + Stream % 10);
  const char* c = reinterpret_cast<const char*>(&Id);
  return c[0] == d0 && c[1] == d1 && c[2] == 'd' && (c[3] == 'b' || c[3] == 'c');
}

bool Parse(Parsed& P) {
  Byte h[12];
  if (!P.ReadAt(0, h, 12) || Le32(h) != Fcc("RIFF") || Le32(h + 8) != Fcc("AVI ")) return false;
  const Int64 end = std::min<Int64>(P.FileSize, 8 + Int64(Le32(h + 4)));
  Int64 movi = -1, moviEnd = -1, idx1 = -1;
  DWORD idx1Size = 0;
  const bool ok = Walk(P, 12, end, [&](const ChunkHead& c) {
    if (c.Id == Fcc("LIST") && c.Type == Fcc("hdrl")) {
      return Walk(P, c.Data + 4, c.Data + c.Size, [&](const ChunkHead& s) {
        return s.Id != Fcc("LIST") || s.Type != Fcc("strl") || ReadStreamList(P, s);
      });
    }
    if (c.Id == Fcc("LIST") && c.Type == Fcc("movi")) movi = c.Data, moviEnd = c.Data + c.Size;
    if (c.Id == Fcc("idx1")) idx1 = c.Data, idx1Size = c.Size;
    return true;
  });
  if (!ok || movi < 0) return false;
  for (std::size_t i = 0; i < P.Streams.size() && P.Video < 0; ++i)
    if (P.Streams[i].Info.fccType == streamtypeVIDEO) P.Video = int(i);
  if (P.Video < 0) return true;  // no video: nothing to index

  // The index: offsets count from the movie list's type, or (in some writers) from the file's start.
  if (idx1 >= 0 && idx1Size >= 16) {
    std::vector<Byte> index(idx1Size / 16 * 16);
    if (!P.ReadAt(idx1, index.data(), index.size())) return false;
    Int64 base = -1;
    for (std::size_t at = 0; at < index.size(); at += 16) {
      const DWORD id = Le32(&index[at]), flags = Le32(&index[at + 4]), offset = Le32(&index[at + 8]);
      const DWORD size = Le32(&index[at + 12]);
      if (!IsFrameChunk(id, P.Video)) continue;
      if (base < 0) {
        Byte got[4];
        base = P.ReadAt(movi + offset, got, 4) && Le32(got) == id ? movi : 0;
      }
      const Int64 data = base + offset + 8;
      // A frame whose data is not inside the movie list is damaged.
      if (data > moviEnd || Int64(size) > moviEnd - data) return false;
      P.Frames.push_back(Frame{data, size, (flags & AVIIF_KEYFRAME) != 0});
    }
    if (!P.Frames.empty()) return true;
  }
  // No index: the frames in the order the movie list holds them (records included).
  std::function<bool(Int64, Int64)> scan = [&](Int64 b, Int64 e) {
    return Walk(P, b, e, [&](const ChunkHead& c) {
      if (c.Id == Fcc("LIST") && c.Type == Fcc("rec ")) return scan(c.Data + 4, c.Data + c.Size);
      if (IsFrameChunk(c.Id, P.Video)) P.Frames.push_back(Frame{c.Data, c.Size, true});
      return true;
    });
  };
  return scan(movi + 4, moviEnd);
}

std::mutex FactoriesLock;
std::map<DWORD, AviDecompressorFactory>& Factories() {
  static std::map<DWORD, AviDecompressorFactory> f;
  return f;
}
std::atomic<int> InitCount{0};

}  // namespace

struct AviFile {
  std::shared_ptr<Parsed> P;
};
struct AviStream {
  std::shared_ptr<Parsed> P;
  int Index = 0;
};
struct AviGetFrame {
  std::shared_ptr<Parsed> P;
  BITMAPINFOHEADER Format{};
  std::vector<Byte> Colors;  // the colour table the format holds, whole entries
  std::unique_ptr<AviDecompressor> Decoder;
  LONG Decoded = -1;  // the last frame the decoder drew
  LONG Shown = -1;    // the frame Dib holds
  std::vector<Byte> Data, Dib;
};

void AVIFileInit() { ++InitCount; }
void AVIFileExit() { --InitCount; }

HRESULT AVIFileOpenA(PAVIFILE* File, const char* FileName, UINT Mode, void*) {
  if (File == nullptr) return AVIERR_BADFORMAT;
  *File = nullptr;
  if (Mode != OF_READ || FileName == nullptr) return AVIERR_FILEOPEN;
  auto p = std::make_shared<Parsed>();
  try {
    p->File = std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
  } catch (const Exception&) {
    return AVIERR_FILEOPEN;
  }
  p->FileSize = p->File->Size();
  if (!Parse(*p)) return AVIERR_BADFORMAT;
  *File = new AviFile{std::move(p)};
  return AVIERR_OK;
}

ULONG AVIFileRelease(PAVIFILE File) {
  delete File;
  return 0;
}

HRESULT AVIFileGetStream(PAVIFILE File, PAVISTREAM* Out, DWORD Type, LONG Param) {
  if (Out == nullptr) return AVIERR_NODATA;
  *Out = nullptr;
  if (File == nullptr) return AVIERR_NODATA;
  LONG seen = 0;
  for (std::size_t i = 0; i < File->P->Streams.size(); ++i) {
    if (Type != 0 && File->P->Streams[i].Info.fccType != Type) continue;
    if (seen++ == Param) {
      *Out = new AviStream{File->P, int(i)};
      return AVIERR_OK;
    }
  }
  return AVIERR_NODATA;
}

ULONG AVIStreamRelease(PAVISTREAM Stream) {
  delete Stream;
  return 0;
}

HRESULT AVIStreamInfoA(PAVISTREAM Stream, AVISTREAMINFOA* Info, LONG Size) {
  if (Stream == nullptr || Info == nullptr || Size < LONG(sizeof *Info)) return AVIERR_NODATA;
  *Info = Stream->P->Streams[std::size_t(Stream->Index)].Info;
  return AVIERR_OK;
}

LONG AVIStreamLength(PAVISTREAM Stream) {
  return Stream ? LONG(Stream->P->Streams[std::size_t(Stream->Index)].Info.dwLength) : -1;
}

PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM Stream, const BITMAPINFOHEADER* Wanted) {
  if (Stream == nullptr || Wanted != nullptr || Stream->Index != Stream->P->Video) return nullptr;
  const std::vector<Byte>& f = Stream->P->Streams[std::size_t(Stream->Index)].Format;
  BITMAPINFOHEADER h;
  if (f.size() < sizeof h) return nullptr;
  std::memcpy(&h, f.data(), sizeof h);
  if (h.biSize < sizeof h || h.biSize > f.size() || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 65535 ||
      std::abs(Int64(h.biHeight)) > 65535)
    return nullptr;
  auto g = std::make_unique<AviGetFrame>();
  g->P = Stream->P;
  const std::size_t tableBytes = (f.size() - h.biSize) / 4 * 4;
  g->Colors.assign(f.begin() + h.biSize, f.begin() + std::ptrdiff_t(h.biSize + std::min<std::size_t>(tableBytes, 1024)));
  const bool plain = (h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS) &&
                     (h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 16 ||
                      h.biBitCount == 24 || h.biBitCount == 32);
  if (h.biCompression == BI_BITFIELDS && h.biBitCount != 16 && h.biBitCount != 32) return nullptr;
  if (!plain) {
    AviDecompressorFactory factory;
    {
      std::lock_guard<std::mutex> lock(FactoriesLock);
      auto it = Factories().find(h.biCompression);
      if (it != Factories().end()) factory = it->second;
    }
    if (!factory) return nullptr;  // frames this reader cannot decode
    g->Decoder = factory(h, reinterpret_cast<const RGBQUAD*>(g->Colors.data()), int(g->Colors.size() / 4));
    if (!g->Decoder) return nullptr;
  }
  h.biSize = sizeof h;
  g->Format = h;
  return g.release();
}

void* AVIStreamGetFrame(PGETFRAME G, LONG Pos, const std::function<bool()>& Stopped) {
  if (G == nullptr || Pos < 0) return nullptr;
  Parsed& p = *G->P;
  if (std::size_t(Pos) >= p.Frames.size()) return nullptr;
  // An empty frame repeats the one before it.
  LONG at = Pos;
  while (at > 0 && p.Frames[std::size_t(at)].Size == 0) --at;
  auto read = [&](LONG i) {
    const Frame& f = p.Frames[std::size_t(i)];
    G->Data.resize(f.Size);
    return p.ReadAt(f.Offset, G->Data.data(), f.Size);
  };
  if (!G->Decoder) {
    const BITMAPINFOHEADER& h = G->Format;
    const unsigned long long stride = ((unsigned long long)h.biWidth * h.biBitCount + 31) / 32 * 4;
    const unsigned long long bytes = stride * (unsigned long long)std::abs(Int64(h.biHeight));
    if (!read(at) || G->Data.size() < bytes) return nullptr;
    const std::size_t colours = h.biBitCount <= 8 ? std::size_t(1) << h.biBitCount : h.biCompression == BI_BITFIELDS ? 3 : 0;
    std::vector<Byte> table(colours * 4, 0);
    std::copy_n(G->Colors.begin(), std::min(table.size(), G->Colors.size()), table.begin());
    BITMAPINFOHEADER out = h;
    out.biClrUsed = h.biBitCount <= 8 ? DWORD(colours) : 0;
    out.biSizeImage = DWORD(bytes);
    G->Dib.resize(sizeof out + table.size() + bytes);
    std::memcpy(G->Dib.data(), &out, sizeof out);
    std::copy(table.begin(), table.end(), G->Dib.begin() + sizeof out);
    std::memcpy(G->Dib.data() + sizeof out + table.size(), G->Data.data(), std::size_t(bytes));
    return G->Dib.data();
  }
  // Compressed frames draw on the ones before them: from the nearest key frame, or on from the
  // last one decoded when that lies between.
  LONG key = at;
  while (key > 0 && !p.Frames[std::size_t(key)].Key) --key;
  LONG from = G->Decoded >= key && G->Decoded <= at ? G->Decoded + 1 : key;
  if (from == key) {
    G->Decoder->Reset();
    G->Shown = -1;
  }
  for (LONG i = from; i <= at; ++i) {
    if (Stopped && Stopped()) return nullptr;
    G->Decoded = -1;
    if (p.Frames[std::size_t(i)].Size == 0) {
      G->Decoded = i;
      continue;
    }
    G->Shown = -1;
    if (!read(i) || !G->Decoder->Draw(G->Data.data(), G->Data.size(), Stopped)) return nullptr;
    G->Decoded = i;
  }
  if (G->Shown != at) {
    if (!G->Decoder->Picture(G->Dib)) return nullptr;
    G->Shown = at;
  }
  return G->Dib.empty() ? nullptr : G->Dib.data();
}

std::size_t AVIStreamFrameSize(PGETFRAME Frames) { return Frames ? Frames->Dib.size() : 0; }

HRESULT AVIStreamGetFrameClose(PGETFRAME Frames) {
  delete Frames;
  return AVIERR_OK;
}

void AVIInstallDecompressor(DWORD Compression, AviDecompressorFactory Factory) {
  std::lock_guard<std::mutex> lock(FactoriesLock);
  if (Factory)
    Factories()[Compression] = std::move(Factory);
  else
    Factories().erase(Compression);
}

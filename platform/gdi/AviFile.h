#pragma once
// Video files (AVI) read frame by frame: the RIFF lists, the first video stream's header and
// format, the index, and each frame handed out as a packed DIB. Uncompressed frames come as they
// are stored; compressed ones go through a decompressor installed for their compression (none is
// built in), and a stream without one cannot open its frames.
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/rtl/Ole.h"

constexpr HRESULT AVIERR_OK = 0;
constexpr HRESULT AVIERR_BADFORMAT = 0x80044066L;
constexpr HRESULT AVIERR_FILEOPEN = 0x80044070L;
constexpr HRESULT AVIERR_NODATA = 0x80044067L;
constexpr UINT OF_READ = 0;
constexpr DWORD streamtypeVIDEO = 0x73646976;  // "vids"
constexpr DWORD AVIIF_KEYFRAME = 0x10;

struct AVISTREAMINFOA {
  DWORD fccType = 0, fccHandler = 0, dwFlags = 0, dwCaps = 0;
  WORD wPriority = 0, wLanguage = 0;
  DWORD dwScale = 0, dwRate = 0, dwStart = 0, dwLength = 0, dwInitialFrames = 0, dwSuggestedBufferSize = 0;
  DWORD dwQuality = 0, dwSampleSize = 0;
  RECT rcFrame{};
  DWORD dwEditCount = 0, dwFormatChangeCount = 0;
  char szName[64] = {};
};

struct AviFile;
struct AviStream;
struct AviGetFrame;
using PAVIFILE = AviFile*;
using PAVISTREAM = AviStream*;
using PGETFRAME = AviGetFrame*;

// The library's reference count: each Init is matched by an Exit.
void AVIFileInit();
void AVIFileExit();
// Reads the file's lists and index; a file that is not a whole AVI list structure is refused.
HRESULT AVIFileOpenA(PAVIFILE* File, const char* FileName, UINT Mode, void* Handler);
ULONG AVIFileRelease(PAVIFILE File);
// The Param-th stream of Type (0: any type).
HRESULT AVIFileGetStream(PAVIFILE File, PAVISTREAM* Stream, DWORD Type, LONG Param);
ULONG AVIStreamRelease(PAVISTREAM Stream);
HRESULT AVIStreamInfoA(PAVISTREAM Stream, AVISTREAMINFOA* Info, LONG Size);
LONG AVIStreamLength(PAVISTREAM Stream);
// Wanted must be null (the stream's own depth); nullptr when the frames cannot be decoded.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM Stream, const BITMAPINFOHEADER* Wanted);
// Frame Pos as a packed DIB (header, colour table, rows), valid until the next call on the same
// reader; nullptr when the frame is missing or damaged, or Stopped answered true (it is asked
// between frames and by the decompressor as it goes). An empty frame repeats the one before.
void* AVIStreamGetFrame(PGETFRAME Frames, LONG Pos, const std::function<bool()>& Stopped = {});
// The length of the DIB the last call answered.
std::size_t AVIStreamFrameSize(PGETFRAME Frames);
HRESULT AVIStreamGetFrameClose(PGETFRAME Frames);

// Decodes the frames of one stream in order, each drawn on the picture of the ones before it since
// the last key frame; the packed DIB is made only of the frame asked for, so a frame far from its
// key frame costs the deltas drawn, not a whole picture for each.
class AviDecompressor {
 public:
  virtual ~AviDecompressor() = default;
  // Starts again from an empty picture, before a key frame.
  virtual void Reset() = 0;
  // Draws one frame's data on the picture; false when they are damaged or Stopped answered true.
  virtual bool Draw(const BYTE* Data, std::size_t Size, const std::function<bool()>& Stopped) = 0;
  // The picture as it stands as a packed DIB.
  virtual bool Picture(std::vector<BYTE>& PackedDib) = 0;
};
// Format is the stream's format: its header and colour table (Colors entries).
using AviDecompressorFactory =
    std::function<std::unique_ptr<AviDecompressor>(const BITMAPINFOHEADER& Format, const RGBQUAD* Colors, int Count)>;
// Replaces the decompressor of a compression (biCompression); an empty factory removes it.
void AVIInstallDecompressor(DWORD Compression, AviDecompressorFactory Factory);

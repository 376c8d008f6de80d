// AVI files opened and read frame by frame (the RLE decompressors installed): the input is the
// whole file, written to a scratch file in a private folder since the reader opens files by name;
// the folder goes when the run ends.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "image/io/IEAviRle.h"
#include "platform/gdi/AviFile.h"

namespace {
class TScratchFile {
 public:
  TScratchFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/avi-fuzz-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    FDir = dir;
    FPath = dir + "/input.avi";
  }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;
  ~TScratchFile() {
    unlink(FPath.c_str());
    rmdir(FDir.c_str());
  }
  const std::string& Path() const { return FPath; }

 private:
  std::string FDir, FPath;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool decompressors = (IEInstallAviRleDecompressors(), true);
  (void)decompressors;
  static const TScratchFile scratch;
  const std::string& path = scratch.Path();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(Data, 1, Size, f);
  std::fclose(f);
  PAVIFILE file = nullptr;
  if (AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr) != AVIERR_OK) return 0;
  PAVISTREAM stream = nullptr;
  if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == AVIERR_OK) {
    AVISTREAMINFOA info;
    AVIStreamInfoA(stream, &info, sizeof info);
    if (PGETFRAME frames = AVIStreamGetFrameOpen(stream, nullptr)) {
      // Backwards too: compressed frames are then decoded again from their key frame.
      for (LONG i : {0, 1, 2, 1, 5, 0, 3})
        if (const void* dib = AVIStreamGetFrame(frames, i)) {
          volatile std::uint8_t sink = static_cast<const std::uint8_t*>(dib)[AVIStreamFrameSize(frames) - 1];
          (void)sink;
        }
      AVIStreamGetFrameClose(frames);
    }
    AVIStreamRelease(stream);
  }
  AVIFileRelease(file);
  return 0;
}

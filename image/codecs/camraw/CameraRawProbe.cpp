/*
 * Tells whether LibRaw recognises the rest of a stream by copying it into memory and opening that
 * buffer, without unpacking the picture.
 */
#include <libraw/libraw.h>

#include <memory>
#include <vector>

#include "image/codecs/IEProbeRead.h"
#include "image/codecs/camraw/CameraRawCodec.h"

bool IsCameraRawStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  const Int64 remaining = Stream.Size() - keep.Start();
  // The decoder identifies from the whole file; nothing this small is a camera file.
  if (remaining < 16 || remaining > Int64(0x7FFFFFFF)) return false;
  std::vector<Byte> data(static_cast<std::size_t>(remaining));
  if (!IEProbeReadExact(Stream, data.data(), static_cast<Integer>(remaining))) return false;
  // Declared after data, so the decoder is closed before the buffer it was opened on is freed.
  std::unique_ptr<libraw_data_t, void (*)(libraw_data_t*)> raw(libraw_init(0), &libraw_close);
  if (!raw) return false;
  return libraw_open_buffer(raw.get(), data.data(), data.size()) == LIBRAW_SUCCESS;
}

#include "image/codecs/gif/GifImageData.h"

#include <algorithm>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/IEProbeRead.h"
#include "platform/rtl/Stream.h"

Int64 GifSkipSubBlocks(TStream& Stream, bool& Cut) {
  Int64 bytes = 0;
  for (;;) {
    Byte len;
    if (Stream.Read(&len, 1) != 1) break;
    if (len == 0) return bytes;
    const Int64 left = IEStreamRemaining(Stream);
    if (left < len) {
      bytes += left;
      Stream.Seek(0, soEnd);
      break;
    }
    bytes += len;
    Stream.Seek(len, soCurrent);
  }
  Cut = true;
  return bytes;
}

Int64 GifImageDataBytes(TStream& Stream, bool& Cut) {
  TIEStreamPositionKeeper keep(Stream);
  Cut = false;
  Byte codeSize;
  if (Stream.Read(&codeSize, 1) != 1) {
    Cut = true;
    return 0;
  }
  return GifSkipSubBlocks(Stream, Cut);
}

TGifImages GifScanImages(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  TGifImages images;
  bool cut = false;
  while (!cut) {
    Byte tag;
    if (Stream.Read(&tag, 1) != 1 || tag == 0x3B) break;
    if (tag == 0x21) {
      Byte label;
      if (Stream.Read(&label, 1) != 1) break;
      GifSkipSubBlocks(Stream, cut);
    } else if (tag == 0x2C) {
      Byte desc[9];
      if (!IEReadExact(Stream, desc, 9)) break;
      const Int64 table = (desc[8] & 0x80) ? Int64(3) << ((desc[8] & 7) + 1) : 0;
      if (IEStreamRemaining(Stream) < table + 1) break;
      Stream.Seek(table + 1, soCurrent);  // the local table and the code-size byte
      ++images.Count;
      images.Width = std::max<Integer>(images.Width, IEGetLE16(desc + 4));
      images.Height = std::max<Integer>(images.Height, IEGetLE16(desc + 6));
      const Int64 area = Int64(IEGetLE16(desc + 4)) * IEGetLE16(desc + 6);
      images.Covered += std::min(area, IELargestDecoded(TIECoding::Lzw, GifSkipSubBlocks(Stream, cut)));
    } else {
      // The blocks' structure ends here: what follows (the rest of data cut short by a zero, say)
      // holds no frame whose size could be judged, though a descriptor's byte may stand in it.
      break;
    }
  }
  return images;
}

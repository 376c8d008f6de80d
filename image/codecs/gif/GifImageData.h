#pragma once
// What the image data of a GIF hold, for the sizes the reader judges before it allocates anything:
// the LZW bytes of one image, and the images of the whole file.
#include "platform/rtl/Types.h"

class TStream;

// Skips data sub-blocks from the position up to their terminator; the bytes they hold. Cut: the
// stream ends first (the position is then at its end).
Int64 GifSkipSubBlocks(TStream& Stream, bool& Cut);

// The LZW bytes of the image data at the position (its code-size byte first): the bytes of its
// sub-blocks up to the terminator. Cut: the stream ends before the terminator. The position is kept.
Int64 GifImageDataBytes(TStream& Stream, bool& Cut);

// The images of the blocks from the position on (after the header and the global colour table), as
// far as the stream and the blocks' structure hold them (up to a byte that opens no block): how
// many, the widest and the tallest, and the pixels they can cover
// together: each image its rectangle at most, and no more than its LZW bytes can give (bytes it
// cannot use, after its end code, cover nothing). The position is kept.
struct TGifImages {
  Integer Count = 0;
  Integer Width = 0, Height = 0;
  Int64 Covered = 0;
};
TGifImages GifScanImages(TStream& Stream);

#pragma once
// Windows metafiles: the 16-bit records that older drawing programs write, with or without the
// placeable header in front. They are played from their bytes; there are no handles.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/GdiTypes.h"

// What a metafile pictures: the frame in its logical units and, for a placeable file, the units
// per inch (0 for a file without the placeable header).
struct WMFPICTURE {
  RECT frame;
  WORD inch = 0;
};

// True for a whole metafile: its headers, every record inside the data, the end record. The frame
// of a placeable file is its bounding box; of another file, its first window origin and extent
// (a file that sets no window extent has no picture and is refused).
bool GetWinMetaFilePicture(const BYTE* data, std::size_t size, WMFPICTURE* picture);
// Plays the records so that the frame maps onto rect; FALSE for data the call above refuses.
// Records this player does not draw are skipped. Stopped, when given, is asked before each record:
// once it answers true no more records are drawn and the answer is FALSE.
BOOL PlayWinMetaFileBits(HDC dc, const BYTE* data, std::size_t size, const RECT* rect,
                         const std::function<bool()>& Stopped = {});

namespace gdi {

// One record: its function and its parameter words.
struct WmfRecord {
  WORD function = 0;
  const BYTE* params = nullptr;
  std::size_t words = 0;
  // Parameter word i as a signed or unsigned value, 0 past the end.
  std::int16_t S(std::size_t i) const { return std::int16_t(U(i)); }
  WORD U(std::size_t i) const { return i < words ? WORD(params[2 * i] | params[2 * i + 1] << 8) : 0; }
  DWORD U32(std::size_t i) const { return DWORD(U(i)) | DWORD(U(i + 1)) << 16; }
};

// The checked structure of a metafile: the object table's size and the records up to the end
// record (not included).
struct WmfFile {
  WMFPICTURE picture;
  WORD objects = 0;
  std::vector<WmfRecord> records;
};
bool ParseWinMetaFile(const BYTE* data, std::size_t size, WmfFile& file);

}  // namespace gdi

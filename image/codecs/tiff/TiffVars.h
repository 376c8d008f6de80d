#pragma once
// The state of one TIFF image between the directory and the decoding: the tags the decoders use,
// the stream and header base, and what the caller asked for.
#include <memory>
#include <vector>

#include "image/codecs/tiff/TiffDirectory.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IOSettings.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "image/model/core/IETypes.h"

class TIEBitmap;
class TIEMask;
class TIOParamsVals;

struct TTIFFVars {
  Integer ImageWidth = 0;
  Integer ImageLength = 0;
  Integer SamplesPerPixel = 1;
  Integer BitsPerSample = 1;
  Integer RowsPerStrip = 0;
  Integer TileWidth = -1;
  Integer TileLength = -1;
  Word Photometric = 2;
  Integer PlanarConfig = 1;
  Integer Orientation = 1;
  Word Compression = 1;
  std::vector<Integer> StripOffsets, StripByteCounts, TileOffsets, TileByteCounts;
  // Blue, green, red; only a colour map the tag holds whole (3 x 2^BitsPerSample items, 1 to 16 bits).
  std::vector<TIERGBTriple> ColorMap;
  Integer ResolutionUnit = 2;
  double XResolution = 0, YResolution = 0;
  Integer Predictor = 1;
  std::vector<Byte> JpegTables;
  Integer T4Options = 0, T6Options = 0;
  Integer FillOrder = 1;
  double XPosition = 0, YPosition = 0;
  AnsiString DocumentName, ImageDescription, PageName, Software, Artist;
  Integer PageNumber = 0, PageCount = 0;
  Integer JpegProc = 0, JpegIFOffset = 0, JpegIFLength = 0;
  Integer YCbCrSubsampling[2] = {2, 2};
  Integer ExtraSamples = 0;
  // Per sample, 1 where its SampleFormat is 2 (signed); empty when none is.
  std::vector<Byte> SignedSamples;
  TTIFFLZWDecompressFunc LzwDecompress = nullptr;
  bool LittleEndian = true;

  // Where the data is and what the caller asked for.
  const TTIFFDirectory* Dir = nullptr;
  TIOParamsVals* Params = nullptr;
  TIEMask* AlphaMask = nullptr;
  bool IgnoreAlpha = false;
  bool ThumbnailMode = false;
  // What the JPEG streams of the blocks may cost together (nil: each is judged alone).
  TIEReadOptions::TJpegWork* JpegWork = nullptr;
};

// BitsPerSample (258): 1 when absent, the value for one item; false when the items differ.
bool TIFFGetBitsPerSample(const TTIFFDirectory& Dir, Integer& Bits);
// The colour map (320) of 2^Bits entries when the tag holds all 3 x 2^Bits items and Bits is 1 to
// 16; 8-bit items (all below 256) are taken as they are, 16-bit ones by their high byte. Empty
// otherwise.
std::vector<TIERGBTriple> TIFFGetColorMap(const TTIFFDirectory& Dir, Integer Bits);

// The decoding phase: allocates Bitmap (and AlphaMask, when given, at 8 bits filled with 255) once
// the blocks' sizes show that their data can fill it, and reads the strips or tiles into it.
// Failures set the aborting flag; rows the data does not cover are black.
void TIFFDecodeImage(TTIFFVars& V, TIEBitmap& Bitmap, TIEIOProgressRec& Progress, std::unique_ptr<TIEMask>* AlphaMask);

#pragma once
// PSD files put together byte by byte for the cases no tool writes, and our reader and writer over
// memory.
#include <string>
#include <vector>

#include "CodecTestKit.h"
#include "image/codecs/psd/PsdCodec.h"

// Big-endian pieces.
void PutBE16(TBytes& B, Cardinal V);
void PutBE32(TBytes& B, Cardinal V);
void PutText(TBytes& B, const std::string& S);

// One layer record with raw (code 0) channels.
struct TPsdTestChannel {
  Integer Id = 0;
  TBytes Rows;  // the channel's rows, uncompressed
};
struct TPsdTestRecord {
  Integer Top = 0, Left = 0, Bottom = 0, Right = 0;
  std::vector<TPsdTestChannel> Channels;
  TBytes MaskBlock;  // the layer mask block after its length (empty: none)
  std::string Name;
  Byte Opacity = 255, Flags = 0;
};

struct TPsdTestFile {
  Integer Channels = 3, Height = 2, Width = 2, Depth = 8, Mode = 3;
  TBytes ColorModeData;
  TBytes Resources;  // the blocks, without the section length
  std::vector<TPsdTestRecord> Records;
  TBytes Merged;  // everything after the layer section (compression code first); empty: raw zero rows
  TBytes Bytes() const;
};

// A resource block: "8BIM", id, Pascal name padded to even, size, data, padded to even.
TBytes PsdTestResource(Integer Id, const std::string& Name, const TBytes& Data);

struct TPsdRead {
  TReadResult Result;
  TIEPsdLayerList Layers;
};
TPsdRead ReadPsd(const TBytes& Data, TIEBitmap* Bitmap, TIOParamsVals& Params, bool LoadLayers, bool WithList = true);
TWriteResult WritePsd(TIEBitmap* Bitmap, TIOParamsVals& Params, TIEPsdLayerList& Layers);
// Our image's samples as the tools write raw files: rgb/gray/cmyk bytes (CMYK ink, not our inverted
// bytes), 16-bit samples little-endian, rows without padding.
TBytes NativeBytes(TIEBitmap& Bitmap);

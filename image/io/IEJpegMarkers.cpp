#include "image/io/IEJpegMarkers.h"

#include <vector>

#include "image/codecs/tiff/IEExif.h"
#include "image/params/IEXmpBlock.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/metadata/IEExifBlock.h"

namespace {

constexpr Byte APP1 = 0xE1;
constexpr Byte APP13 = 0xED;
// A marker segment holds its data and a 2-byte length in 65,535 bytes.
constexpr std::size_t MaxMarkerData = 65533;

bool Fits(const std::vector<Byte>& Block) { return !Block.empty() && Block.size() <= MaxMarkerData; }

template <typename Pred>
Integer FirstMarker(TIEMarkerList& Markers, Byte Type, Pred Holds) {
  for (Integer i = 0; i < Markers.Count(); ++i)
    if (Markers.GetMarkerType(i) == Type && Holds(Markers.GetMarkerData(i), Markers.GetMarkerLength(i))) return i;
  return -1;
}

// The first APP1 marker that Holds accepts is dropped and Block appended as a new APP1 marker. A block
// too long for a marker is not written (cutting it would store damaged data), and the old marker
// still goes, since it no longer matches the parameters.
template <typename Pred>
void ReplaceApp1(TIEMarkerList& Markers, const std::vector<Byte>& Block, Pred Holds) {
  const Integer old = FirstMarker(Markers, APP1, Holds);
  if (old >= 0) Markers.DeleteMarker(old);
  if (Fits(Block)) Markers.AddMarker(APP1, Block.data(), Word(Block.size()));
}

}  // namespace

void IEPrepareJpegMarkers(TIOParamsVals& Params) {
  TIEMarkerList& markers = Params.JPEG_Markers;
  std::vector<Byte> block;

  TIEIPTCInfoList& iptc = Params.IPTC_Info;
  if (iptc.UserChanged || (iptc.Count() > 0 && markers.Count() == 0)) {
    iptc.SaveToBuffer(block, true);
    const Integer old = markers.IndexOf(APP13);
    if (Fits(block)) {
      if (old >= 0)
        markers.SetMarker(old, APP13, block.data(), Word(block.size()));
      else
        markers.AddMarker(APP13, block.data(), Word(block.size()));
    } else if (old >= 0) {
      markers.DeleteMarker(old);
    }
  }

  if (Params.EXIF_HasEXIFData) {
    IESaveEXIFToBuffer(Params, block);
    ReplaceApp1(markers, block, IEIsExifBlock);
  }

  if (!Params.XMP_Info.empty()) {
    IESaveXMPToBlock(Params, block);
    ReplaceApp1(markers, block, [](const Byte* Data, Integer Length) { return IEGetXMPPacket(Data, Length) != nullptr; });
  }
}

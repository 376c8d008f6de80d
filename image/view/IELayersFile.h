#pragma once
// The layers block ("IEIMAGELAYERS"): every layer's properties and image in one stream, which the
// layers-and-objects file embeds. The reader checks every count, length and offset against what
// the stream holds before it changes the view.
#include <vector>

#include "image/view/TIEImageView.h"
#include "platform/rtl/Exceptions.h"

DECLARE_EXCEPTION(EIELayersError, Exception)

// Format -1: raw images deflated; any other is a file format code of the I/O component (1 means 8).
void IELayersSaveToStream(TIEImageView& View, TStream& Stream, Integer Format);
// False for a wrong magic or a version of 0 or below, and when a layer image cannot be read; a
// damaged block raises EIELayersError. The view's layers change only once the block was read whole.
bool IELayersLoadFromStream(TIEImageView& View, TStream& Stream);

// A layers block read whole, its images in memory, not yet in a view: a load that fails part way
// leaves the view's layers as they were.
class TIELayersBlock {
 public:
  TIELayersBlock();
  ~TIELayersBlock();
  TIELayersBlock(const TIELayersBlock&) = delete;
  TIELayersBlock& operator=(const TIELayersBlock&) = delete;
  // Reads the block at the stream's position, each image with the view's settings and progress
  // events; the result as IELayersLoadFromStream's. Only a version of 0 or below touches the view
  // (its own component's description of layer 0, as a load of nothing gives it).
  bool Read(TIEImageView& View, TStream& Stream);
  // Replaces the view's layers with those read; the images move, nothing is copied.
  void PutInto(TIEImageView& View);

 private:
  struct TLayer;
  Integer FVersion = 0;
  std::vector<TLayer> FLayers;
};

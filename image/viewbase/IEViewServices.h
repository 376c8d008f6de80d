#pragma once
// What the processing and I/O components ask of an image view beyond TIEView: the selection, the
// layers and the vector objects. TIEImageView implements TIEImageViewServices, TIEImageVect also
// TIEVectServices; the component finds them on the attached view with dynamic_cast, so a plain
// TIEView offers neither.
#include "image/model/resample/IEResampleFilters.h"
#include "image/viewbase/TIEView.h"

class TIEMask;
class TStream;

// The settings of a layer that files carry with its bitmap (PSD layers). A view taking them leaves
// every other setting of the layer at its default.
struct TIELayerProps {
  Integer PosX = 0, PosY = 0;     // top-left corner in layer 0's pixels (may be negative)
  Integer Width = 0, Height = 0;  // shown size; 0: the bitmap's
  Integer Transparency = 255;     // 0 transparent .. 255 opaque
  AnsiString Name;
  bool Visible = true;
  bool Cropped = false;  // drawn only inside layer 0's area
  bool Locked = false;   // no resize grips
  bool IsMask = false;   // the mask of the layer below it
  bool UseResampleFilter = false;
  TResampleFilter ResampleFilter = rfNone;
};

class TIEImageViewServices {
 public:
  virtual ~TIEImageViewServices() = default;

  // ---- selection
  // The view's selection mask; always present.
  virtual TIEMask* SelectionMask() = 0;
  // True while a selection exists.
  virtual bool Selected() = 0;
  // The selection polygon and its number of points (nil and 0 without one).
  virtual TPoint* GetPolySelPoints() = 0;
  virtual Integer GetPolySelCount() = 0;
  // Mask, polygon, flags and mask bits, written at the stream's position.
  virtual void SaveSelectionToStream(TStream& Stream) = 0;
  // Reads what SaveSelectionToStream wrote; Mode 1 moves a selection lying outside a smaller image
  // back inside.
  virtual bool LoadSelectionFromStream(TStream& Stream, Integer Mode) = 0;

  // ---- layers
  // Index of the current layer.
  virtual Integer LayersCurrent() = 0;
  // Number of layers, at least 1.
  virtual Integer GetLayersCount() = 0;
  // The bitmap of layer Index (0 .. GetLayersCount() - 1).
  virtual TIEBitmap* GetLayerBitmap(Integer Index) = 0;
  // A new layer sized like the current image, appended and made current; its index.
  virtual Integer LayersAdd() = 0;
  // Every layer but layer 0 goes; layer 0 becomes current with its defaults.
  virtual void LayersClear() = 0;
  virtual TIELayerProps GetLayerProps(Integer Index) = 0;
  // The layer's settings become the defaults, then Props.
  virtual void SetLayerProps(Integer Index, const TIELayerProps& Props) = 0;
  // The shown layers drawn at 100% into Dest (ie24RGB, sized to hold every uncropped layer).
  virtual void LayersDrawTo(TIEBitmap* Dest) = 0;

  // ---- the layers file ("IEIMAGELAYERS"): False when the view refused it
  virtual bool LayersLoadFromStream(TStream& Stream) = 0;
  virtual bool LayersLoadFromFile(const AnsiString& FileName) = 0;
};

class TIEVectServices {
 public:
  virtual ~TIEVectServices() = default;
  // The vector objects block; loading replaces every object (False: not an objects block).
  virtual void SaveObjectsToStream(TStream& Stream) = 0;
  virtual bool LoadObjectsFromStream(TStream& Stream) = 0;
  virtual bool LoadObjectsFromFile(const AnsiString& FileName) = 0;
  // The image made the objects' extent (right and bottom) without scaling, white, alpha 0.
  virtual void FitImageToObjects() = 0;
  // The layers-and-objects file: an offset, the layers block, the objects block.
  virtual bool LoadAllFromStream(TStream& Stream) = 0;
  virtual bool LoadAllFromFile(const AnsiString& FileName) = 0;
};

#pragma once
// The row renderers behind TIEBitmap::RenderToTIEBitmap: one pair per source format (plain, and the
// alpha version that blends by opacity), each drawing the rows Top..Bottom and columns Left..Right of
// a 24-bit destination through the column and row maps.
#include "image/model/core/IETypes.h"

class TIEBitmap;

// A source step of one pixel per destination pixel, in the renderers' fixed point (1/16384).
inline constexpr Integer IEOneToOneStep = 16384;

struct TIERenderJob {
  TIEBitmap* Source = nullptr;
  TIEBitmap* Alpha = nullptr;        // the source's alpha channel when its bytes give the opacity
  TIEBitmap* Dest = nullptr;
  Byte* const* RowTable = nullptr;   // the destination's row addresses; null: rows mapped one at a time
  Integer RowLen = 0;                // the destination's row length
  const Integer* ColumnMap = nullptr;  // positioned at column Left (null when both steps are 1:1)
  const Integer* RowMap = nullptr;     // positioned at row Top
  Integer Left = 0, Top = 0, Right = -1, Bottom = -1;
  Integer DX = 0, DY = 0, SX = 0, SY = 0;
  Integer XStep = IEOneToOneStep, YStep = IEOneToOneStep;
  Integer Transparency = 255;
  bool ReuseRows = false;
  Byte Mode = 0;
};

using TIERowRenderer = void (*)(const TIERenderJob& Job);

// The renderer of Format; AlphaVersion blends each pixel with min(Transparency, alpha byte).
// Null for formats without pixels.
TIERowRenderer IERowRenderer(TIEPixelFormat Format, bool AlphaVersion);

// Whether the ie24RGB and ieRGB48 renderers take the adjusting path for Image.
bool IERenderAdjusts(const TIEBitmap& Image, Byte Mode);

#pragma once
// The byte grid the segmentation works on: the kernel mask copied in, with an empty outer ring so
// that every neighbour of a mask cell lies inside. Cells: 0 empty or erased, 1 mask pixel not yet
// visited, 3 contour of an accepted kernel, 5 its interior.
#include <vector>

#include "app/measure/RgbRows.h"
#include "app/measure/Squares.h"
#include "app/measure/Trace.h"
#include "image/model/mask/TIEMask.h"

enum : Byte { gcEmpty = 0, gcMask = 1, gcContour = 3, gcInterior = 5 };

class TKernelGrid {
 public:
  TKernelGrid(Integer Width, Integer Height);
  // Mask pixels inside the outer ring become 1.
  void FromMask(const TIEMask& Mask);
  Byte& operator()(Integer X, Integer Y) { return FCells[std::size_t(Y) * Width + X]; }
  Byte operator()(Integer X, Integer Y) const { return FCells[std::size_t(Y) * Width + X]; }
  // Row Y of the grid.
  Byte* Cells(Integer Y) { return FCells.data() + std::size_t(Y) * Width; }
  const Byte* Cells(Integer Y) const { return FCells.data() + std::size_t(Y) * Width; }
  TTraceLimits Limits() const;

  // The next cell holding 1 from (X, Y) on in scan order (rows first); false when none is left.
  bool FindStart(Integer& X, Integer& Y) const;
  // Follows the outer contour clockwise from the trace's start pixel until it returns there, with
  // 8 neighbours searched clockwise after a back-step. Cells are not changed.
  void TraceContour(TTrace& Trace) const;
  // Cells of the contour's polygon region become 5, then its points 3.
  void Accept(const TTrace& Trace);
  // The contour's cells and the runs of 1 directly left and right of each point become 0.
  void Reject(const TTrace& Trace);
  // The red (and of them the yellow) pixels of the interior runs right of each point, the last
  // point first; a point listed twice has its run counted twice.
  TSquare CountPixels(const TTrace& Trace, const TRgbRowSource& Row) const;

  const Integer Width, Height;

 private:
  std::vector<Byte> FCells;
};

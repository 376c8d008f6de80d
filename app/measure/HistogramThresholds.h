#pragma once
// The grey-level thresholds that separate kernels from background and the kernels' translucent part
// from the rest, each from a 256-bin histogram of a 24-bit image (blue, green, red).
#include "app/measure/ChartData.h"
#include "app/measure/MeasureHost.h"
#include "app/measure/RgbRows.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/Object.h"

class TOptimalHistogram : public TObject {
  DECLARE_METACLASS(TOptimalHistogram, TObject)

 public:
  void Add(Byte Value) { ++Bins[Value]; }
  // The lowest occupied bin, 255 when all are empty.
  Byte FirstBin() const;
  // The highest occupied bin, 0 when all are empty.
  Byte LastBin() const;
  // The first largest bin of A..B; A when B < A or every bin of the range is empty.
  Byte Peak(Byte A, Byte B) const;
  // The first smallest bin of A..B; B when B < A.
  Byte Valley(Byte A, Byte B) const;
  // The floored mean value over A..B, 0 when B < A or the range is empty. The weighted sum is held
  // in 64 bits: scans of some 35 Mpx overflow 32.
  Integer Mean(Byte A, Byte B) const;

  Cardinal Bins[256] = {};
};

// Brightness (B + G + R) div 3 of every pixel; after each row progress and pending messages. False
// when the abort flag stopped it.
bool BrightnessHistogramRows(const TRgbRowSource& Row, int Width, int Height, TOptimalHistogram& Hist,
                             TMeasureHost& Host);

// From a finished brightness histogram.
Byte ValleyFromHistogram(const TOptimalHistogram& Hist);
Byte IterativeFromHistogram(const TOptimalHistogram& Hist, TMeasureHost& Host);

// The valley between the two main peaks of the brightness histogram; 0 when aborted.
Byte ValleyThresholdRows(const TRgbRowSource& Row, int Width, int Height, TMeasureHost& Host);
// The iterated mean of the two classes; 0 when aborted during the histogram, the last value when
// aborted during the iteration.
Byte IterativeThresholdRows(const TRgbRowSource& Row, int Width, int Height, TMeasureHost& Host);

// The maximum-entropy threshold of a green-channel histogram of Count pixels: the first s in
// 1..255 of largest entropy; 128 when no s qualifies or Count is 0. Messages after each candidate.
Integer EntropyFromHistogram(const Cardinal (&Hist)[256], Cardinal Count, TMeasureHost& Host);

// The brightness chart for a green histogram and its threshold: 256 columns, red below the
// threshold and yellow from it up, titled with the recognition level.
TChartData LevelChartData(const Cardinal (&Hist)[256], Integer Threshold);

// The recognition threshold: the maximum-entropy threshold of the green channel of the pixels set
// in Mask. The chart data goes to Chart when it is set. The abort flag is not tested.
Integer EntropyThresholdRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask,
                             TMeasureHost& Host, const TChartSink& Chart);

// The thresholds on the measurement's image.
Byte ValleyThreshold(TIEBitmap& Bitmap, TMeasureHost& Host);
Byte IterativeThreshold(TIEBitmap& Bitmap, TMeasureHost& Host);
Integer EntropyThreshold(TIEBitmap& Bitmap, const TIEMask& Mask, TMeasureHost& Host, const TChartSink& Chart);

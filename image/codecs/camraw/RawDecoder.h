#pragma once
// The camera-raw decoders (LibRaw) behind the calls the reader makes: identify a file, then load,
// white-balance, interpolate and convert it to 16-bit RGB.
#include <memory>
#include <vector>

#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/Types.h"

class LibRaw;

// What the decoders are told beyond identification.
struct TRawSettings {
  bool HalfSize = false;      // halve both sides of a colour-filter sensor
  bool FourColorRGB = false;  // interpolate the two greens apart
  bool AutoWB = false;
  bool CameraWB = false;
  double RedScale = 1, BlueScale = 1;  // on top of whichever white balance is taken
};

// The decoded image: three 16-bit colour values and a fourth free for the reader, per pixel, row by
// row. Borrowed from the decoder; valid while it lives.
struct TRawImage {
  Integer Width = 0, Height = 0;
  Word (*Pixels)[4] = nullptr;
  // The colour filter pattern was interpolated, which leaves the outer pixels unreliable.
  bool Interpolated = false;
};

class TRawDecoder {
 public:
  TRawDecoder();
  ~TRawDecoder();
  TRawDecoder(const TRawDecoder&) = delete;
  TRawDecoder& operator=(const TRawDecoder&) = delete;

  // Identifies the stream's data from position 0 to its end; False when no supported camera wrote it.
  bool Identify(TStream& Stream);

  // After a successful Identify.
  AnsiString Make, Model;
  Integer Width = 0, Height = 0;  // the sensor's image area
  bool HasFilters = false;        // a colour filter pattern
  bool IsFoveon = false;
  bool SuperCCD = false;          // laid out turned by 45 degrees
  Integer XMag = 1, YMag = 1;     // pixel repeats that square the sensor's pixels
  Integer RawWidth = 0, RawHeight = 0;  // what the decoders decode: the sensor with its margins
  // The decoders met data they could not decode (and made up the samples there) while Process ran.
  bool DataDamaged = false;

  // Loads and processes the identified data: white balance (or the Foveon processing), the quick
  // interpolation of the pattern and the conversion to RGB, reporting 70 and 85. False on a
  // decoder error, on data the decoders could not decode (DataDamaged), or when the aborting flag
  // is set while the decoders look at it.
  bool Process(const TRawSettings& Settings, TIEIOProgressRec& Progress, TRawImage& Image);

 private:
  std::vector<Byte> FData;  // the file, which the decoders read from memory
  std::unique_ptr<LibRaw> FRaw;
};

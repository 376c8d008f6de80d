#pragma once
// libtiff as the benchmarks' yardstick: an RGB file opened for writing with its strips set up.
#include <tiffio.h>

#include <string>

inline TIFF* OpenLibtiffRgb(const std::string& Path, int Width, int Height, int RowsPerStrip, int Compression) {
  TIFF* t = TIFFOpen(Path.c_str(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, Width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, Height);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, RowsPerStrip);
  TIFFSetField(t, TIFFTAG_COMPRESSION, Compression);
  // LZW with the horizontal predictor, as the writers under test use it.
  if (Compression == COMPRESSION_LZW) TIFFSetField(t, TIFFTAG_PREDICTOR, 2);
  return t;
}

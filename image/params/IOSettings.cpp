/*
 * Holds the library-wide defaults for LZW coders, row conversion, colour management and
 * resolution, and can put them back to their start-up values.
 */
#include "image/params/IOSettings.h"

// Constant-initialised, so the values hold before the start-up step runs too.
TTIFFLZWDecompressFunc IEDefTIFFLZWDecompress = nullptr;
TTIFFLZWCompressFunc IEDefTIFFLZWCompress = nullptr;
TGIFLZWDecompressFunc IEDefGIFLZWDecompress = nullptr;
TGIFLZWCompressFunc IEDefGIFLZWCompress = nullptr;
TIEConvertColorFunction IEConvertColorFunction = &ConvertColorSpaceRow;
bool IEEnableColorManagement = false;
Integer IEDefaultDpiX = 300;
Integer IEDefaultDpiY = 300;

// Clears the coder pointers too, so codecs must install theirs after this step.
void IOInitializeSettings() {
  IEDefTIFFLZWDecompress = nullptr;
  IEDefTIFFLZWCompress = nullptr;
  IEDefGIFLZWDecompress = nullptr;
  IEDefGIFLZWCompress = nullptr;
  IEConvertColorFunction = &ConvertColorSpaceRow;
  IEEnableColorManagement = false;
  IEDefaultDpiX = 300;
  IEDefaultDpiY = 300;
}

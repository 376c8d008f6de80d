#include "image/io/ImageIOUnit.h"

#include "image/io/IEAviRle.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/IEIOPlugins.h"
#include "image/io/IEOle.h"
#include "image/io/TIEImageIO.h"

namespace {
// The format registry, and the component's class for the forms that hold one.
void InitImageIO() {
  BuildFormatRegistry();
  RegisterClass(TIEImageIO::StaticClass());
}
void DoneImageIO() {
  IEStopAviLibrary();
  UnRegisterClass(TIEImageIO::StaticClass());
  FreeIOPlugins();
  FreeFormatRegistry();
  IEShutdownOle();
}
}  // namespace

const TUnitStep ImageIOUnit{"image/io", &InitImageIO, &DoneImageIO};

/*
 * Brings up the filter presets, the clipboard format and the component's class at start-up, and
 * takes the class and presets down in reverse order. Both places that register the format share
 * one cached value.
 */
#include "image/proc/ImageProcUnit.h"

#include "image/proc/IEConvolve.h"
#include "image/proc/TIEImageProc.h"
#include "platform/ui/Clipboard.h"

namespace {
UINT RawFormat = 0;

void InitializeImageProc() {
  IEInitFilterPresets();
  RawFormat = RegisterClipboardFormat("IEIMAGE RAW FORMAT");
  RegisterClass(TIEImageProc::StaticClass());
}
void FinalizeImageProc() {
  UnRegisterClass(TIEImageProc::StaticClass());
  IEFreeFilterPresets();
}
}  // namespace

UINT IERAWCLIPFORMAT() {
  if (RawFormat == 0) RawFormat = RegisterClipboardFormat("IEIMAGE RAW FORMAT");
  return RawFormat;
}

const TUnitStep ImageProcUnit{"image/proc", &InitializeImageProc, &FinalizeImageProc};

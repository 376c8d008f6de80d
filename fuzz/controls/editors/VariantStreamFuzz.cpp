// Tagged variants read from outside data: every count and length is checked against the stream and
// nesting stops at a fixed depth, so damaged input ends in EReadError, never in a large allocation.
#include <cstdint>

#include "controls/editors/values/VariantStream.h"
#include "platform/rtl/MemoryStream.h"

void RegisterControlsFrameworkResources();  // the stream error texts

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterControlsFrameworkResources();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TCustomMemoryStream stream(const_cast<uint8_t*>(Data), static_cast<Int64>(Size));
  try {
    // A stream may hold several values one after another.
    while (stream.Position() < stream.Size()) ReadStreamVariant(&stream);
  } catch (const EReadError&) {
  }
  return 0;
}

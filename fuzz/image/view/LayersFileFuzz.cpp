// Layers-and-objects streams read into a result view: damage ends in an error or a refusal, and the
// view keeps at least one layer.
#include <cstdint>
#include <cstdlib>

#include "image/io/IEFormatRegistry.h"
#include "image/view/TIEImageVect.h"
#include "platform/rtl/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool registry = (BuildFormatRegistry(), true);
  (void)registry;
  TIEImageVect view(nullptr);
  TMemoryStream in;
  in.WriteBuffer(Data, static_cast<Integer>(Size));
  in.SetPosition(0);
  try {
    view.LoadAllFromStream(in);
  } catch (const Exception&) {
  }
  if (view.GetLayersCount() < 1) std::abort();
  return 0;
}

// Objects blocks ("IEV"): any damage must end in the block's error family (or the inflater's), with
// the store left usable.
#include <cstdint>

#include "image/io/IEFormatRegistry.h"
#include "image/view/TIEVObjectStore.h"
#include "platform/rtl/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool registry = (BuildFormatRegistry(), true);
  (void)registry;
  TIEVObjectStore store;
  TMemoryStream in;
  in.WriteBuffer(Data, static_cast<Integer>(Size));
  in.SetPosition(0);
  try {
    store.LoadObjectsFromStream(in);
  } catch (const Exception&) {
  }
  // Whatever was read must write again.
  TMemoryStream out;
  store.SaveObjectsToStream(out);
  return 0;
}

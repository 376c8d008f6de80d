#include "image/io/IEOle.h"

#include "platform/rtl/Ole.h"

namespace {
// The front ends live on the main thread: no lock.
bool OleInitialized = false;
}  // namespace

void IEInitializeOle() {
  if (OleInitialized) return;
  OleInitialize(nullptr);
  OleInitialized = true;
}

void IEShutdownOle() {
  if (!OleInitialized) return;
  OleUninitialize();
  OleInitialized = false;
}

bool IEOleInitialized() { return OleInitialized; }

/*
 * Ties one successful OpenClipboard to one CloseClipboard; a failed open closes nothing.
 */
#include "platform/ui/ClipboardOpen.h"

#include "platform/ui/Clipboard.h"

TClipboardOpen::TClipboardOpen(HWND Owner) : FOpen(OpenClipboard(Owner) != FALSE) {}

TClipboardOpen::~TClipboardOpen() {
  if (!FOpen) return;
  try {
    CloseClipboard();
  } catch (...) {
  }
}

void TClipboardOpen::Close() {
  if (!FOpen) return;
  // Cleared first, so that the destructor does not close again when CloseClipboard throws.
  FOpen = false;
  CloseClipboard();
}

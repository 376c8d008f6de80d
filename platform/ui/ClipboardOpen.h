#pragma once
// The clipboard held open by one routine. Close() closes it and lets out memory that ran out giving
// the desktop the copy (the clipboard is closed by then all the same); on any other way out the
// destructor closes it and lets nothing out, since an exception is on its way already.
#include "platform/ui/WinTypes.h"

class TClipboardOpen {
 public:
  explicit TClipboardOpen(HWND Owner);
  ~TClipboardOpen();
  TClipboardOpen(const TClipboardOpen&) = delete;
  TClipboardOpen& operator=(const TClipboardOpen&) = delete;

  // False when another routine holds the clipboard.
  bool Opened() const { return FOpen; }
  void Close();

 private:
  bool FOpen;
};

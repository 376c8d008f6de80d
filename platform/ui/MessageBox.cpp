// MessageBox hands over to the routine the form library installed.
#include "platform/ui/WinUser.h"

namespace {
TMessageBoxProc& BoxProc() {
  static TMessageBoxProc proc = nullptr;
  return proc;
}
}  // namespace

TMessageBoxProc SetMessageBoxProc(TMessageBoxProc Proc) {
  TMessageBoxProc old = BoxProc();
  BoxProc() = Proc;
  return old;
}

int MessageBox(HWND Owner, const char* Text, const char* Caption, UINT Type) {
  TMessageBoxProc proc = BoxProc();
  return proc != nullptr ? proc(Owner, Text, Caption, Type) : 0;
}

#pragma once
// Where the X server has the pointer and which of its buttons are down. Asked on a connection that
// also carries events, the answer comes after every event the server sent on it before.
struct _XDisplay;

struct TX11Pointer {
  int X = 0, Y = 0;
  bool Left = false, Middle = false, Right = false;
};

bool QueryX11Pointer(_XDisplay* ADisplay, TX11Pointer& APointer);

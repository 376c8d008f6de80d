#pragma once
// Helpers for tests that run the SDL host on a private X server.
#include <SDL.h>

#include <chrono>

#include "platform/ui/WinUser.h"

// Runs the message loop for `ms` milliseconds of wall time, waking at least every 20 ms, so that
// events the X server delivers later are taken in.
inline void Pump(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  MSG msg;
  while (std::chrono::steady_clock::now() < end) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    UINT_PTR t = SetTimer(nullptr, 0, 20, nullptr);
    WaitMessage();
    KillTimer(nullptr, t);
  }
}

// SDL's id of the first window the host made; 0 when there is none.
inline Uint32 FirstSdlWindowId() {
  for (Uint32 i = 1; i < 16; ++i)
    if (SDL_GetWindowFromID(i)) return i;
  return 0;
}

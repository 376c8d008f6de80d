#pragma once
// How many bitmaps the drawing layer has made and how many bytes of pixels they hold (device
// bitmaps, DIB sections, the buffers of double-buffered windows and the snapshots of copies within
// one surface alike), and how many pixels its fills and block transfers wrote. Tests count it to
// see that a piece of work makes the same bitmaps whatever the size of the window it runs in, and
// that a small change paints a small part.
#include <cstdint>

struct TGdiBitmapWork {
  std::uint64_t Bitmaps = 0;
  std::uint64_t Bytes = 0;
  std::uint64_t Pixels = 0;
};

// Since the process started, over all threads.
TGdiBitmapWork GdiBitmapWork();
// The pixels fills and block transfers wrote on the calling thread since it started: what a piece
// of drawing on one thread costs, whatever other threads draw meanwhile.
std::uint64_t GdiThreadPixelsWritten();

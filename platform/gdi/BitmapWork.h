#pragma once
// How many bitmaps the drawing layer has made and how many bytes of pixels they hold (device
// bitmaps, DIB sections, the buffers of double-buffered windows and the snapshots of copies within
// one surface alike), how many pixels its fills and block transfers wrote, how many of those a
// step per pixel wrote (not a row at once), and how many regions it was asked to fill (each
// rectangle, shape or band, whatever the clip left of it). Tests count it to see that a piece of
// work makes the same bitmaps whatever the size of the window it runs in, that a small change
// paints a small part, and that a wide solid fill goes a row at a time.
#include <cstdint>

struct TGdiBitmapWork {
  std::uint64_t Bitmaps = 0;
  std::uint64_t Bytes = 0;
  std::uint64_t Pixels = 0;
  std::uint64_t PixelsOneByOne = 0;
  std::uint64_t Fills = 0;
};

// Since the process started, over all threads.
TGdiBitmapWork GdiBitmapWork();
// The pixels fills and block transfers wrote on the calling thread since it started: what a piece
// of drawing on one thread costs, whatever other threads draw meanwhile.
std::uint64_t GdiThreadPixelsWritten();

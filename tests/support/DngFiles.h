#pragma once
// Small DNG files (little-endian TIFF with a colour filter array) that the camera-raw decoders take,
// made in the tests since no camera file may be fetched.
#include <cstdint>
#include <string>
#include <vector>

struct TDngContent {
  int Width = 32, Height = 24;
  // Width x Height 12-bit samples in a red-green / green-blue pattern; empty: a gentle ramp.
  std::vector<std::uint16_t> Samples;
  // When Compression is not 1: the raw image's data as they are, in that TIFF compression (7: a
  // lossless JPEG), in place of the samples.
  std::uint16_t Compression = 1;
  std::vector<std::uint8_t> Coded;
  // Tiles of TileWidth x TileLength over the raw image when not 0, every one naming the coded data
  // (one tile's), in place of one strip.
  int TileWidth = 0, TileLength = 0;
  std::string Make = "Testmaker", Model = "Sensor One";
  // Resolution tags when XResolution is not 0 (unit 2 inches, 3 centimetres).
  std::uint32_t XResolution = 0, YResolution = 0;
  std::uint16_t ResolutionUnit = 2;
  // DefaultScale (horizontal and vertical, each numerator and denominator) when not 0: pixels that
  // are not square.
  std::uint32_t DefaultScale[4] = {0, 0, 0, 0};
  // An 8-bit RGB preview as the first directory (the raw image then in a sub-directory) when not 0.
  int ThumbWidth = 0, ThumbHeight = 0;
  std::vector<std::uint8_t> Thumb;  // red, green, blue per pixel
};

std::vector<std::uint8_t> MakeDng(const TDngContent& Content);

#pragma once
// The thin layer between the JPEG 2000 codec and OpenJPEG, in the shape the codec's calls take: a
// decoded image of components (each with its place on the reference grid, sampling steps, size,
// precision and samples), decoding of a JP2 file or a raw code stream read from a TStream, and
// encoding with an option text ("rate=r prg=lrcp|rlcp").
#include <memory>
#include <string>
#include <vector>

#include "image/model/core/IEAbortFlag.h"
#include "platform/rtl/Stream.h"

enum class TJ2kFormat { Jp2 = 0, CodeStream = 1 };
// The colour spaces the codec tells apart; Unknown for anything else.
enum class TJ2kColorSpace { Unknown = 0, Grey = 1, RGB = 2, YCbCr = 3 };
// What a component holds, as a JP2 header's channel definitions say (a code stream says nothing:
// all its components are colours).
enum class TJ2kRole : Byte { Colour, Opacity, PremultipliedOpacity, Other };

struct TJ2kComponent {
  Integer Left = 0, Top = 0;    // on the reference grid
  Integer HStep = 1, VStep = 1;
  Integer Width = 0, Height = 0;
  Integer Precision = 8;
  bool Signed = false;
  TJ2kRole Role = TJ2kRole::Colour;
  const Integer* Samples = nullptr;  // Width x Height, rows top-down; held by the image's owner
};

struct TJ2kImage {
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
  TJ2kColorSpace ColorSpace = TJ2kColorSpace::Unknown;
  std::vector<TJ2kComponent> Components;
  // A decoded image keeps the library's sample planes here (no copy); an image to encode points at
  // its caller's planes and leaves this empty.
  std::shared_ptr<const void> Storage;
};

// Decodes the whole image at the stream's position. A raw code stream names no colour space: 1 or 2
// components are grey, 3 or 4 are RGB.
// SizeAllowed judges the image's grid and component count from the header before the library
// allocates anything for the samples. Aborting (nil: never) stops the decoding at the library's
// next read, which comes between tiles and at least every ReadChunk bytes.
enum class TJ2kDecodeResult {
  Decoded,
  Failed,    // the library refused the data
  CutShort,  // the library refused the data as ending too soon
  Damaged,   // the library decoded, but the code stream does not end where its data end (a tail
             // of zeros or other bytes in place of its end), a packet lacks its start marker, or
             // a component was left without data
  TooLarge,  // SizeAllowed refused the header's size
  Cancelled, // the aborting flag was set
};
using TJ2kSizeCheck = bool (*)(Int64 Width, Int64 Height, Integer Components);
TJ2kDecodeResult J2kDecode(TStream& Stream, TJ2kFormat Format, TJ2kImage& Image, TJ2kSizeCheck SizeAllowed = nullptr,
                           const TIEAbortFlag* Aborting = nullptr);
// Encodes Image (unsigned components at Left = Top = 0) at the stream's position, an opacity
// component (after the colours) marked as such in a JP2 header; False when the library fails. Options: "rate=r" keeps the fraction r of the uncompressed size (1 or more:
// lossless), "prg=lrcp" or "prg=rlcp" the progression order.
bool J2kEncode(TStream& Stream, TJ2kFormat Format, const TJ2kImage& Image, const std::string& Options);

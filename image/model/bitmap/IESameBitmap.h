#pragma once
// Equality of two images: size, presence of an alpha channel, the bits of every pixel (not the
// padding at the rows' ends), and with alpha channels every alpha row.
class TIEBitmap;

bool IESameBitmap(TIEBitmap& A, TIEBitmap& B);

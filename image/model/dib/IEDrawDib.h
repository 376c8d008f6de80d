#pragma once
// The four video-drawing calls the views and the processing component's DIB import make, on the gdi
// layer's DIB drawing (there is no video library here): a drawing context is a handle that DrawDibDraw
// checks, and drawing stretches a packed DIB onto a device context.
#include "platform/gdi/GdiTypes.h"

using HDRAWDIB = void*;

HDRAWDIB DrawDibOpen();
// Draws the DIB (Bits, or the rows after the header and its colour table when nil) from the source
// rectangle onto the destination rectangle; a width or height of -1 takes the DIB's. FALSE for an
// unknown handle or no DC.
BOOL DrawDibDraw(HDRAWDIB Handle, HDC DC, int XDst, int YDst, int DxDst, int DyDst, const BITMAPINFOHEADER* Header,
                 const void* Bits, int XSrc, int YSrc, int DxSrc, int DySrc, UINT Flags);
// Surfaces here are true colour: no palette entries are realized.
UINT DrawDibRealize(HDRAWDIB Handle, HDC DC, BOOL Background);
BOOL DrawDibClose(HDRAWDIB Handle);

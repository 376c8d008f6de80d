#pragma once
// Shared by the text calls of this folder: the realized font of a DC and one run of text drawn
// with the DC's alignment, extra spacing and colours.
#include <string_view>
#include <vector>

#include "platform/gdi/FontFace.h"
#include "platform/gdi/GdiObjects.h"

namespace gdi {

FontFace* FaceOf(DC& dc);
void FillTextMetrics(const FontFace& f, TEXTMETRICA& tm);
// Advances of the characters: the caller's dx, or the font's with character extra and justification.
std::vector<int> TextAdvances(DC& dc, FontFace& f, std::u16string_view s, const INT* dx);
// ExtTextOut on Unicode text (the metafile player calls it too).
BOOL DrawTextRun(DC& dc, int x, int y, UINT options, const RECT* rect, std::u16string_view s, const INT* dx);
std::u16string Widen(const char* s, int n);

}  // namespace gdi

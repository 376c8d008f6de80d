#pragma once
// Whether text is drawn from an installed font: false when fontconfig finds no font file that
// FreeType reads, and every letter shows as a box.
bool GdiFontFound();

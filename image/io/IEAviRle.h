#pragma once
// The AVI reader's decompressors for RLE8 and RLE4 frames, through the BMP codec's RLE decoding.
// Installed once, with the AVI library's initialisation.
void IEInstallAviRleDecompressors();
// The AVI library started once per process (with the RLE decompressors) on the first open, and
// stopped by the unit's end when it was started.
void IEStartAviLibrary();
void IEStopAviLibrary();

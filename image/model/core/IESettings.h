#pragma once
// Library-wide settings of the image library, set once at start-up (ImageModelUnit) and only read
// afterwards, and the tagged allocator of pixel blocks.
#include "platform/rtl/Types.h"

// Grey weights in percent: grey = (R * red + G * green + B * blue) div 100.
extern Integer IEGrayWeightRed;
extern Integer IEGrayWeightGreen;
extern Integer IEGrayWeightBlue;
// -1: every image derives its memory threshold from the available physical memory; any other value
// is the threshold itself in bytes.
extern Integer IEMemoryThresholdSetting;
// Background of the save-parameters preview: 0 none, 1 stripes, 2 noise.
extern Byte IEPreviewBackgroundStyle;
// Entry i = round(64 - 64 cos(i pi / 255)); used by one layer blend mode.
extern Integer IEBlendRamp[256];

// Below 1 MB from the memory manager (falling back to global memory when it is exhausted), from 1 MB
// on from global (zero-filled) memory. One tag byte before the returned address says which.
// Raises EOutOfMemory when neither can supply the block.
void* IEAutoAlloc(UInt64 Size);
// Releases a block of IEAutoAlloc by its tag and clears the variable.
void IEAutoFree(void*& Address);
// Tag of a block of IEAutoAlloc: 0 memory manager, 1 global memory.
Byte IEAutoAllocTag(const void* Address);

// Zero-filled block; raises EOutOfMemory when it cannot be had. From 1 MB on the block is pages of its
// own (returned to the system when freed), its address on a huge-page boundary.
void* IEGlobalAlloc(UInt64 Size);
void IEGlobalFree(void*& Address);

// Available physical memory in bytes as the platform reports it (0 when it cannot tell).
Int64 IEAvailablePhysMemory();
// The threshold a new image takes: from IEMemoryThresholdSetting, or half the available memory after
// clamping that figure to [1, 2^31 - 1] (32 MB when the platform reports 0).
Int64 IEDefaultMemoryThreshold();

bool IEIsMMXSupported();
// True in a remote desktop session (the system metric); never on this desktop.
bool IEIsRemoteSession();

// Start-up of the image library's settings (nothing to undo at shut-down).
void IEInitializeSettings();

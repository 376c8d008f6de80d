#pragma once
// Every reader runs inside this guard, and a failed read leaves its image by one rule: as it was,
// alpha channel included, until the reader makes the image (a refused header, or memory that ran
// out before it), empty once it had made it (cut or damaged data, a cancel, memory that ran out
// after it), so that no part of a picture passes for the file's. A read that makes the image drops
// the alpha channel it had: the file's own, if any, comes with the read.
// A header may also ask for more memory than the machine gives: that failure is bad data like any
// other, the read ending with the aborting flag set, its reason "too large", and no exception
// leaving the load.
#include <memory>
#include <new>
#include <stdexcept>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/Exceptions.h"

// Target: the image being filled (nil: none). A flag already set when the read starts is the
// caller's own (a road that counts a frame not taken as failed) and changes nothing here.
template <class TRead>
void IEGuardedRead(const TIEIOProgressRec& Progress, TIEBitmap* Target, TRead&& Read) {
  const bool abortingBefore = Progress.IsAborting();
  Integer width = 0, height = 0;
  TIEPixelFormat format = ieNull;
  bool neededAllocation = true;
  // The reader starts from an image without alpha; the old channel waits here until it is made.
  std::unique_ptr<TIEBitmap> alpha;
  if (Target) {
    width = Target->GetWidth(), height = Target->GetHeight(), format = Target->GetPixelFormat();
    neededAllocation = Target->NeedsAllocation();
    alpha = Target->SetAlphaChannelRef(nullptr);
    // The reader's Allocate then makes the image anew even at its old size and format, and the
    // flag turns False: the image was made.
    Target->SetNeedsAllocation(true);
  }
  // Whether the reader made the image; when it did not, the image is put back as it was.
  auto madeElseRestored = [&] {
    const bool made = !Target->NeedsAllocation() || Target->GetWidth() != width ||
                      Target->GetHeight() != height || Target->GetPixelFormat() != format;
    if (!made) {
      Target->SetNeedsAllocation(neededAllocation);
      Target->SetAlphaChannelRef(std::move(alpha));
    }
    return made;
  };
  try {
    Read();
    if (Target && madeElseRestored() && Progress.IsAborting() && !abortingBefore) Target->FreeImage(true);
    return;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {  // a container asked for more than it can hold
  } catch (const EOutOfMemory&) {       // the image's own storage, or a memory stream's
  }
  Progress.Abort(TIEAbortKind::TooLarge);
  if (Target && madeElseRestored()) Target->FreeImage(true);
}

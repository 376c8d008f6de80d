#pragma once
// A file's header may ask for more memory than the machine gives. Such a failure is bad data like
// any other: the read ends with the aborting flag set, its reason "too large", and no exception
// leaves the load. The image the read was filling is left empty, whatever part of it was made.
#include <new>
#include <stdexcept>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/Exceptions.h"

// Target: the image being filled (nil: none).
template <class TRead>
void IEGuardedRead(const TIEIOProgressRec& Progress, TIEBitmap* Target, TRead&& Read) {
  try {
    Read();
    return;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {  // a container asked for more than it can hold
  } catch (const EOutOfMemory&) {       // the image's own storage, or a memory stream's
  }
  Progress.Abort(TIEAbortKind::TooLarge);
  if (Target) Target->FreeImage(true);
}

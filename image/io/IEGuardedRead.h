#pragma once
// A file's header may ask for more memory than the machine gives. Such a failure is bad data like
// any other: the read ends with the aborting flag set, its reason "too large", and no exception
// leaves the load.
#include <new>
#include <stdexcept>

#include "image/model/core/TIEIOProgressRec.h"

template <class TRead>
void IEGuardedRead(const TIEIOProgressRec& Progress, TRead&& Read) {
  try {
    Read();
  } catch (const std::bad_alloc&) {
    Progress.Abort(TIEAbortKind::TooLarge);
  } catch (const std::length_error&) {
    Progress.Abort(TIEAbortKind::TooLarge);  // a container asked for more than it can hold
  }
}

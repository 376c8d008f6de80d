#pragma once
// A file's header may ask for more memory than the machine gives. Such a failure is bad data like
// any other: the read ends with the aborting flag set, and no exception leaves the load.
#include <new>
#include <stdexcept>

template <class TRead>
void IEGuardedRead(bool& Aborting, TRead&& Read) {
  try {
    Read();
  } catch (const std::bad_alloc&) {
    Aborting = true;
  } catch (const std::length_error&) {
    Aborting = true;  // a container asked for more than it can hold
  }
}

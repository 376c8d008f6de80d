/*
 * Runs a list of steps forwards to start and backwards to stop. FInitialized counts the steps that
 * have started, so a failed start, an explicit Finalize and the destructor all undo just that
 * many, and a second Finalize finds nothing to do.
 */
#include "platform/rtl/Startup.h"

#include <exception>

TStartupList::~TStartupList() {
  try {
    Finalize();
  } catch (...) {
    // A destructor cannot report; an explicit Finalize call does.
  }
}

void TStartupList::Initialize() {
  while (FInitialized < FSteps.size()) {
    const TUnitStep& step = FSteps[FInitialized];
    try {
      if (step.Initialization) step.Initialization();
    } catch (...) {
      std::exception_ptr failure = std::current_exception();
      try {
        Finalize();
      } catch (...) {
      }
      std::rethrow_exception(failure);
    }
    // Counted only after success, so the finalization of a step that raised is not run.
    ++FInitialized;
  }
}

void TStartupList::Finalize() {
  std::exception_ptr first;
  while (FInitialized > 0) {
    // Counted down before the call, so a finalization that raises is not tried again.
    const TUnitStep& step = FSteps[--FInitialized];
    try {
      if (step.Finalization) step.Finalization();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

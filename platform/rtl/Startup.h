#pragma once
// Start-up and shut-down order. Each unit offers one step (an initialization and a finalization);
// the program entry puts the steps in one explicit list. Initializations run in list order, the
// finalizations of those that ran in reverse order. Nothing here depends on static initializers.
#include <vector>

#include "platform/rtl/Types.h"

struct TUnitStep {
  const char* Name;
  void (*Initialization)();  // may be null
  void (*Finalization)();    // may be null
};

class TStartupList {
 public:
  TStartupList() = default;
  TStartupList(std::initializer_list<TUnitStep> steps) : FSteps(steps) {}
  ~TStartupList();  // finalizes whatever is still initialized

  void Add(const TUnitStep& step) { FSteps.push_back(step); }
  // Runs the initializations in order. When one raises, the units already initialized are finalized
  // in reverse and the exception goes on to the caller.
  void Initialize();
  // Runs the finalizations of the initialized units in reverse. A finalization that raises does not
  // keep the others from running; the first exception is raised again at the end.
  void Finalize();
  std::size_t InitializedCount() const { return FInitialized; }

 private:
  std::vector<TUnitStep> FSteps;
  std::size_t FInitialized = 0;
};

#pragma once
// The check that a text control's work stays in proportion to its text: for each action, the
// characters the text calls lay out per character of the text grow no more than twice from 1,000
// to 10,000 and 100,000 characters. A search that measured the line again for every place it tried
// grows tenfold each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "support/TextControlWork.h"

// AKind's control made on AParent (a shown form), worked, and freed.
inline void ExpectTextWorkInProportion(THeadlessHost& AHost, TWinControl* AParent, const TTextControlKind& AKind) {
  SCOPED_TRACE(AKind.Name);
  TWinControl* control = AKind.Make(AParent);
  TTextControlWork work(AHost, control, AKind);
  for (TTextAction action : kTextActions) {
    SCOPED_TRACE(TextActionName(action));
    double perCharAtFirst = 0;
    for (int length : {1000, 10000, 100000}) {
      const AnsiString text = LongTextOf(length);
      work.Prepare(text);
      const std::uint64_t laidOut = work.Do(action, text);
      const double perChar = static_cast<double>(laidOut) / length;
      if (length == 1000) perCharAtFirst = std::max(perChar, 1.0);
      // Stops at the first size past the bound: the next would take minutes.
      if (perChar > 2 * perCharAtFirst) {
        ADD_FAILURE() << length << " characters: " << laidOut << " laid out, " << perChar << " a character against "
                      << perCharAtFirst << " at 1,000";
        break;
      }
    }
  }
  delete control;
}

/*
 * Hands out one shared helper object, built on the first request.
 */
#include "controls/editors/dropdown/FilterDropDownEditHelper.h"

DEFINE_METACLASS(TuiFilterDropDownEditHelper)

const TuiFilterDropDownEditHelper* TuiFilterDropDownEditHelper::Instance() {
  static const TuiFilterDropDownEditHelper helper;
  return &helper;
}

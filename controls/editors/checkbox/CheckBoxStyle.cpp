/*
 * Wraps the style's constructor in a captureless lambda, so callers create it through the factory
 * type alone.
 */
#include "controls/editors/checkbox/CheckBoxStyle.h"

DEFINE_METACLASS(TuiCheckBoxStyle)

TuiContainerStyleFactory TuiCheckBoxStyle::Factory() {
  return [](TPersistent* AOwner, bool ADirect, TuiContainerStyle* AParent, Byte AState) {
    return new TuiCheckBoxStyle(AOwner, ADirect, AParent, AState);
  };
}

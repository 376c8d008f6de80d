#pragma once
// The visual-styles manifest of a form: it changes nothing here (controls always have the classic
// look); it exists so that stored forms that hold one load.
#include "platform/rtl/Component.h"

class TXPManifest : public TComponent {
  DECLARE_METACLASS(TXPManifest, TComponent)
 public:
  explicit TXPManifest(TComponent* AOwner) : TComponent(AOwner) {}
};

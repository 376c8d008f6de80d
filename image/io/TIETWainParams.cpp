/*
 * Fills, resets and tears down one component's scanner settings. The constructor makes the
 * capability lists once, and Reset afterwards only empties them.
 */
#include "image/io/TIETWainParams.h"

#include "image/io/TIEImageIO.h"
#include "image/model/viewsupport/IEWindowRoutines.h"

DEFINE_METACLASS(TIETWainParams)

TIETWainParams::TIETWainParams(TIEImageIO* AOwner) : Owner(AOwner) {
  // The lists must exist before Reset runs, since it calls Clear through each pointer.
  for (auto& l : DoubleCapabilities) l = std::make_unique<TIEDoubleList>();
  for (auto& l : IntegerCapabilities) l = std::make_unique<TIEIntegerList>();
  Reset();
}

TIETWainParams::~TIETWainParams() {
  IETW_Shutdown(Link, IEFindWindowHandle(Owner));
  Reset();
}

void TIETWainParams::Reset() {
  Sources.clear();
  SourceListValid = false;
  SelectedSource = 0;
  for (auto& l : DoubleCapabilities) l->Clear();
  for (auto& l : IntegerCapabilities) l->Clear();
  CapabilitiesValid = false;
  Gamma = 2.2;
  ZeroValues = {0, 0};
  UnsetValues = {-1.0, -1.0};
  Frame.fill(0);
  FrameEnabled = false;
  Flags.fill(false);
  // Flags 0 to 3 start on, 4 to 14 off.
  for (int i = 0; i < 4; ++i) Flags[i] = true;
  for (auto& t : Texts) t.clear();
  LastError = 0;
  LastErrorText.clear();
}

#pragma once
// The look an editor's popup takes: an in-place editor's own look, otherwise the look its buttons
// are drawn in.
#include "controls/editors/base/EditHost.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"

// The look a button style stands for (btsDefault and bts3D are the standard look).
TuiLookAndFeelKind LookAndFeelKindOfButtonStyle(TuiEditButtonStyle AStyle);
TuiLookAndFeelKind GetPopupLookAndFeelKind(IuiEditHost* AEdit);

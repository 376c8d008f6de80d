/*
 * Publishes the settings and events the standard dialogs share, with defaults equal to the
 * header's field initialisers.
 */
#include "platform/forms/CommonDialog.h"

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TCommonDialog)

BEGIN_PUBLISHED_TABLE(TCommonDialog)
  Prop("Ctl3D", &Self::Ctl3D, &Self::SetCtl3D).Default(true),
  Prop("HelpContext", &Self::HelpContext, &Self::SetHelpContext).Default(Integer(0)),
  Prop("OnShow", &Self::OnShow),
  Prop("OnClose", &Self::OnClose),
END_PUBLISHED_TABLE

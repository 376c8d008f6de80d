#pragma once
// The layers block ("IEIMAGELAYERS"): every layer's properties and image in one stream, which the
// layers-and-objects file embeds. The reader checks every count, length and offset against what
// the stream holds before it changes the view.
#include "image/view/TIEImageView.h"
#include "platform/rtl/Exceptions.h"

DECLARE_EXCEPTION(EIELayersError, Exception)

// Format -1: raw images deflated; any other is a file format code of the I/O component (1 means 8).
void IELayersSaveToStream(TIEImageView& View, TStream& Stream, Integer Format);
// False for a wrong magic or a version of 0 or below (nothing changed), and when a layer image
// cannot be read (the layers read before it stay). A damaged block raises EIELayersError before
// any layer changes.
bool IELayersLoadFromStream(TIEImageView& View, TStream& Stream);

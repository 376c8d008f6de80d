#pragma once
// The image resources section: resolution, IPTC, thumbnail, ICC profile, transparency index, XMP.
#include "image/model/core/IETypes.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;
class TIOParamsVals;
class TPsdOutput;

struct TPsdResourceContext {
  TIOParamsVals& Params;
  TIEBitmap* Target;          // receives the thumbnail when the parameters ask for it
  Integer& TransparentIndex;  // -1 until resource 1047 names one
  bool& ThumbnailTaken;
  // The load, whose cancel stops the thumbnail's decoding.
  const TIEIOProgressRec& Load;
};

// Walks the blocks from the position to End. Blocks start at an even distance from Start; names are
// Pascal strings padded to an even size; a block of no data is passed over. A signature other than
// "8BIM" or a block running past End ends the walk.
void PsdReadResources(TStream& Stream, Int64 Start, Int64 End, TPsdResourceContext& Context);

// The section (its length first): resolution, and IPTC, ICC profile, thumbnail and XMP when there
// is any.
void PsdWriteResources(TPsdOutput& Out, Int64 Start, TIOParamsVals& Params);

/*
 * Fills in the metaclass and the published table of each fixture class, which let the streaming
 * code reach their fields by name. An entry binds a name to a field or to a getter and setter;
 * Buddy mixes both, reading its field and writing through SetBuddy. The defaults repeat the
 * initial values of the fields in StreamingFixture.h, so the two must change together: a Width
 * left at 64, for instance, counts as unchanged only while both say 64.
 */
#include "StreamingFixture.h"

#include "platform/rtl/PropInfo.h"


namespace streaming_test {

DEFINE_METACLASS(TTestFont)

BEGIN_PUBLISHED_TABLE(TTestFont)
  Prop("Name", &Self::FName),
  Prop("Size", &Self::FSize).Default(8),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TColumn)

BEGIN_PUBLISHED_TABLE(TColumn)
  Prop("Caption", &Self::FCaption),
  Prop("Width", &Self::FWidth).Default(64),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TTestControl)

BEGIN_PUBLISHED_TABLE(TTestControl)
  Prop("Left", &Self::FLeft).Default(0),
  Prop("Caption", &Self::FCaption),
  Prop("Align", &Self::FAlign).Default(TAlign::alNone),
  Prop("Anchors", &Self::FAnchors).Default(Set<TAnchor>{TAnchor::akLeft, TAnchor::akTop}),
  Prop("Visible", &Self::FVisible).Default(true),
  Prop("Color", &Self::FColor).Default(0).WithIdents(ColorIdents),
  Prop("PasswordChar", &Self::FPasswordChar).Default('\0'),
  Prop("Font", &Self::FFont),
  Prop("Ratio", &Self::GetRatio, &Self::SetRatio),
  Prop("Scale", &Self::FScale),
  Prop("Hint", &Self::FHint),
  Prop("Big", &Self::FBig).Default(0),
  Prop("Buddy", &Self::FBuddy, &Self::SetBuddy),
  Prop("Tag2", &Self::FTag2).Default(0).Stored(&Self::IsTag2Stored),
  Prop("Lines", &Self::FLines),
  Prop("OnClick", &Self::FOnClick),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TTestGrid)

BEGIN_PUBLISHED_TABLE(TTestGrid)
  Prop("Columns", &Self::FColumns),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TTestTimer)

BEGIN_PUBLISHED_TABLE(TTestTimer)
  Prop("Interval", &Self::FInterval).Default(1000),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TTestForm)

BEGIN_PUBLISHED_TABLE(TTestForm)
PUBLISHED_METHODS
  Method("ButtonClick", &Self::ButtonClick),
  Method("Resized", &Self::Resized),
END_PUBLISHED_TABLE

}  // namespace streaming_test

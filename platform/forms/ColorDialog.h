#pragma once
// The colour dialog: 48 basic and 16 custom colour cells, and on request ("Define custom colours")
// a right part with the hue/saturation spectrum, the luminance bar, the preview and the
// Hue/Sat/Lum (0..240) and Red/Green/Blue edits. OK gives the colour in Color.
#include "platform/forms/CommonDialog.h"
#include "platform/rtl/StringList.h"

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
DECLARE_ENUM_NAMES(TColorDialogOption, "cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor")
using TColorDialogOptions = Set<TColorDialogOption>;

// The 48 basic colours, row by row (8 to a row).
extern const TColor BasicDialogColors[48];

class TColorDialog : public TCommonDialog {
  DECLARE_METACLASS(TColorDialog, TCommonDialog)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TColorDialog(TComponent* AOwner);
  ~TColorDialog() override;

  // cdFullOpen opens the right part at once; cdPreventFullOpen disables its button. Every colour
  // here is shown solid, so cdSolidColor and cdAnyColor change nothing.
  bool Execute() override;

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TColorDialogOptions GetOptions() const { return FOptions; }
  void SetOptions(TColorDialogOptions Value) { FOptions = Value; }
  // "ColorA=BBGGRR" .. "ColorP=BBGGRR": the colour value in hex, blue first. Read before the
  // window shows (a missing or bad entry is white) and written back, all sixteen, once it closes,
  // whatever the answer, since colours added to the custom cells are kept either way.
  TStrings* CustomColors() const { return FCustomColors.get(); }
  void SetCustomColors(TStrings* Value) { FCustomColors->Assign(Value); }

 private:
  TColor FColor = clBlack;
  TColorDialogOptions FOptions;
  std::unique_ptr<TStringList> FCustomColors;
};

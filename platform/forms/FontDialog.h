#pragma once
// The font dialog: face, style and size lists with their edits, the effects (strike-out,
// underline, colour) and a sample drawn in the chosen font. Font is copied in before the window
// shows and out on OK.
#include <functional>

#include "platform/forms/CommonDialog.h"

enum TFontDialogOption {
  fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, fdNoOEMFonts,
  fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize,
  fdScalableOnly, fdApplyButton
};
DECLARE_ENUM_NAMES(TFontDialogOption, "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly",
                   "fdForceFontExist", "fdNoFaceSel", "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel",
                   "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp", "fdWysiwyg", "fdLimitSize", "fdScalableOnly",
                   "fdApplyButton")
using TFontDialogOptions = Set<TFontDialogOption>;
enum TFontDialogDevice { fdScreen, fdPrinter, fdBoth };
DECLARE_ENUM_NAMES(TFontDialogDevice, "fdScreen", "fdPrinter", "fdBoth")
using TFDApplyEvent = std::function<void(TObject* Sender, HWND Wnd)>;

// The sizes the size list offers, in points.
extern const Integer FontDialogSizes[16];

class TFontDialog : public TCommonDialog {
  DECLARE_METACLASS(TFontDialog, TCommonDialog)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;

  // fdEffects shows strike-out, underline and colour; fdLimitSize keeps the size within
  // MinFontSize..MaxFontSize (0: no limit); fdFixedPitchOnly lists fixed-pitch faces only;
  // fdForceFontExist refuses a typed face that is not listed; fdApplyButton shows Apply even
  // without OnApply. The other options are accepted and change nothing: every listed face is
  // scalable and of the one character set the system uses.
  bool Execute() override;

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TFontDialogOptions GetOptions() const { return FOptions; }
  void SetOptions(TFontDialogOptions Value) { FOptions = Value; }
  Integer GetMinFontSize() const { return FMinFontSize; }
  void SetMinFontSize(Integer Value) { FMinFontSize = Value; }
  Integer GetMaxFontSize() const { return FMaxFontSize; }
  void SetMaxFontSize(Integer Value) { FMaxFontSize = Value; }
  // Kept for callers; faces are the same for the screen and the printer here.
  TFontDialogDevice GetDevice() const { return FDevice; }
  void SetDevice(TFontDialogDevice Value) { FDevice = Value; }

  // Apply (shown when set): Font takes the choice so far, then OnApply runs with the window.
  TFDApplyEvent OnApply;

 private:
  std::unique_ptr<TFont> FFont;
  TFontDialogOptions FOptions{fdEffects};
  Integer FMinFontSize = 0, FMaxFontSize = 0;
  TFontDialogDevice FDevice = fdScreen;
};

/*
 * Runs the start and end of the painters' shared resources, counted so that nested users share one
 * set. The first InitPaintersUnit installs the painters and a skin finder, then fills the single
 * state behind PainterUnit(); the last DonePaintersUnit empties it again. The accessor functions
 * only read that state, so the pointers they return are owned here and become invalid at the end.
 * Skin names reach a painter through the finder, which asks the extended-style list at each call.
 */
#include "controls/framework/painters/PainterResources.h"

#include <algorithm>

#include "controls/framework/painters/RadioImages.h"
#include "controls/framework/painters/StandardPainters.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "controls/framework/painters/WinXPPainter.h"
#include "platform/forms/ImgList.h"
#include "platform/rtl/StrUtils.h"

namespace {
const char* const kIndicatorNames[] = {"UI_ARROWBITMAP",    "UI_EDITBITMAP",       "UI_INSERTBITMAP",
                                       "UI_MULTIDOTBITMAP", "UI_MULTIARROWBITMAP", "UI_FILTERBITMAP"};

// The sole owner of the shared resources. StartCount is the number of Init calls not yet matched
// by Done.
struct TPainterUnit {
  Integer StartCount = 0;
  std::unique_ptr<TuiExtendedStylePainters> PainterList;
  std::unique_ptr<TImageList> IndicatorImages;
  std::unique_ptr<TBitmap> TrackBitmaps[2];
  std::unique_ptr<TuiSystemPaletteChangedNotifier> Notifier;
  TSize CheckSize{};

  // Also serves a start that failed halfway, since resetting a member that was never made does
  // nothing. The notifier goes first, so its handler cannot run while the radio images are being
  // freed.
  void Free() {
    Notifier.reset();
    TrackBitmaps[0].reset();
    TrackBitmaps[1].reset();
    IndicatorImages.reset();
    FreeSharedRadioImages();
    PainterList.reset();
    CheckSize = TSize{};
  }
};

TPainterUnit& PainterUnit() {
  static TPainterUnit u;
  return u;
}

// The order of kIndicatorNames fixes the image indexes that callers use, so a new name belongs at
// the end. The first picture sets the size before anything is added, and white pixels become
// transparent.
std::unique_ptr<TImageList> LoadIndicatorImages() {
  auto list = std::make_unique<TImageList>(nullptr);
  bool sized = false;
  for (const char* name : kIndicatorNames) {
    TBitmap picture;
    picture.LoadFromResourceName(nullptr, name);
    if (!sized) {
      list->SetWidth(picture.Width());
      list->SetHeight(picture.Height());
      sized = true;
    }
    list->AddMasked(&picture, clWhite);
  }
  return list;
}

// The system bitmap holds 4 columns and 3 rows of boxes, so a 52 x 39 bitmap gives a 13 x 13 cell.
// If it cannot be loaded, info stays zeroed and the size is 0 x 0.
TSize MeasureCheckSize() {
  HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
  BITMAP info{};
  GetObject(bitmap, sizeof(info), &info);
  DeleteObject(bitmap);
  return TSize{info.bmWidth / 4, info.bmHeight / 3};
}

void InstallPainters() {
  SetLookAndFeelPainters({{TuiFlatLookAndFeelPainter::Instance(), TuiStandardLookAndFeelPainter::Instance(),
                           TuiUltraFlatLookAndFeelPainter::Instance(), TuiOffice11LookAndFeelPainter::Instance()},
                          TuiWinXPLookAndFeelPainter::Instance()});
  // The list is looked up when a skin is sought, not captured here, so the finder can be installed
  // before the list exists and answers null while there is none.
  SetSkinPainterFinder([](const AnsiString& ASkinName) {
    TuiCustomLookAndFeelPainterClass painter = nullptr;
    if (TuiExtendedStylePainters* list = ExtendedStylePainterList()) list->FindPainter(ASkinName, painter);
    return painter;
  });
}
}  // namespace

// ---- TuiExtendedStylePainters ----

void TuiExtendedStylePainters::RegisterListener(IuiPainterListListener* AListener) {
  if (std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end()) FListeners.push_back(AListener);
}

void TuiExtendedStylePainters::UnregisterListener(IuiPainterListListener* AListener) { std::erase(FListeners, AListener); }

// AInfo is set only on a match and points into the list, which keeps ownership.
Integer TuiExtendedStylePainters::FindEntry(const AnsiString& AName, TuiExtendedStylePainterInfo*& AInfo) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (SameText(FItems[i]->Name, AName)) {
      AInfo = FItems[i].get();
      return static_cast<Integer>(i);
    }
  return -1;
}

bool TuiExtendedStylePainters::FindPainter(const AnsiString& AName, TuiCustomLookAndFeelPainterClass& APainter) const {
  TuiExtendedStylePainterInfo* info = nullptr;
  if (FindEntry(AName, info) < 0) return false;
  APainter = info->Painter;
  return true;
}

// ---- unit state ----

TuiExtendedStylePainters* ExtendedStylePainterList() { return PainterUnit().PainterList.get(); }
TImageList* uiIndicatorImages() { return PainterUnit().IndicatorImages.get(); }
// AIndex must be 0 or 1, as it indexes the array directly.
TBitmap* uiScrollBarTrackBitmap(Integer AIndex) { return PainterUnit().TrackBitmaps[AIndex].get(); }
TSize uiFixedCheckSize() { return PainterUnit().CheckSize; }
TuiSystemPaletteChangedNotifier* uiPainterColorNotifier() { return PainterUnit().Notifier.get(); }

void RepaintTrackBitmaps() {
  static const TColor on[2] = {clBtnHighlight, cl3DDkShadow}, off[2] = {clBtnFace, clBlack};
  for (Integer i = 0; i < 2; ++i) {
    auto& bitmap = PainterUnit().TrackBitmaps[i];
    if (!bitmap) {
      bitmap = std::make_unique<TBitmap>();
      bitmap->SetSize(8, 8);
    }
    TCanvas* canvas = bitmap->Canvas();
    const COLORREF onColor = ColorToRGB(on[i]), offColor = ColorToRGB(off[i]);
    // Pixels whose x and y differ in parity get the first colour: (1, 0) is "on", (0, 0) and (1,
    // 1) are "off".
    for (Integer y = 0; y < 8; ++y)
      for (Integer x = 0; x < 8; ++x) canvas->SetPixel(x, y, (x % 2) != (y % 2) ? onColor : offColor);
  }
}

void InitPaintersUnit() {
  TPainterUnit& u = PainterUnit();
  if (u.StartCount++ > 0) return;
  try {
    InstallPainters();
    u.PainterList = std::make_unique<TuiExtendedStylePainters>();
    u.IndicatorImages = LoadIndicatorImages();
    RepaintTrackBitmaps();
    u.Notifier = std::make_unique<TuiSystemPaletteChangedNotifier>(true);
    u.Notifier->OnSystemColorsChanged = [](TObject*) {
      if (TuiRadioButtonImageList* radios = SharedRadioImagesIfMade()) radios->Rebuild();
    };
    u.CheckSize = MeasureCheckSize();
  } catch (...) {
    // A failed start is undone completely and the count returns to 0, so a later call tries again
    // from the beginning instead of taking the unit as started.
    u.Free();
    SetLookAndFeelPainters({});
    SetSkinPainterFinder(nullptr);
    u.StartCount = 0;
    throw;
  }
}

void DonePaintersUnit() {
  TPainterUnit& u = PainterUnit();
  // A call without a matching Init does nothing. After two Inits the first Done lowers the count
  // to 1 and returns; the second reaches 0 and frees.
  if (u.StartCount == 0 || --u.StartCount > 0) return;
  u.Free();
  SetLookAndFeelPainters({});
  SetSkinPainterFinder(nullptr);
}

#pragma once
// What all painters share, made when the painter unit starts: the extended-style painter list (the
// registry where skin painters would be found by name; no painter is registered in this program),
// the six indicator pictures, the two checkerboard bitmaps of scroll-bar tracks, the primary
// system-colour notifier that renews the radio images, and the check-box size of the platform.
#include <memory>
#include <vector>

#include "controls/framework/painters/CustomPainter.h"

class TImageList;

class TuiExtendedStylePainterInfo {
 public:
  TuiExtendedStylePainterInfo(const AnsiString& AName, TuiCustomLookAndFeelPainterClass APainter)
      : Name(AName), Painter(APainter) {}
  AnsiString Name;
  TuiCustomLookAndFeelPainterClass Painter;
};

class TuiExtendedStylePainters {
 public:
  TuiExtendedStylePainters() = default;
  TuiExtendedStylePainters(const TuiExtendedStylePainters&) = delete;
  TuiExtendedStylePainters& operator=(const TuiExtendedStylePainters&) = delete;

  void RegisterListener(IuiPainterListListener* AListener);
  void UnregisterListener(IuiPainterListListener* AListener);
  Integer ListenerCount() const { return static_cast<Integer>(FListeners.size()); }
  // The index of the first entry named AName in any letter case, or -1.
  Integer FindEntry(const AnsiString& AName, TuiExtendedStylePainterInfo*& AInfo) const;
  // APainter is left as it is when no entry has the name.
  bool FindPainter(const AnsiString& AName, TuiCustomLookAndFeelPainterClass& APainter) const;
  TuiExtendedStylePainterInfo* EntryAt(Integer AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)).get(); }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }

 private:
  std::vector<std::unique_ptr<TuiExtendedStylePainterInfo>> FItems;
  std::vector<IuiPainterListListener*> FListeners;
};

// Null before the unit starts and after it ends.
TuiExtendedStylePainters* ExtendedStylePainterList();
// The six indicator pictures (8 x 9), by indicator kind 1 .. 6 at indexes 0 .. 5.
TImageList* uiIndicatorImages();
// The brush bitmaps of scroll-bar tracks: 0 normal, 1 pressed.
TBitmap* uiScrollBarTrackBitmap(Integer AIndex);
// (Re)paints the two track bitmaps in the current system colours, making them when missing.
void RepaintTrackBitmaps();
// The check-box cell of the platform's check-box bitmap (a 4 x 3 grid), measured at start-up.
TSize uiFixedCheckSize();
// The primary system-colour notifier of the painter unit (null outside its life).
TuiSystemPaletteChangedNotifier* uiPainterColorNotifier();

// Installs the painters in the look-and-feel and makes the shared resources; runs once however
// often it is entered, and the matching number of Done calls frees them.
void InitPaintersUnit();
void DonePaintersUnit();

#pragma once
// The picking controls of the colour dialog: a grid of colour cells, the hue/saturation
// spectrum and the luminance bar. Each tells of a choice the user made through OnChange; setting
// a value by code is silent.
#include <vector>

#include "platform/forms/ColorHLS.h"
#include "platform/forms/Controls.h"

// Cells in rows, each a swatch in a sunken frame; the current cell has a dark frame around it and
// a focus rectangle while the grid has the focus. Arrow keys move the current cell.
class TColorGrid : public TCustomControl {
  DECLARE_METACLASS(TColorGrid, TCustomControl)
  DECLARE_MESSAGE_TABLE
 public:
  static constexpr int CellWidth = 26, CellHeight = 23;
  TColorGrid(TComponent* AOwner, int ACols, int ARows);

  int Cols() const { return FCols; }
  int Rows() const { return FRows; }
  int CellCount() const { return FCols * FRows; }
  TColor Colors(int Index) const { return FColors.at(static_cast<std::size_t>(Index)); }
  void SetColors(int Index, TColor Value);
  // The current cell, or -1 for none.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  // The swatch of a cell in client coordinates.
  TRect CellRect(int Index) const;
  int CellAtPos(TPoint Pos) const;

  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;

 private:
  void WMGetDlgCode(TMessage& M);
  void WMFocus(TMessage& M);
  void Choose(int Index);
  int FCols, FRows;
  std::vector<TColor> FColors;
  int FItemIndex = -1;
};

// Hue left to right (0..239) and saturation top to bottom (240..0) at the middle luminance, with a
// cross hair at the current hue and saturation. A click or a drag moves the cross.
class TColorSpectrum : public TCustomControl {
  DECLARE_METACLASS(TColorSpectrum, TCustomControl)
 public:
  explicit TColorSpectrum(TComponent* AOwner);
  ~TColorSpectrum() override;
  Word Hue() const { return FHue; }
  Word Saturation() const { return FSaturation; }
  void SetHueSaturation(Word AHue, Word ASaturation);
  // Where a hue and saturation lie in the client area, and back.
  TPoint PointOf(Word AHue, Word ASaturation);
  void ValuesAt(TPoint P, Word& AHue, Word& ASaturation);

  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  TRect Inner();
  void Track(int X, int Y);
  std::unique_ptr<class TBitmap> FImage;  // the spectrum, remade when the size changes
  Word FHue = 0, FSaturation = 0;
};

// A vertical bar from full luminance at the top to black at the bottom for the current hue and
// saturation, with an arrow beside it at the current luminance. A click or a drag moves the arrow.
class TLuminanceBar : public TCustomControl {
  DECLARE_METACLASS(TLuminanceBar, TCustomControl)
 public:
  static constexpr int BarWidth = 12;
  explicit TLuminanceBar(TComponent* AOwner);
  Word Luminance() const { return FLuminance; }
  void SetLuminance(Word Value);
  void SetHueSaturation(Word AHue, Word ASaturation);
  int YOf(Word ALuminance);
  Word LuminanceAt(int Y);

  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  void Track(int Y);
  Word FHue = 0, FSaturation = 0, FLuminance = 0;
};

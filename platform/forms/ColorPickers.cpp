/*
 * Draws three colour-picking controls and turns mouse or key input into values: a grid of colour
 * cells, a hue and saturation field, and a luminance bar. User input goes through Choose or Track,
 * which store the new value and then call OnChange. The public setters only store and repaint, so
 * an owner can update a control from its own OnChange handler without a loop. In the field and the
 * bar the same position-to-value function serves painting and picking, so the colour drawn at a
 * point matches the value picked there.
 */
#include "platform/forms/ColorPickers.h"

#include <algorithm>

#include "platform/forms/Bitmap.h"

DEFINE_METACLASS(TColorGrid)

BEGIN_MESSAGE_TABLE(TColorGrid)
  MESSAGE_HANDLER(WM_GETDLGCODE, &TColorGrid::WMGetDlgCode)
  MESSAGE_HANDLER(WM_SETFOCUS, &TColorGrid::WMFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, &TColorGrid::WMFocus)
END_MESSAGE_TABLE

DEFINE_METACLASS(TColorSpectrum)
DEFINE_METACLASS(TLuminanceBar)

namespace {
void SunkenFrame(TCanvas* Canvas, const TRect& R) {
  // DrawEdge takes a rectangle it may write to, so it gets a copy.
  TRect r = R;
  DrawEdge(Canvas->Handle(), &r, EDGE_SUNKEN, BF_RECT);
}
}  // namespace

// ---- TColorGrid ----

TColorGrid::TColorGrid(TComponent* AOwner, int ACols, int ARows)
    : TCustomControl(AOwner), FCols(ACols), FRows(ARows), FColors(static_cast<std::size_t>(ACols * ARows), clWhite) {
  ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
  SetBounds(0, 0, FCols * CellWidth, FRows * CellHeight);
  SetTabStop(true);
}

void TColorGrid::SetColors(int Index, TColor Value) {
  // A bad index throws std::out_of_range; a negative one turns into a huge unsigned number and
  // throws as well.
  FColors.at(static_cast<std::size_t>(Index)) = Value;
  Invalidate();
}

void TColorGrid::SetItemIndex(int Value) {
  // Anything out of range means no current cell.
  if (Value < -1 || Value >= CellCount()) Value = -1;
  if (FItemIndex == Value) return;
  FItemIndex = Value;
  Invalidate();
}

TRect TColorGrid::CellRect(int Index) const {
  const int col = Index % FCols, row = Index / FCols;
  // The 3-pixel inset on each side leaves room for the sunken frame (2 pixels) and the black frame
  // of the current cell (3 pixels).
  return Bounds(col * CellWidth + 3, row * CellHeight + 3, CellWidth - 6, CellHeight - 6);
}

int TColorGrid::CellAtPos(TPoint Pos) const {
  // Needed because division rounds towards zero: x = -1 would otherwise count as column 0.
  if (Pos.x < 0 || Pos.y < 0) return -1;
  const int col = Pos.x / CellWidth, row = Pos.y / CellHeight;
  return col < FCols && row < FRows ? row * FCols + col : -1;
}

void TColorGrid::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(GetColor());
  c->FillRect(GetClientRect());
  for (int i = 0; i < CellCount(); ++i) {
    const TRect cell = CellRect(i);
    TRect frame = cell;
    InflateRect(&frame, 2, 2);
    SunkenFrame(c, frame);
    c->Brush()->SetColor(FColors[static_cast<std::size_t>(i)]);
    c->FillRect(cell);
  }
  // Drawn after all the cells, because the focus rectangle reaches 5 pixels out from its cell and
  // so into the neighbouring ones.
  if (FItemIndex >= 0) {
    TRect around = CellRect(FItemIndex);
    InflateRect(&around, 3, 3);
    c->Brush()->SetColor(clBlack);
    c->FrameRect(around);
    if (Focused()) {
      InflateRect(&around, 2, 2);
      c->Brush()->SetColor(GetColor());
      c->Font()->SetColor(clBlack);
      c->DrawFocusRect(around);
    }
  }
}

void TColorGrid::Choose(int Index) {
  if (Index < 0 || Index >= CellCount()) return;
  SetItemIndex(Index);
  // Called even if the cell was already current, so clicking it again applies its colour again
  // after the colour was changed elsewhere.
  if (OnChange) OnChange(this);
}

void TColorGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (CanFocus()) SetFocus();
  // A click outside the cells gives -1, which Choose ignores.
  if (Button == mbLeft) Choose(CellAtPos(Point(X, Y)));
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TColorGrid::KeyDown(Word& Key, TShiftState Shift) {
  // With no current cell the keys start from cell 0, so the right arrow goes to cell 1. At an edge
  // the same cell is chosen again rather than wrapping: in an 8-column grid the right arrow on
  // cell 7 stays on 7.
  const int i = FItemIndex < 0 ? 0 : FItemIndex;
  const int col = i % FCols, row = i / FCols;
  switch (Key) {
    case VK_LEFT: Choose(col > 0 ? i - 1 : i); break;
    case VK_RIGHT: Choose(col + 1 < FCols ? i + 1 : i); break;
    case VK_UP: Choose(row > 0 ? i - FCols : i); break;
    case VK_DOWN: Choose(row + 1 < FRows ? i + FCols : i); break;
    case VK_SPACE: Choose(i); break;
    default: TCustomControl::KeyDown(Key, Shift); return;
  }
  // Marks the key as handled. Other keys have returned above with Key unchanged.
  Key = 0;
}

// Without this the dialog would use the arrow keys to move between controls. Tab is not asked for
// and still leaves the grid.
void TColorGrid::WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTARROWS; }

void TColorGrid::WMFocus(TMessage& M) {
  Inherited(TColorGrid::StaticClass(), M);
  // The focus rectangle is drawn only while focused, so gaining or losing the focus needs a
  // repaint.
  Invalidate();
}

// ---- TColorSpectrum ----

TColorSpectrum::TColorSpectrum(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csOpaque};
  SetBounds(0, 0, 202, 192);
}

TColorSpectrum::~TColorSpectrum() = default;

TRect TColorSpectrum::Inner() {
  TRect r = GetClientRect();
  // Leaves out the 2-pixel sunken frame; drawing and picking both use this area.
  InflateRect(&r, -2, -2);
  return r;
}

TPoint TColorSpectrum::PointOf(Word AHue, Word ASaturation) {
  const TRect r = Inner();
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Hue runs left to right and full saturation is at the top. In a field 230 by 188 inside, hue
  // 100 and saturation 120 lie 95 across and 93 down, and ValuesAt turns that point back into 100
  // and 120.
  return Point(r.left + AHue * w / HLSMAX, r.top + (HLSMAX - ASaturation) * (h - 1) / HLSMAX);
}

void TColorSpectrum::ValuesAt(TPoint P, Word& AHue, Word& ASaturation) {
  const TRect r = Inner();
  // The lower bounds keep the divisions by w and h - 1 valid in a control too small to show
  // anything.
  const int w = std::max<int>(1, r.right - r.left), h = std::max<int>(2, r.bottom - r.top);
  // A drag beyond the field sticks to its nearest edge.
  const int x = std::clamp<int>(P.x - r.left, 0, w - 1), y = std::clamp<int>(P.y - r.top, 0, h - 1);
  // The inverse of PointOf, rounding up so that a hue's own column gives that hue back.
  AHue = static_cast<Word>(std::min<int>(HLSMAX - 1, (x * HLSMAX + w - 1) / w));
  ASaturation = static_cast<Word>(HLSMAX - (y * HLSMAX + (h - 2)) / (h - 1));
}

void TColorSpectrum::SetHueSaturation(Word AHue, Word ASaturation) {
  AHue = std::min<Word>(AHue, HLSMAX - 1);
  ASaturation = std::min<Word>(ASaturation, HLSMAX);
  if (AHue == FHue && ASaturation == FSaturation) return;
  FHue = AHue;
  FSaturation = ASaturation;
  // Only the cross hair moves; FImage does not depend on the current values and is kept.
  Invalidate();
}

void TColorSpectrum::Resize() {
  // The picture has the size of the inner area, so it is dropped here and the next Paint builds it
  // anew.
  FImage.reset();
  TCustomControl::Resize();
}

void TColorSpectrum::Paint() {
  TCanvas* c = Canvas();
  const TRect r = Inner();
  const int w = r.right - r.left, h = r.bottom - r.top;
  SunkenFrame(c, GetClientRect());
  if (w <= 0 || h <= 1) return;
  if (!FImage) {
    FImage = std::make_unique<TBitmap>();
    FImage->SetPixelFormat(pf24bit);
    FImage->SetSize(w, h);
    for (int y = 0; y < h; ++y) {
      auto* row = static_cast<Byte*>(FImage->ScanLine(y));
      Word hue = 0, sat = 0;
      for (int x = 0; x < w; ++x) {
        ValuesAt(Point(r.left + x, r.top + y), hue, sat);
        // The field is painted at luminance 120, where the colours are fullest, whatever luminance
        // is set elsewhere.
        const COLORREF rgb = ColorToRGB(ColorHLSToRGB(hue, HLSMAX / 2, sat));
        // A 24-bit bitmap row stores blue, green, red.
        row[3 * x] = GetBValue(rgb);
        row[3 * x + 1] = GetGValue(rgb);
        row[3 * x + 2] = GetRValue(rgb);
      }
    }
  }
  c->Draw(r.left, r.top, FImage.get());
  // The cross hair: four black arms around a gap at the point.
  const TPoint p = PointOf(FHue, FSaturation);
  c->Brush()->SetColor(clBlack);
  for (const TRect& arm : {Rect(p.x - 9, p.y - 1, p.x - 3, p.y + 2), Rect(p.x + 4, p.y - 1, p.x + 10, p.y + 2),
                           Rect(p.x - 1, p.y - 9, p.x + 2, p.y - 3), Rect(p.x - 1, p.y + 4, p.x + 2, p.y + 10)}) {
    TRect shown{};
    // Near an edge the arms are cut off at the inner area so that they do not cover the frame.
    if (IntersectRect(&shown, &arm, &r)) c->FillRect(shown);
  }
}

void TColorSpectrum::Track(int X, int Y) {
  Word hue = 0, sat = 0;
  ValuesAt(Point(X, Y), hue, sat);
  // A drag that stays on the same values reports nothing.
  if (hue == FHue && sat == FSaturation) return;
  SetHueSaturation(hue, sat);
  if (OnChange) OnChange(this);
}

void TColorSpectrum::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) Track(X, Y);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TColorSpectrum::MouseMove(TShiftState Shift, int X, int Y) {
  // The capture test means that a drag begun on another control does not pick colours here.
  if (Shift.Contains(ssLeft) && GetCaptureControl() == this) Track(X, Y);
  TCustomControl::MouseMove(Shift, X, Y);
}

// ---- TLuminanceBar ----

TLuminanceBar::TLuminanceBar(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csOpaque};
  SetBounds(0, 0, BarWidth + 10, 192);
}

int TLuminanceBar::YOf(Word ALuminance) {
  // The 4 is the frame's 2 pixels at the top and at the bottom.
  const int h = ClientHeight() - 4;
  // Luminance 240 is at the top. In a bar 192 high h is 188, so 240 gives y = 2, 120 gives 95 and
  // 0 gives 189.
  return 2 + (HLSMAX - ALuminance) * (h - 1) / HLSMAX;
}

Word TLuminanceBar::LuminanceAt(int Y) {
  const int h = std::max(2, ClientHeight() - 4);
  const int y = std::clamp(Y - 2, 0, h - 1);
  // The inverse of YOf: in the same bar y = 95 gives 240 - (93 * 240 + 186) / 187 = 120.
  return static_cast<Word>(HLSMAX - (y * HLSMAX + (h - 2)) / (h - 1));
}

void TLuminanceBar::SetLuminance(Word Value) {
  Value = std::min<Word>(Value, HLSMAX);
  if (Value == FLuminance) return;
  FLuminance = Value;
  Invalidate();
}

void TLuminanceBar::SetHueSaturation(Word AHue, Word ASaturation) {
  if (AHue == FHue && ASaturation == FSaturation) return;
  // These two only colour the strip; the arrow depends on the luminance alone.
  FHue = AHue;
  FSaturation = ASaturation;
  Invalidate();
}

void TLuminanceBar::Paint() {
  TCanvas* c = Canvas();
  const TRect client = GetClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(GetColor());
  c->FillRect(client);
  SunkenFrame(c, Rect(0, 0, BarWidth, client.bottom));
  // One line per pixel row, each in the colour that a click on it would pick.
  for (int y = 2; y < client.bottom - 2; ++y) {
    c->Brush()->SetColor(ColorHLSToRGB(FHue, LuminanceAt(y), FSaturation));
    c->FillRect(Rect(2, y, BarWidth - 2, y + 1));
  }
  // The arrow points left at the current luminance.
  const int y = YOf(FLuminance);
  c->Brush()->SetColor(clBlack);
  c->Pen()->SetColor(clBlack);
  // The arrow stands in the 10 pixels to the right of the bar, its tip one pixel clear of it.
  c->Polygon({Point(BarWidth + 1, y), Point(BarWidth + 8, y - 5), Point(BarWidth + 8, y + 5)});
}

void TLuminanceBar::Track(int Y) {
  const Word lum = LuminanceAt(Y);
  // Rows that map to the current luminance cause no repaint and no OnChange.
  if (lum == FLuminance) return;
  SetLuminance(lum);
  if (OnChange) OnChange(this);
}

void TLuminanceBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) Track(Y);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TLuminanceBar::MouseMove(TShiftState Shift, int X, int Y) {
  if (Shift.Contains(ssLeft) && GetCaptureControl() == this) Track(Y);
  TCustomControl::MouseMove(Shift, X, Y);
}

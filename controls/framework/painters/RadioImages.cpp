/*
 * Builds radio-button pictures by sampling the platform's drawing once and recolouring it for each
 * combination of state and look. MeasureGeometry finds the circle and the dot, MakePattern turns
 * them into a grid of codes, and FillImages maps the codes through ColorMap into an image list.
 * PaintImage goes from a combination index through IndexMap to an image. Geometry, pattern and
 * index map live in RadioUnit() and not in the list object, so the code is meant for one list at a
 * time, the one SharedRadioImages makes. A change of system colours needs only Rebuild, as the
 * pattern holds no colours.
 */
#include "controls/framework/painters/RadioImages.h"

#include <array>

#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "platform/forms/ImgList.h"

namespace {
using TPattern = std::vector<std::vector<Integer>>;

// IndexMap goes from combination index to image index, with -1 where no image was added.
struct TRadioUnit {
  std::unique_ptr<TuiRadioButtonImageList> List;
  TuiRadioGeometry Geometry;
  TPattern Pattern;
  std::vector<Integer> IndexMap;
};

TRadioUnit& RadioUnit() {
  static TRadioUnit u;
  return u;
}

// A 32-bit bitmap whose pixels are read back as RGB.
std::unique_ptr<TBitmap> NewBitmap(Integer AWidth, Integer AHeight, TColor AFill) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(AWidth, AHeight);
  bitmap->Canvas()->Brush()->SetColor(AFill);
  bitmap->Canvas()->FillRect(TRect{0, 0, AWidth, AHeight});
  return bitmap;
}

// A 32-bit pixel keeps blue in the low byte while a COLORREF keeps red there, so the bytes are
// swapped: 0x00FF8000 becomes RGB(255, 128, 0). Without this, comparisons with ColorToRGB results
// would fail for colours whose red and blue differ.
COLORREF PixelAt(TBitmap* ABitmap, Integer X, Integer Y) {
  const Cardinal p = static_cast<const Cardinal*>(ABitmap->ScanLine(Y))[X];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The pen is black whatever the brush, and MakePattern relies on it: a white brush leaves just the
// outline black, a black brush gives a solid shape. The corner ellipse is one less than the box
// because GDI leaves out the right and bottom edges.
void DrawRoundShape(TBitmap* ABitmap, const TRect& R, TColor ABrush) {
  TCanvas* canvas = ABitmap->Canvas();
  canvas->Pen()->SetColor(clBlack);
  canvas->Brush()->SetColor(ABrush);
  canvas->RoundRect(R.left, R.top, R.right, R.bottom, R.right - R.left - 1, R.bottom - R.top - 1);
}

TuiRadioGeometry MeasureGeometry() {
  TuiRadioGeometry g;
  HBITMAP boxes = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
  BITMAP info{};
  GetObject(boxes, sizeof(info), &info);
  DeleteObject(boxes);
  g.Cell = TSize{info.bmWidth / 4, info.bmHeight / 3};
  const Integer w = g.Cell.cx, h = g.Cell.cy;

  auto cell = NewBitmap(w, h, clBlack);
  TRect r{0, 0, w, h};
  DrawFrameControl(cell->Canvas()->Handle(), &r, DFC_BUTTON, DFCS_BUTTONRADIOMASK | DFCS_FLAT);
  // In the mask drawing, black marks the pixels that belong to the circle.
  auto black = [&](Integer x, Integer y) { return PixelAt(cell.get(), x, y) == RGB(0, 0, 0); };
  Integer left = -1, width = 0, top = -1, height = 0;
  // Counts the columns that hold a black pixel, and the next loop does the same for rows. First
  // column plus count gives the box, which holds because the circle has no empty column or row
  // inside it. Black in columns 1 to 12 gives left 1 and width 12, so right is 13, exclusive.
  for (Integer x = 0; x < w; ++x)
    for (Integer y = 0; y < h; ++y)
      if (black(x, y)) {
        if (left < 0) left = x;
        ++width;
        break;
      }
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      if (black(x, y)) {
        if (top < 0) top = y;
        ++height;
        break;
      }
  g.Circle = TRect{left, top, left + width, top + height};

  cell->Canvas()->Brush()->SetColor(clBlack);
  cell->Canvas()->FillRect(TRect{0, 0, w, h});
  r = TRect{0, 0, w, h};
  DrawFrameControl(cell->Canvas()->Handle(), &r, DFC_BUTTON, DFCS_BUTTONRADIOIMAGE | DFCS_CHECKED | DFCS_FLAT);
  const COLORREF dot = ColorToRGB(clWindowText);
  // The bounds test comes first, so the walks below stop at the cell's edge and never read outside
  // the bitmap.
  auto isDot = [&](Integer x, Integer y) {
    return x >= 0 && y >= 0 && x < w && y < h && PixelAt(cell.get(), x, y) == dot;
  };
  // The dot is measured along one column and one row through the middle of the circle. With top 0
  // and height 12 the upward walk starts at y = 4; if the dot covers rows 4 to 7 it stops at 3, so
  // top is 4, and the downward walk stops at 8, the exclusive bottom. The horizontal walks work
  // the same way.
  const Integer column = left + width / 2 - 1, row = top + height / 2 - 1;
  Integer y = top + height / 2 - 2;
  while (isDot(column, y)) --y;
  g.Dot.top = y + 1;
  for (y = g.Dot.top; isDot(column, y);) ++y;
  g.Dot.bottom = y;
  Integer x = left + width / 2 - 2;
  while (isDot(x, row)) --x;
  g.Dot.left = x + 1;
  for (x = g.Dot.left; isDot(x, row);) ++x;
  g.Dot.right = x;
  return g;
}

// Builds the grid in layers, and the order matters: the outline first, because the fill and the
// ring walks stop at it, then the body, the ring over the body, and the dot over both.
TPattern MakePattern(const TuiRadioGeometry& g) {
  const Integer w = g.Circle.right - g.Circle.left, h = g.Circle.bottom - g.Circle.top;
  TPattern p(static_cast<std::size_t>(h), std::vector<Integer>(static_cast<std::size_t>(w), 0));
  auto at = [&](Integer x, Integer y) -> Integer& { return p[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; };

  auto outer = NewBitmap(w, h, clWhite);
  DrawRoundShape(outer.get(), TRect{0, 0, w, h}, clWhite);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      if (PixelAt(outer.get(), x, y) == RGB(0, 0, 0)) at(x, y) = (h - 1) * (w - 1 - x) < (w - 1) * y ? 2 : 1;

  // Fills each inner row from the middle outward until it meets the outline, so the corners
  // outside the circle keep code 0.
  for (Integer y = 1; y <= h - 2; ++y) {
    for (Integer x = w / 2 - 1; x >= 0 && at(x, y) == 0; --x) at(x, y) = 5;
    for (Integer x = w / 2; x < w && at(x, y) == 0; ++x) at(x, y) = 5;
  }

  // Splits the ring along the same diagonal, but here a tie depends on the half: in a 12 x 12 box
  // (1, 10) gets 3 and (10, 1) gets 4.
  auto ringCode = [&](Integer x, Integer y) {
    const Integer a = (w - x - 1) * (h - 1), b = (w - 1) * y;
    return a < b || (a == b && x > w / 2 - 1) ? 4 : 3;
  };
  auto outline = [&](Integer x, Integer y) { return at(x, y) == 1 || at(x, y) == 2; };
  // Walks from (x, y) by (dx, dy) over cells that are not outline; the whole walk becomes ring
  // on an edge line, else only its last cell.
  auto walk = [&](Integer x, Integer y, Integer dx, Integer dy, bool AWhole) {
    Integer lastX = -1, lastY = -1;
    for (; x >= 0 && y >= 0 && x < w && y < h && !outline(x, y); x += dx, y += dy) {
      if (AWhole) at(x, y) = ringCode(x, y);
      lastX = x, lastY = y;
    }
    // The last cell before the outline is the ring cell. If the walk began on the outline, lastX
    // is still -1 and nothing is marked.
    if (lastX >= 0) at(lastX, lastY) = ringCode(lastX, lastY);
  };
  for (Integer y = 1; y <= h - 2; ++y) {
    const bool edge = y == 1 || y == h - 2;
    walk(w / 2 - 1, y, -1, 0, edge);
    walk(w / 2, y, 1, 0, edge);
  }
  // Columns are walked as well as rows, since rows alone would leave gaps where the circle runs
  // nearly flat at the top and bottom.
  for (Integer x = 1; x <= w - 2; ++x) {
    const bool edge = x == 1 || x == w - 2;
    walk(x, h / 2 - 1, 0, -1, edge);
    walk(x, h / 2, 0, 1, edge);
  }

  auto dot = NewBitmap(w, h, clWhite);
  // The dot was measured in the check-box cell, while the grid starts at the circle's corner: with
  // the circle at left 1, a dot at left 5 moves to 4.
  TRect d = g.Dot;
  OffsetRect(&d, -g.Circle.left, -g.Circle.top);
  DrawRoundShape(dot.get(), d, clBlack);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      if (PixelAt(dot.get(), x, y) == RGB(0, 0, 0)) at(x, y) = 6;
  return p;
}

// The colours of the codes 0 .. 6 for one combination.
std::array<TColor, 7> ColorMap(TuiButtonPaintState AState, bool AChecked, TuiLookAndFeelKind AKind, bool AE, bool AH) {
  TColor body;
  if (AKind == lfOffice11) body = AState == bpsNormal ? clWindow : TuiOffice11LookAndFeelPainter::Instance()->ButtonFaceColor(AState);
  else if (AState == bpsDisabled) body = clBtnFace;
  else if (AKind == lfUltraFlat)
    body = AState == bpsHot ? GetLightHotColor() : AState == bpsPressed ? GetLightDownColor() : clWindow;
  else body = AState == bpsPressed ? clBtnFace : clWindow;

  // Starts with the body colour for ring and dot too, so looks that set no ring show none, and an
  // unchecked button hides its dot. Code 0 lies outside the round mask. A pressed, unchecked
  // lfStandard button ends with clBtnFace for codes 5 and 6.
  std::array<TColor, 7> map{clBlack, clBtnShadow, clBtnHighlight, body, body, body, body};
  const bool active = AState == bpsHot || AState == bpsPressed;
  switch (AKind) {
    case lfFlat: map[3] = map[4] = cl3DLight; break;
    case lfStandard: map[3] = cl3DDkShadow, map[4] = cl3DLight; break;
    case lfUltraFlat:
      map[1] = map[2] = AH || active || (AE && AState != bpsDisabled) ? clHighlight : clBtnShadow;
      break;
    case lfOffice11:
      map[1] = map[2] = AState == bpsDisabled ? Office11Colors[31] : AH || AE || active ? Office11Colors[21] : clBtnText;
      break;
  }
  if (AChecked) map[6] = AState == bpsDisabled ? (AKind == lfOffice11 ? Office11Colors[31] : clBtnShadow) : clWindowText;
  return map;
}
}  // namespace

Integer uiRadioCombinationIndex(TuiButtonPaintState AState, bool AChecked, TuiLookAndFeelKind AKind,
                                bool AHighlightIfEnabled, bool AHighlight) {
  // Each factor is the number of combinations below it, so results do not overlap: state bpsHot
  // (2), checked, kind value 2 and AHighlightIfEnabled give 1 + 4 + 16 + 32 = 53. The four drawn
  // states with kinds 0 to 3 cover 0 to 127.
  return (AState - 1) + 4 * Integer(AChecked) + 8 * Integer(AKind) + 32 * Integer(AHighlightIfEnabled) +
         64 * Integer(AHighlight);
}

// Measuring comes first because image size, mask and pattern all derive from the circle's box. No
// images are made here; FillImages must follow before PaintImage can draw anything.
TuiRadioButtonImageList::TuiRadioButtonImageList() {
  TRadioUnit& u = RadioUnit();
  u.Geometry = MeasureGeometry();
  const Integer w = u.Geometry.Circle.right - u.Geometry.Circle.left;
  const Integer h = u.Geometry.Circle.bottom - u.Geometry.Circle.top;
  FImages = std::make_unique<TImageList>(nullptr);
  FImages->SetWidth(w);
  FImages->SetHeight(h);
  FImages->Masked = true;
  FMask = std::make_unique<TBitmap>();
  FMask->SetMonochrome(true);
  FMask->SetSize(w, h);
  TCanvas* canvas = FMask->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, w, h});
  canvas->Brush()->SetColor(clBlack);
  canvas->Pen()->SetColor(clBlack);
  // The same shape as the outline drawn in MakePattern, so the black, visible part of the mask
  // covers exactly the cells with a code other than 0. Change both together.
  canvas->RoundRect(0, 0, w, h, w - 1, h - 1);
  u.Pattern = MakePattern(u.Geometry);
}

TuiRadioButtonImageList::~TuiRadioButtonImageList() = default;

void TuiRadioButtonImageList::FillImages() {
  // A filled list is left alone, so new colours need Rebuild, which clears it first.
  if (FImages->Count() > 0) return;
  TRadioUnit& u = RadioUnit();
  const Integer w = FImages->GetWidth(), h = FImages->GetHeight();
  TBitmap image;
  image.SetPixelFormat(pf32bit);
  image.SetSize(w, h);
  for (Integer H = 0; H < 2; ++H)
    for (Integer E = 0; E < 2; ++E)
      for (Integer kind = lfFlat; kind <= lfOffice11; ++kind)
        for (Integer checked = 0; checked < 2; ++checked)
          for (Integer state = bpsNormal; state <= bpsDisabled; ++state) {
            const auto s = static_cast<TuiButtonPaintState>(state);
            const auto k = static_cast<TuiLookAndFeelKind>(kind);
            std::array<COLORREF, 7> rgb{};
            const auto map = ColorMap(s, checked != 0, k, E != 0, H != 0);
            // System colours are resolved once per combination, not per pixel; the finished images
            // keep these values until the next Rebuild.
            for (std::size_t i = 0; i < map.size(); ++i) rgb[i] = ColorToRGB(map[i]);
            for (Integer y = 0; y < h; ++y) {
              auto* row = static_cast<Cardinal*>(image.ScanLine(y));
              for (Integer x = 0; x < w; ++x) {
                const COLORREF c = rgb[static_cast<std::size_t>(u.Pattern[std::size_t(y)][std::size_t(x)])];
                // Puts red back into the high byte, the reverse of PixelAt.
                row[x] = (Cardinal(GetRValue(c)) << 16) | (Cardinal(GetGValue(c)) << 8) | GetBValue(c);
              }
            }
            const Integer index = FImages->Add(&image, FMask.get());
            const auto combination = static_cast<std::size_t>(CombinationIndex(s, checked != 0, k, E != 0, H != 0));
            // New slots start at -1, so a combination that has no image is told apart from image
            // 0.
            if (u.IndexMap.size() <= combination) u.IndexMap.resize(combination + 1, -1);
            u.IndexMap[combination] = index;
          }
}

void TuiRadioButtonImageList::Rebuild() {
  FImages->Clear();
  RadioUnit().IndexMap.clear();
  FillImages();
}

void TuiRadioButtonImageList::PaintImage(TuiCanvas* ACanvas, Integer X, Integer Y, TColor ABackgroundColor,
                                         TuiLookAndFeelKind AKind, TuiButtonPaintState AState, bool AChecked,
                                         bool AHighlight, bool AHighlightIfEnabled) const {
  // There is no image for bpsDefault; its combination index would name another state's image (or
  // none), so a default radio button is drawn as a normal one.
  if (AState == bpsDefault) AState = bpsNormal;
  const Integer index = ImageIndexOf(CombinationIndex(AState, AChecked, AKind, AHighlightIfEnabled, AHighlight));
  // Nothing is drawn for a combination without an image, for example before the list is filled.
  if (index < 0) return;
  if (ABackgroundColor == clDefault) {
    FImages->Draw(ACanvas->Canvas(), X, Y, index, true);
    return;
  }
  const TSize size = ImageSize();
  // Background and circle are put together off screen, so the corners the mask leaves out show the
  // given colour and the canvas receives one finished picture.
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(size.cx, size.cy);
  const TRect all{0, 0, size.cx, size.cy};
  HBRUSH brush = CreateSolidBrush(ColorToRGB(ABackgroundColor));
  ::FillRect(bitmap->Canvas()->Handle(), &all, brush);
  DeleteObject(brush);
  FImages->Draw(bitmap->Canvas(), 0, 0, index, true);
  ACanvas->Draw(X, Y, bitmap.get());
}

TSize TuiRadioButtonImageList::ImageSize() const { return TSize{FImages->GetWidth(), FImages->GetHeight()}; }

Integer TuiRadioButtonImageList::ImageIndexOf(Integer ACombinationIndex) const {
  const auto& map = RadioUnit().IndexMap;
  return ACombinationIndex >= 0 && static_cast<std::size_t>(ACombinationIndex) < map.size()
             ? map[static_cast<std::size_t>(ACombinationIndex)]
             : -1;
}

TuiRadioButtonImageList* SharedRadioImages() {
  TRadioUnit& u = RadioUnit();
  if (!u.List) {
    u.List = std::make_unique<TuiRadioButtonImageList>();
    u.List->FillImages();
  }
  return u.List.get();
}

TuiRadioButtonImageList* SharedRadioImagesIfMade() { return RadioUnit().List.get(); }
const TuiRadioGeometry& uiRadioGeometry() { return RadioUnit().Geometry; }
const std::vector<std::vector<Integer>>& uiRadioPattern() { return RadioUnit().Pattern; }

// The geometry stays as it was until a new list measures again. A later SharedRadioImages call
// builds everything anew.
void FreeSharedRadioImages() {
  TRadioUnit& u = RadioUnit();
  u.List.reset();
  u.IndexMap.clear();
  u.Pattern.clear();
}

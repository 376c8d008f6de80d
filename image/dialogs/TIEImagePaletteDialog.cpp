#include "image/dialogs/TIEImagePaletteDialog.h"

#include "image/model/core/IEUtils.h"
#include "platform/forms/Button.h"
#include "platform/forms/Canvas.h"

DEFINE_METACLASS(TIEImagePaletteDialog)

namespace {
constexpr Integer kCell = 16;
constexpr Integer kColumns = 32;
}  // namespace

TIEImagePaletteDialog::TIEImagePaletteDialog(TComponent* AOwner) : TForm(AOwner) {
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetBorderStyle(bsDialog);
  SetCaption("Palette");
  SetHeight(199);
  SetWidth(520);
  SetPosition(poScreenCenter);
  OnPaint = [this](TObject* Sender) { PaintCells(Sender); };
  OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) { CellsMouseMove(Sender, Shift, X, Y); };
  OnClick = [this](TObject* Sender) { CellsClick(Sender); };
  CancelButton = new TButton(this);
  CancelButton->SetParent(this);
  CancelButton->SetModalResult(mrCancel);
  CancelButton->SetCaption("&Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetLeft(4);
  CancelButton->SetTop(136);
}

void TIEImagePaletteDialog::SetPalette(const TIERGBTriple* APalette, Integer Count) {
  Palette = APalette;
  PaletteCount = APalette ? Count : 0;
}

bool TIEImagePaletteDialog::Execute() { return ShowModal() == mrOk; }

TRect TIEImagePaletteDialog::CellRect(Integer Index) {
  const Integer column = Index % kColumns, row = Index / kColumns;
  return TRect{kCell * column + 1, kCell * row + 1, kCell * column + kCell, kCell * row + kCell};
}

Integer TIEImagePaletteDialog::EntryAt(Integer X, Integer Y) const {
  // Left of, above or right of the 32 columns is outside the grid, not a cell of another row.
  if (X < 1 || Y < 1 || X > kCell * kColumns) return -1;
  const Integer index = (X - 1) / kCell + (Y - 1) / kCell * kColumns;
  return index < PaletteCount ? index : -1;
}

void TIEImagePaletteDialog::PaintCells(TObject*) {
  TCanvas* canvas = Canvas();
  for (Integer i = 0; i < PaletteCount; ++i) {
    canvas->Brush()->SetColor(IEColorSwapRB(Palette[i]));
    canvas->Pen()->SetColor(i == SelectedIndex ? clBlack : clWhite);
    canvas->Rectangle(CellRect(i));
  }
}

void TIEImagePaletteDialog::CellsMouseMove(TObject* Sender, TShiftState, int X, int Y) {
  const Integer index = EntryAt(X, Y);
  if (index < 0 || index == SelectedIndex) return;
  SelectedIndex = index;
  PaintCells(Sender);
}

void TIEImagePaletteDialog::CellsClick(TObject*) {
  // A click before the mouse touched any cell picks nothing.
  if (SelectedIndex < 0 || SelectedIndex >= PaletteCount) return;
  ChosenColor = IEColorSwapRB(Palette[SelectedIndex]);
  SetModalResult(mrOk);
}

#include "image/dialogs/TIEImagePaletteDialog.h"

#include "image/model/core/IEUtils.h"
#include "platform/forms/Button.h"
#include "platform/forms/Canvas.h"
#include "platform/forms/Messages.h"
#include "platform/ui/VirtualKeys.h"

DEFINE_METACLASS(TIEImagePaletteDialog)

BEGIN_MESSAGE_TABLE(TIEImagePaletteDialog)
  MESSAGE_HANDLER(CM_DIALOGKEY, &TIEImagePaletteDialog::CMDialogKey)
END_MESSAGE_TABLE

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

void TIEImagePaletteDialog::CellsMouseMove(TObject*, TShiftState, int X, int Y) { Select(EntryAt(X, Y)); }

void TIEImagePaletteDialog::Select(Integer Index) {
  if (Index < 0 || Index >= PaletteCount || Index == SelectedIndex) return;
  SelectedIndex = Index;
  PaintCells(this);
}

void TIEImagePaletteDialog::CellsClick(TObject*) { PickSelected(); }

void TIEImagePaletteDialog::PickSelected() {
  // A click before the mouse touched any cell picks nothing.
  if (SelectedIndex < 0 || SelectedIndex >= PaletteCount) return;
  ChosenColor = IEColorSwapRB(Palette[SelectedIndex]);
  SetModalResult(mrOk);
}

bool TIEImagePaletteDialog::CellsFocused() { return GetActiveControl() == nullptr && Focused(); }

void TIEImagePaletteDialog::FocusCells() {
  SetActiveControl(nullptr);
  if (HandleAllocated()) ::SetFocus(WindowHandle());
  // The grid shows where the keys act: its first cell when none is outlined yet.
  if (SelectedIndex < 0) Select(0);
}

// The keys of the grid; the others (Esc, Enter on the button) go on to the button.
void TIEImagePaletteDialog::CMDialogKey(TMessage& M) {
  if (PaletteCount > 0 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_CONTROL) >= 0) {
    switch (M.WParam) {
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN: {
        const Integer step = M.WParam == VK_LEFT    ? -1
                             : M.WParam == VK_RIGHT ? 1
                             : M.WParam == VK_UP    ? -kColumns
                                                    : kColumns;
        // The first arrow outlines the first cell (FocusCells); off the grid's edge the outline stays.
        if (SelectedIndex >= 0) Select(SelectedIndex + step);
        FocusCells();
        M.Result = 1;
        return;
      }
      case VK_TAB:
        // Two stops, the grid and the button: either way Tab goes to the other.
        if (CellsFocused()) CancelButton->SetFocus();
        else FocusCells();
        M.Result = 1;
        return;
      case VK_RETURN:
        if (!CellsFocused()) break;
        PickSelected();
        M.Result = 1;
        return;
      default: break;
    }
  }
  Inherited(TIEImagePaletteDialog::StaticClass(), M);
}

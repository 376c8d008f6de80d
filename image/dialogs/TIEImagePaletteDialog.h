#pragma once
// A small modal window that shows the colours of a palette as a grid of 16 x 16 cells, 32 to a row,
// and lets the user pick one with the mouse or the keys: the arrows move the outlined cell (the grid
// takes the keyboard from the button), Enter picks it, Tab goes between the grid and the button,
// Esc cancels. Built in code, without a form description.
#include "image/model/core/IETypes.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Graphics.h"

class TButton;

class TIEImagePaletteDialog : public TForm {
  DECLARE_METACLASS(TIEImagePaletteDialog, TForm)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TIEImagePaletteDialog(TComponent* AOwner);

  // Borrows Count entries (blue, green, red) that stay alive while the dialog shows them.
  void SetPalette(const TIERGBTriple* APalette, Integer Count);
  // True when a cell was clicked; ChosenColor then holds its colour.
  bool Execute();

  // The cell of entry Index, right and bottom edges excluded.
  static TRect CellRect(Integer Index);
  // The entry under client point (X, Y); -1 outside the grid or past the palette's end.
  Integer EntryAt(Integer X, Integer Y) const;

  const TIERGBTriple* Palette = nullptr;
  Integer PaletteCount = 0;
  // The cell the mouse touched or the arrows reached last; -1 until the first.
  Integer SelectedIndex = -1;
  TButton* CancelButton = nullptr;
  // The clicked entry's colour, red in the low byte.
  TColor ChosenColor = 0;

 private:
  void PaintCells(TObject* Sender);
  void CellsMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void CellsClick(TObject* Sender);
  void CMDialogKey(TMessage& M);
  // The grid has the keyboard: the form's own window, no control of it.
  bool CellsFocused();
  void FocusCells();
  void Select(Integer Index);
  void PickSelected();
};

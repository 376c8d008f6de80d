/*
 * Draws a square check box or radio button, ticked or not, by handing GDI's DrawFrameControl a
 * state mask.
 */
#include "chart/legend/PlotCheckButton.h"

#include "platform/gdi/Gdi.h"

void DrawCheckButton(int X, int Y, TCanvas* Canvas, bool Checked, TColor, bool CheckBox) {
  RECT R{X, Y, X + CheckButtonSize, Y + CheckButtonSize};
  UINT State = CheckBox ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
  if (Checked) State |= DFCS_CHECKED;
  DrawFrameControl(Canvas->Handle(), &R, DFC_BUTTON, State);
}

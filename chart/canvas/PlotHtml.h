#pragma once
// Texts in the small HTML subset of chart elements: font, size, style, colour, line-break, centring,
// sub- and superscript, rule and image tags, drawn on a chart canvas from a point, or measured by
// the same walk without drawing. The open style tags and the saved fonts are kept on two
// library-wide stacks that outlive each call (calls must not overlap).
#include <memory>

#include "chart/canvas/PlotCanvas.h"
#include "platform/rtl/Exceptions.h"

class TMemoryStream;

DECLARE_EXCEPTION(HtmlParserException, Exception)

// Draws Text with its top-left at X, Y in the canvas's current font, pen and brush, which the tags
// change and leave changed.
void PlotHtmlDrawText(TPlotCanvas* Canvas, int X, int Y, const AnsiString& Text);
// The size the text would take, by the same walk from (0, 0) without drawing.
TSize PlotHtmlTextSize(TPlotCanvas* Canvas, const AnsiString& Text);

// The image tag's sources. Neither is set in this system, so an image tag draws the missing-image box.
// A new graphic for an upper-case file extension ("BMP"), or null.
using TPlotHtmlGraphicProc = std::unique_ptr<TGraphic> (*)(const AnsiString& Extension);
// Loads an address into the stream; 0 on success.
using TPlotHtmlLoadProc = int (*)(const AnsiString& Address, TMemoryStream* Stream);
extern TPlotHtmlGraphicProc PlotHtmlGraphicProc;
extern TPlotHtmlLoadProc PlotHtmlLoadProc;

// The stacks are emptied, and the canvas's HTML output bound to PlotHtmlDrawText (finalization
// unbinds it).
void PlotHtmlInitialization();
void PlotHtmlFinalization();
// Depths of the library-wide stacks (for checking what earlier texts left behind).
int PlotHtmlTagStackDepth();
int PlotHtmlFontStackDepth();

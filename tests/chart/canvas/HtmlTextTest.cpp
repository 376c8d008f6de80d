// Texts in the HTML subset: tags, fonts saved and restored, colours, entities, images, the
// library-wide stacks, errors, and measuring that agrees with what is drawn.
#include "ChartTestSupport.h"
#include "chart/canvas/PlotHtml.h"
#include "chart/canvas/PlotPens.h"

using namespace gdi;

namespace {

// Starts the HTML renderer after the canvas set-up and ends it before the canvas tear-down. The
// tag and font stacks belong to the library and not to a canvas, so the depths the tests expect
// count on a fresh start for each test.
class HtmlTextTest : public ChartCanvasTest {
 protected:
  void SetUp() override {
    ChartCanvasTest::SetUp();
    PlotHtmlInitialization();
  }
  void TearDown() override {
    PlotHtmlFinalization();
    ChartCanvasTest::TearDown();
  }
  // Brings a canvas to a known font. Tags may leave the font changed after a text, so pictures and
  // sizes can be compared only when both sides start from here.
  static void UseFont(TPlotCanvas& C) {
    C.Font->SetName("Arial");
    C.Font->SetSize(12);
    C.Font->SetStyle({});
    C.Font->SetColor(clBlack);
  }
};

// One text run of a recorded metafile: where it went, its text and its advance.
struct TextRun {
  int X, Y;
  std::string Text;
  int Width;
};

// Collects the text records in drawing order. The indices count 32-bit words after the 8-byte
// record header: 7 and 8 hold the reference point, 9 the number of characters and 16 the byte
// offset of the advances.
std::vector<TextRun> TextRuns(const std::vector<EmfRecord>& Records) {
  std::vector<TextRun> runs;
  for (const EmfRecord& r : Records) {
    if (r.Type != EMR_EXTTEXTOUTW) continue;
    TextRun run{int(r.Params[7]), int(r.Params[8]), {}, 0};
    const DWORD n = r.Params[9];
    // The text is UTF-16, two characters to a word with the first in the low half: character 3 is
    // the high half of Params[18]. The cast to char keeps one byte, enough for the ASCII texts
    // used here.
    for (DWORD i = 0; i < n; ++i) run.Text += char((r.Params[17 + i / 2] >> (16 * (i % 2))) & 0xFFFF);
    // The offset counts bytes from the start of the record, header included. Offset 80 becomes (80
    // - 8) / 4 = index 18.
    const size_t dx = (r.Params[16] - 8) / 4;
    // The sum of the advances is how far the run moves the pen, which is where a following run on
    // the line has to start.
    for (DWORD i = 0; i < n; ++i) run.Width += int(r.Params[dx + i]);
    runs.push_back(run);
  }
  return runs;
}

// Counts the font creation records with the given weight. Word 0 is the handle and the LOGFONT
// follows it, which puts the weight at word 5.
int FontsOfWeight(const std::vector<EmfRecord>& Records, int Weight) {
  int n = 0;
  for (const EmfRecord& r : Records) n += r.Type == EMR_EXTCREATEFONTINDIRECTW && int(r.Params[5]) == Weight;
  return n;
}

}  // namespace

TEST_F(HtmlTextTest, StyleTagsAndTheTagStack) {
  BitmapCanvas plain(200, 40), closed(200, 40), popped(200, 40);
  for (BitmapCanvas* c : {&plain, &closed, &popped}) UseFont(c->canvas);
  // This leaves one open tag behind, and the next text finds it although it is drawn on another
  // canvas: its own <B> takes the depth to 2 and "</>" back to 1.
  PlotHtmlDrawText(&closed.canvas, 2, 2, "a<B>b</B>c");
  // The closing tag removes the style but leaves the tag open on the stack.
  EXPECT_EQ(PlotHtmlTagStackDepth(), 1);
  EXPECT_FALSE(closed.canvas.Font->GetStyle().Contains(fsBold));
  PlotHtmlDrawText(&popped.canvas, 2, 2, "a<B>b</>c");
  EXPECT_EQ(PlotHtmlTagStackDepth(), 1);  // "</>" took its own tag back off
  EXPECT_EQ(Picture(closed.bitmap), Picture(popped.bitmap));
  // The bold b is wider than a plain one.
  PlotHtmlDrawText(&plain.canvas, 2, 2, "abc");
  EXPECT_GT(Ink(closed.bitmap).right, Ink(plain.bitmap).right);

  // A "</>" with nothing open closes nothing; one left by an earlier text closes that text's tag.
  PlotHtmlInitialization();
  BitmapCanvas bare(200, 40), joined(200, 40);
  UseFont(bare.canvas);
  UseFont(joined.canvas);
  PlotHtmlDrawText(&bare.canvas, 2, 2, "a</>b");
  PlotHtmlDrawText(&joined.canvas, 2, 2, "a");
  // The tag splits the text into two runs, so the reference is drawn in two parts as well, the
  // second moved on by the width of the first.
  PlotHtmlDrawText(&joined.canvas, 2 + joined.canvas.TextWidth("a"), 2, "b");
  EXPECT_EQ(Picture(bare.bitmap), Picture(joined.bitmap));
  EXPECT_EQ(PlotHtmlTagStackDepth(), 0);
  PlotHtmlDrawText(&bare.canvas, 2, 20, "<I>x");
  bare.canvas.Font->SetStyle({fsItalic, fsBold});
  // The <I> was opened by the previous call and bold was set by hand in between. Closing the tag
  // takes off italic alone and keeps the bold.
  PlotHtmlDrawText(&bare.canvas, 2, 20, "</>");
  EXPECT_EQ(bare.canvas.Font->GetStyle(), TFontStyles{fsBold});
  EXPECT_EQ(PlotHtmlTagStackDepth(), 0);
}

TEST_F(HtmlTextTest, FontTagsSaveAndRestoreTheFont) {
  BitmapCanvas c(300, 60);
  UseFont(c.canvas);
  const int h12 = c.canvas.TextHeight("W");
  PlotHtmlDrawText(&c.canvas, 2, 2, "<FONT COLOR=#FF0000 SIZE=+4>R");
  // A size with a sign is relative: 12 + 4 = 16. The font keeps it after the call because the tag
  // is still open.
  EXPECT_EQ(c.canvas.Font->GetSize(), 16);
  EXPECT_EQ(ColorToRGB(c.canvas.Font->GetColor()), RGB(255, 0, 0));
  EXPECT_GT(Ink(c.bitmap, RGB(255, 0, 0)).bottom - Ink(c.bitmap, RGB(255, 0, 0)).top, h12 * 2 / 3);
  // The closing tag comes in a separate call, so the saved font has to outlive the text that saved
  // it.
  PlotHtmlDrawText(&c.canvas, 2, 2, "</FONT>");
  EXPECT_EQ(c.canvas.Font->GetSize(), 12);
  EXPECT_EQ(c.canvas.Font->GetColor(), clBlack);
  EXPECT_EQ(PlotHtmlFontStackDepth(), 0);

  // Restoring brings back the styles the font had when it was saved.
  PlotHtmlDrawText(&c.canvas, 2, 2, "<B><I><FONT COLOR=RED NAME=\"Courier New\" WEIGHT=NORMAL>t</FONT>");
  EXPECT_EQ(c.canvas.Font->GetStyle(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(c.canvas.Font->GetName(), "Arial");
  // "</>" right after a tag that saved the font restores it instead of closing a style.
  c.canvas.Font->SetStyle({});
  PlotHtmlDrawText(&c.canvas, 2, 2, "<BIG></>");
  EXPECT_EQ(c.canvas.Font->GetSize(), 12);

  // Names work in either case and with the cl prefix. The two number forms differ in byte order:
  // "$" has blue first, so $0000FF is red, while "#" has red first, so #102030 has red 0x10.
  const struct {
    const char* Colour;
    COLORREF Rgb;
  } colours[] = {{"blue", RGB(0, 0, 255)}, {"GREEN", RGB(0, 128, 0)},  {"LIME", RGB(0, 255, 0)},
                 {"clNavy", RGB(0, 0, 128)}, {"$0000FF", RGB(255, 0, 0)}, {"#102030", RGB(0x10, 0x20, 0x30)}};
  for (const auto& k : colours) {
    // These tags are not closed, so each turn leaves another saved font on the stack; only the
    // current colour matters here.
    PlotHtmlDrawText(&c.canvas, 2, 2, AnsiString("<FONT COLOR=") + k.Colour + ">");
    EXPECT_EQ(ColorToRGB(c.canvas.Font->GetColor()), k.Rgb) << k.Colour;
  }
  // The style list runs over commas and blanks up to the next field. A size without a sign is
  // absolute, so this gives 9 and not a change of the current size.
  PlotHtmlDrawText(&c.canvas, 2, 2, "<FONT WEIGHT=BOLD, UNDERLINE, STRIKE SIZE=9>");
  EXPECT_EQ(c.canvas.Font->GetStyle(), (TFontStyles{fsBold, fsUnderline, fsStrikeOut}));
  EXPECT_EQ(c.canvas.Font->GetSize(), 9);
}

TEST_F(HtmlTextTest, SubscriptsEntitiesAndLines) {
  BitmapCanvas sub(120, 80), plain(120, 80);
  UseFont(sub.canvas);
  UseFont(plain.canvas);
  const int line = sub.canvas.TextLineHeight();
  PlotHtmlDrawText(&sub.canvas, 2, 2, "x<SUB>2</SUB>");
  PlotHtmlDrawText(&plain.canvas, 2, 2, "x2");
  const TRect x = Ink(plain.bitmap);
  const TRect s = Ink(sub.bitmap);
  EXPECT_GT(s.bottom, x.bottom + line / 2);  // the 2 sits a line lower
  // Closing the subscript leaves the font at the size it had before.
  EXPECT_EQ(sub.canvas.Font->GetSize(), 12);

  BitmapCanvas entity(120, 40), written(120, 40);
  UseFont(entity.canvas);
  UseFont(written.canvas);
  // The entity must come out as a plain character and not open a tag; the reference goes through
  // TextOut, which bypasses the HTML renderer.
  PlotHtmlDrawText(&entity.canvas, 2, 2, "1&lt;2");
  written.canvas.TextOut(2, 2, "1<2");
  EXPECT_EQ(Picture(entity.bitmap), Picture(written.bitmap));

  const TSize two = PlotHtmlTextSize(&plain.canvas, "ab<BR>cdef");
  // The width is that of the widest line, here the second one.
  EXPECT_EQ(two.cx, plain.canvas.TextWidth("cdef"));
  // One <BR> counts as one line height: the expected height is the step down to the last line.
  EXPECT_EQ(two.cy, line);
  const TSize one = PlotHtmlTextSize(&plain.canvas, "abcdef");
  EXPECT_EQ(one.cx, plain.canvas.TextWidth("abcdef"));
}

TEST_F(HtmlTextTest, MeasuringAgreesWithTheRecordedRuns) {
  MetafileCanvas m(400, 200);
  UseFont(m.canvas);
  const AnsiString text = "ab<B>cd</B>e<BR>f<FONT SIZE=+6>gh</FONT>i";
  const TSize size = PlotHtmlTextSize(&m.canvas, text);
  // Measuring walks the same tags as drawing, so the font is set again to give both the same
  // start.
  UseFont(m.canvas);
  PlotHtmlDrawText(&m.canvas, 0, 0, text);
  const auto records = m.Records();
  const std::vector<TextRun> runs = TextRuns(records);
  // Each tag ends a run, so the two lines give three runs each.
  ASSERT_EQ(runs.size(), 6u);
  const char* texts[] = {"ab", "cd", "e", "f", "gh", "i"};
  int right = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].Text, texts[i]);
    // Each run starts where the one before it on its line ended.
    if (i > 0 && runs[i].Text != "f") { EXPECT_EQ(runs[i].X, runs[i - 1].X + runs[i - 1].Width) << runs[i].Text; }
    // The rightmost end over both lines, to be compared with the measured width.
    right = std::max(right, runs[i].X + runs[i].Width);
  }
  // "f" is the first run after the <BR>: it returns to the left edge and lies lower than "ab".
  EXPECT_EQ(runs[3].X, 0);
  EXPECT_GT(runs[3].Y, runs[0].Y);
  EXPECT_EQ(size.cx, right);
  EXPECT_GE(FontsOfWeight(records, FW_BOLD), 1);
}

TEST_F(HtmlTextTest, ImagesWithoutSourcesDrawTheMissingBox) {
  BitmapCanvas c(100, 80);
  UseFont(c.canvas);
  PlotHtmlDrawText(&c.canvas, 10, 10, "<IMG SRC=a.bmp>");
  // Without a picture or a given size the box is 40 x 40, with its corner at the text position.
  EXPECT_EQ(Ink(c.bitmap), (TRect{10, 10, 50, 50}));
  EXPECT_EQ(c.At(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(c.At(30, 30), RGB(255, 0, 0));  // on the cross
  // A point inside the box but off both diagonals stays white, so the box is an outline with a
  // cross and not a filled area.
  EXPECT_EQ(c.At(20, 30), RGB(255, 255, 255));
  EXPECT_EQ(c.At(49, 11), RGB(255, 0, 0));
  BitmapCanvas sized(100, 80);
  // The given width and height replace the 40 x 40, and the file name may stand in quotes.
  PlotHtmlDrawText(&sized.canvas, 0, 0, "<IMG WIDTH=20 HEIGHT=10 SRC=\"b.png\">");
  EXPECT_EQ(Ink(sized.bitmap), (TRect{0, 0, 20, 10}));
  BitmapCanvas none(100, 80);
  PlotHtmlDrawText(&none.canvas, 0, 0, "<IMG WIDTH=20>");
  // A right edge of -1 means no ink at all: an <IMG> without SRC draws no box.
  EXPECT_EQ(Ink(none.bitmap).right, -1);
}

TEST_F(HtmlTextTest, RulesAndCentredRuns) {
  BitmapCanvas c(200, 60);
  UseFont(c.canvas);
  PlotHtmlDrawText(&c.canvas, 10, 5, "<HR>");
  EXPECT_EQ(Ink(c.bitmap), (TRect{10, 5, 110, 6}));  // a grey rule 100 pixels long at the start
  EXPECT_EQ(c.At(50, 5), RGB(128, 128, 128));
  // Centred text sits in the middle of the canvas' bounds.
  BitmapCanvas centred(200, 60);
  UseFont(centred.canvas);
  PlotHtmlDrawText(&centred.canvas, 0, 5, "<CENTER>mmm");
  const TRect ink = Ink(centred.bitmap);
  // The canvas is 200 wide, so its middle is 100 even though the text was placed at 0. The
  // tolerance covers the blank space around the glyphs.
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
}

TEST_F(HtmlTextTest, MalformedTagsRaise) {
  BitmapCanvas c(100, 40);
  UseFont(c.canvas);
  try {
    // The message quotes the text from the unclosed "<" onwards, not the whole text.
    PlotHtmlDrawText(&c.canvas, 0, 0, "ab<B cd");
    FAIL() << "no exception";
  } catch (const HtmlParserException& e) {
    EXPECT_EQ(e.Message(), "Missing > at <B cd");
  }
  const struct {
    const char* Text;
    const char* Message;
  } bad[] = {{"<FONT FACE=Arial>", "Unknown field in FONT: FACE"},
             {"<FONT WEIGHT=BOLD,HEAVY>", "Unknown field in FONT WEIGHT=BOLD,HEAVY"}};
  // Unknown fields must raise an Exception of another type than HtmlParserException. That type is
  // caught first so that it fails the case and is not taken for the expected one.
  for (const auto& b : bad) {
    try {
      PlotHtmlDrawText(&c.canvas, 0, 0, b.Text);
      FAIL() << b.Text;
    } catch (const HtmlParserException&) {
      FAIL() << "parser exception for " << b.Text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), b.Message);
    }
  }
}

TEST_F(HtmlTextTest, TheCanvasDrawsHtmlThroughTheRenderer) {
  BitmapCanvas html(120, 40), plain(120, 40);
  UseFont(html.canvas);
  UseFont(plain.canvas);
  html.canvas.TextOutEx(2, 2, "<B>W</B>", true);
  plain.canvas.TextOutEx(2, 2, "<B>W</B>", false);
  EXPECT_LT(Ink(html.bitmap).right, Ink(plain.bitmap).right);  // the tags themselves are not drawn
  // Without the renderer the canvas draws the tags as ordinary characters, just as with the HTML
  // flag off. TearDown calls the finalization once more, so it has to bear being called twice.
  PlotHtmlFinalization();
  BitmapCanvas unbound(120, 40);
  UseFont(unbound.canvas);
  unbound.canvas.TextOutEx(2, 2, "<B>W</B>", true);
  EXPECT_EQ(Picture(unbound.bitmap), Picture(plain.bitmap));
}

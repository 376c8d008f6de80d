// In-place editing of text and memo objects, memo drawing and the measure hint, on the headless
// host; the renders are saved for the eye with VLET_KEEP_RENDERS.
#include <cstring>

#include "VectFixture.h"
#include "support/ImagePixels.h"
#include "image/view/TIEEdit.h"
#include "image/view/TIETextControl.h"
#include "platform/forms/Bitmap.h"
#include "platform/gdi/Text.h"
#include "platform/ui/VirtualKeys.h"

namespace {
class VectEditTest : public VectUnitsTest {
 protected:
  TCountingVect* V = nullptr;
  Integer Activated = 0, Deactivated = 0;
  void Make(TIEVMouseModes Modes = vmSelectObject) {
    V = MakeVect(260, 160);
    V->SetCenter(false);
    V->SetScrollBars(ssNone);
    ResultImage(V, 200, 120);
    V->SetMouseInteractVt(Modes);
    V->OnActivateTextEdit = [this](TObject*) { ++Activated; };
    V->OnDeactivateTextEdit = [this](TObject*) { ++Deactivated; };
    Host().ProcessMessages();
  }
  hobj AddText(TIEVObjectKind Kind, Integer X1, Integer Y1, Integer X2, Integer Y2, const AnsiString& Text) {
    V->SetObjKind(IEV_TEMPLATE, Kind);
    const hobj h = V->AddNewObject();
    TIEVObjRecord& r = V->ObjRecord(h);
    r.X1 = X1, r.Y1 = Y1, r.X2 = X2, r.Y2 = Y2;
    r.Text = Text;
    if (!r.Font) r.Font = IEVDefaultObjectFont();
    std::strcpy(r.Font->lfFaceName, kGdiTestFaceName);
    r.Font->lfHeight = -12;
    r.PenColor = clBlack;
    Host().ProcessMessages();
    return h;
  }
  void Press(int Vk, std::initializer_list<int> Mods = {}) {
    for (int m : Mods) Host().KeyDown(m);
    Host().PressKey(Vk);
    for (int m : Mods) Host().KeyUp(m);
    Host().ProcessMessages();
  }
  void ClickAt(Integer X, Integer Y) {
    const POINT p = ScreenOf(V, X, Y);
    Host().Click(p.x, p.y);
    Host().ProcessMessages();
  }
  void Keep(const char* Name) {
    if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) {
      TSurfaceView s;
      TIEBitmap shot(V->ClientWidth(), V->ClientHeight(), ie24RGB);
      for (Integer y = 0; y < shot.GetHeight(); ++y)
        for (Integer x = 0; x < shot.GetWidth(); ++x) {
          const POINT p = ScreenOf(V, x, y);
          const COLORREF c = Host().ScreenPixel(p.x, p.y);
          shot.SetPixel24(x, y, TIERGBTriple{Byte(c >> 16), Byte(c >> 8), Byte(c)});
        }
      SavePng(shot, std::string(keep) + "/" + Name + ".png");
    }
  }
};
}  // namespace

TEST_F(VectEditTest, F2EditsATextEnterKeepsItEscUndoesIt) {
  Make();
  const hobj poly = [&] {
    AddKernel(V, 150, 80, 20, 50);
    return V->ObjectsCount() - 1;
  }();
  const hobj h = AddText(iekTEXT, 20, 20, 80, 40, "abc");
  V->SelectObj(poly);
  V->SetFocus();
  Press(VK_F1 + 1);
  EXPECT_FALSE(V->IsEditingText());  // the first selected object is a polyline

  V->UnselectAllObjs();
  V->SelectObj(h);
  Press(VK_F1 + 1);
  ASSERT_TRUE(V->IsEditingText());
  EXPECT_EQ(Activated, 1);
  TIEEdit* e = V->TextEditor();
  EXPECT_TRUE(e->GetVisible());
  EXPECT_TRUE(e->Focused());
  EXPECT_EQ(e->GetText(), "abc");
  // One pixel out on each side: the edit draws its text one pixel in, where the view draws it.
  EXPECT_EQ(e->GetLeft(), 19);
  EXPECT_EQ(e->GetWidth(), 62);
  Press(VK_END);
  Host().TypeText("de");
  Host().ProcessMessages();
  Press(VK_RETURN);
  EXPECT_FALSE(V->IsEditingText());
  EXPECT_EQ(*V->ObjRecord(h).Text, "abcde");
  EXPECT_FALSE(e->GetVisible());
  EXPECT_TRUE(V->Focused());
  EXPECT_EQ(Deactivated, 1);

  // Esc gives back what the edit's undo leaves.
  Press(VK_F1 + 1);
  Press(VK_END);
  Host().TypeText("xyz");
  Host().ProcessMessages();
  Press(VK_ESCAPE);
  EXPECT_FALSE(V->IsEditingText());
  EXPECT_EQ(*V->ObjRecord(h).Text, "abcde");

  // A resize of the view closes the editor, keeping the text.
  Press(VK_F1 + 1);
  ASSERT_TRUE(V->IsEditingText());
  Press(VK_END);
  Host().TypeText("!");
  Host().ProcessMessages();
  V->SetBounds(0, 0, 250, 150);
  Host().ProcessMessages();
  EXPECT_FALSE(V->IsEditingText());
  EXPECT_EQ(*V->ObjRecord(h).Text, "abcde!");

  // A text that may not be edited never opens an editor.
  V->ObjRecord(h).TextEditable = false;
  Press(VK_F1 + 1);
  EXPECT_FALSE(V->IsEditingText());
}

TEST_F(VectEditTest, AutoSizedTextsWidenAsTheyAreTyped) {
  Make();
  const hobj h = AddText(iekTEXT, 20, 20, 40, 40, "a");
  V->ObjRecord(h).TextAutoSize = true;
  V->SelectObj(h);
  V->SetFocus();
  Press(VK_F1 + 1);
  Press(VK_END);
  Integer last = V->ObjRecord(h).X2;
  for (char c : AnsiString("bcd")) {
    Host().TypeText(AnsiString(1, c));
    Host().ProcessMessages();
    EXPECT_EQ(V->ObjRecord(h).X2 - last, 6);  // one advance of the test face
    last = V->ObjRecord(h).X2;
  }
  Keep("text-editing");
  Press(VK_RETURN);
  EXPECT_EQ(V->ObjRecord(h).X2, 20 + 4 * 6);  // the text's own width when it closes
}

TEST_F(VectEditTest, DoubleClickOpensTheMemoEditorAndTheTextGoesBackAtTheEnd) {
  Make();
  const hobj h = AddText(iekMEMO, 30, 20, 150, 90, "memo");
  V->ObjRecord(h).BrushColor = 0xE0FFFF;
  V->ObjRecord(h).BrushStyle = bsSolid;
  V->ObjRecord(h).MemoFixedFormat = false;
  ClickAt(100, 60);
  ClickAt(100, 60);
  ASSERT_TRUE(V->IsEditingText());
  TIETextControl* m = V->MemoEditor();
  EXPECT_TRUE(m->GetVisible());
  EXPECT_TRUE(m->Focused());
  EXPECT_EQ(m->Text(), "memo");
  EXPECT_FALSE(V->ObjRecord(h).Text.has_value());  // the control holds it while open
  EXPECT_EQ(m->GetWidth(), 121);
  Press(VK_END, {VK_CONTROL});
  Press(VK_RETURN);
  Host().TypeText("two");
  Host().ProcessMessages();
  Press(VK_HOME);
  Press(VK_END, {VK_SHIFT});
  Press('B', {VK_CONTROL});
  Keep("memo-editing");
  // The view hands the keyboard on to the open editor.
  V->SetFocus();
  Host().ProcessMessages();
  EXPECT_TRUE(m->Focused());
  Press(VK_ESCAPE);
  EXPECT_FALSE(V->IsEditingText());
  EXPECT_EQ(*V->ObjRecord(h).Text, "memo\ntwo");
  ASSERT_TRUE(V->ObjRecord(h).MemoFormats.has_value());
  EXPECT_EQ(V->ObjRecord(h).MemoFormats->size(), 2u);  // plain and bold, none unused
  EXPECT_EQ(*V->ObjRecord(h).MemoCharFormats, (std::vector<Integer>{0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST_F(VectEditTest, MemosAreDrawnOnTheImageWithTheirFormats) {
  Make();
  const hobj h = AddText(iekMEMO, 20, 20, 120, 80, "left\nbold text that wraps");
  TIEVObjRecord& r = V->ObjRecord(h);
  r.BrushColor = 0xFFFFFF;
  r.BrushStyle = bsSolid;
  r.MemoBorderColor = 0xFF0000;
  TIEMemoFormat plain{}, bold{};
  IEMemoFormat::SetFace(plain, kGdiTestFaceName);
  IEMemoFormat::SetHeight(plain, -12);
  IEMemoFormat::SetBackColor(plain, 0xFFFFFF);
  bold = plain;
  IEMemoFormat::SetStyle(bold, TFontStyles{fsBold});
  IEMemoFormat::SetColor(bold, 0x0000C0);
  r.MemoFormats = std::vector<TIEMemoFormat>{plain, bold};
  r.MemoCharFormats = std::vector<Integer>(r.Text->size(), 1);
  for (Integer i = 0; i < 5; ++i) (*r.MemoCharFormats)[i] = 0;
  r.MemoFixedFormat = false;
  V->Update();
  Host().ProcessMessages();
  TIEBitmap* back = V->BackBuffer();
  // The frame in the border colour, text ink inside, red (bold) ink on the second line.
  EXPECT_TRUE(SameRGB(back->GetPixel24(20, 50), 0, 0, 255));
  Integer black = 0, red = 0;
  for (Integer y = 21; y < 80; ++y)
    for (Integer x = 21; x < 120; ++x) {
      const auto p = back->GetPixel24(x, y);
      black += SameRGB(p, 0, 0, 0) ? 1 : 0;
      red += SameRGB(p, 0xC0, 0, 0) ? 1 : 0;
    }
  EXPECT_GT(black, 20);
  EXPECT_GT(red, 60);
  EXPECT_EQ(r.MemoCharFormats->size(), r.Text->size());  // taken back after drawing
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) SavePng(*back, std::string(keep) + "/memo.png");
}

// The buffered path draws a memo twice: in its colours, then into the alpha plane in the grey of
// its opacity with the canvas's colours kept. The alpha plane must cover exactly what the colours
// cover (frame, box, ink, character backgrounds), so at full opacity the result is the direct
// drawing, and at a lower one each of those pixels is the direct colour blended over the image.
TEST_F(VectEditTest, BufferedMemosBlendExactlyTheirDirectPixels) {
  struct Case {
    const char* Name;
    bool Fixed;
    TBrushStyle Box;
    TPenStyle Border;
  };
  const Case cases[] = {
      {"formats, clear box, black frame", false, bsClear, psSolid},
      {"fixed format, clear box, no frame", true, bsClear, psClear},
      {"formats, filled box, black frame", false, bsSolid, psSolid},
  };
  Make();
  const hobj h = AddText(iekMEMO, 20, 20, 99, 59, "ab x\ncd");
  TIEVObjRecord& r = V->ObjRecord(h);
  r.PenColor = 0x800000;
  r.BrushColor = 0xC0FFC0;
  r.MemoBorderColor = 0x000000;
  r.MemoBackStyle = bsSolid;  // the fixed format's character background
  TIEMemoFormat plain{}, marked{};
  IEMemoFormat::SetFace(plain, kGdiTestFaceName);
  IEMemoFormat::SetHeight(plain, -12);
  IEMemoFormat::SetColor(plain, 0x0000C0);
  IEMemoFormat::SetBackStyle(plain, bsClear);
  marked = plain;
  IEMemoFormat::SetBackColor(marked, 0x00FFFF);
  IEMemoFormat::SetBackStyle(marked, bsSolid);
  TIEBitmap* back = V->BackBuffer();
  const auto at = [&](Integer X, Integer Y) { return back->GetPixel24(V->XBmp2Scr(X), V->YBmp2Scr(Y)); };
  auto render = [&](bool Buffered, Integer Opacity) {
    r.Opacity = Opacity;
    V->SetBufferedObjectDrawing(Buffered);
    V->Update();
    Host().ProcessMessages();
    return ImageRGB(*back);
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    r.MemoFixedFormat = k.Fixed;
    r.BrushStyle = k.Box;
    r.MemoBorderStyle = k.Border;
    r.MemoFormats = std::vector<TIEMemoFormat>{plain, marked};
    r.MemoCharFormats = std::vector<Integer>{0, 0, 0, 0, 0, 1, 1};
    r.Style &= static_cast<Byte>(~ievsVisible);
    const TBytes image = render(false, 255);
    r.Style |= ievsVisible;
    const TBytes direct = render(false, 255);
    EXPECT_EQ(render(true, 255), direct);

    const TBytes blended = render(true, 100);
    if (const char* keep = std::getenv("VLET_KEEP_RENDERS"))
      SavePng(*back, std::string(keep) + "/memo-buffered-" + std::to_string(&k - cases) + ".png");
    Integer covered = 0, wrong = 0;
    for (std::size_t i = 0; i < image.size(); ++i) {
      const bool drawn = direct[i] != image[i];
      covered += drawn ? 1 : 0;
      // Opacity 100 moves each byte toward the memo's by (difference x 100) shr 8, rounding down.
      const Integer want = drawn ? image[i] + (((direct[i] - image[i]) * 100) >> 8) : image[i];
      wrong += blended[i] != want ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
    // The direct drawing itself: frame, ink and the marked characters' backgrounds.
    render(false, 255);
    EXPECT_EQ(SameRGB(at(20, 40), 0, 0, 0), k.Border == psSolid);
    EXPECT_EQ(SameRGB(at(99, 40), 0, 0, 0), k.Border == psSolid);
    EXPECT_EQ(SameRGB(at(90, 50), 0xC0, 0xFF, 0xC0), k.Box == bsSolid);
    const TIERGBTriple cell = at(21 + 5, 21 + 12 + 5);  // the gap after 'c' on the second line
    if (k.Fixed)
      EXPECT_TRUE(SameRGB(cell, 0xC0, 0xFF, 0xC0));
    else
      EXPECT_TRUE(SameRGB(cell, 0xFF, 0xFF, 0));
    EXPECT_GT(covered, 3 * 40);
  }

  // A memo's picture (or the crossed placeholder of a missing one) is drawn only in the coloured
  // pass; the alpha pass must still mark it, or the picture would show only under the text.
  r.BrushStyle = bsClear;
  r.MemoBorderStyle = psClear;
  TIEBitmap picture(10, 10, ie24RGB);
  picture.Fill(0x00FF00);
  V->SetObjBitmap(h, &picture);
  r.MemoHasBitmap = true;
  const TBytes withPicture = render(false, 255);
  EXPECT_TRUE(SameRGB(at(80, 50), 0, 255, 0));
  EXPECT_EQ(render(true, 255), withPicture);
  V->SetObjBitmap(h, nullptr);
  const TBytes crossed = render(false, 255);
  Integer pen = 0;
  for (Integer y = 20; y < 60; ++y)
    for (Integer x = 20; x < 100; ++x) pen += SameRGB(at(x, y), 0, 0, 0x80) ? 1 : 0;
  EXPECT_GT(pen, 2 * 70);
  EXPECT_EQ(render(true, 255), crossed);
}

TEST_F(VectEditTest, TheAreaHintShowsASuperscriptTwoAndKeepsTheByte) {
  Make(vmMeasureArea);
  V->SetMUnitProp(ieuCENTIMETERS);
  V->SetDpiX(254);
  V->SetDpiY(254);
  AnsiString seen;
  V->OnMeasureHint = [&](TObject*, AnsiString& Text, double) { seen = Text; };
  V->SelectRect(10, 10, 110, 60, 0);  // 100 x 50 pixels: 1 x 0.5 cm
  Host().ProcessMessages();
  const POINT p = ScreenOf(V, 150, 100);
  Host().MoveMouse(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(seen, AnsiString("0.50 cm") + '\xB2');
  EXPECT_EQ(V->MeasureHintPos().x, 150);
  // The box: light yellow inside a grey and white frame.
  const POINT in = ScreenOf(V, 157, 107);
  const COLORREF c = Host().ScreenPixel(in.x, in.y);
  EXPECT_EQ(c, 0x60FFFFu);
  Keep("area-hint");
  // A change of unit or of the number format redraws the hint at once.
  V->SetMUnitProp(ieuMILLIMETERS);
  EXPECT_EQ(seen, AnsiString("50.00 mm") + '\xB2');
  V->SetFloatDigits(1);
  EXPECT_EQ(seen, AnsiString("50.0 mm") + '\xB2');
}

TEST_F(VectEditTest, LengthHintsFollowTheDragAndTheHandlerMayRewriteThem) {
  Make(vmDragLength);
  std::vector<AnsiString> texts;
  V->OnMeasureHint = [&](TObject*, AnsiString& Text, double Value) {
    texts.push_back(Text);
    Text = "L=" + Text;
  };
  const POINT a = ScreenOf(V, 10, 10), b = ScreenOf(V, 39, 49);
  Host().MouseDown(a.x, a.y);
  Host().ProcessMessages();
  Host().MoveMouse(b.x, b.y);
  Host().ProcessMessages();
  EXPECT_TRUE(V->MeasureHintShown());
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "50.00 pixels");
  Keep("drag-length");
  Host().MouseUp(b.x, b.y);
  Host().ProcessMessages();
  EXPECT_FALSE(V->MeasureHintShown());
  EXPECT_DOUBLE_EQ(V->LastMeasure(), 50.0);
}

// A save while an editor is open writes what the editor shows, and the editing goes on.
TEST_F(VectEditTest, SavingWhileEditingWritesTheEditorsText) {
  Make();
  const hobj memo = AddText(iekMEMO, 30, 20, 150, 90, "memo");
  const hobj text = AddText(iekTEXT, 20, 100, 80, 115, "abc");
  V->ObjRecord(memo).MemoFixedFormat = false;
  struct TSaved {
    std::optional<AnsiString> Text;
    std::optional<std::vector<Integer>> CharFormats;
  };
  auto saved = [&](hobj h) {
    TMemoryStream s;
    V->SaveObjectsToStream(s);
    s.SetPosition(0);
    TIEVObjectStore copy;
    EXPECT_TRUE(copy.LoadObjectsFromStream(s));
    return TSaved{copy.ObjRecord(h).Text, copy.ObjRecord(h).MemoCharFormats};
  };

  ClickAt(100, 60);
  ClickAt(100, 60);
  ASSERT_TRUE(V->IsEditingText());
  Press(VK_END, {VK_CONTROL});
  Host().TypeText("!");
  Host().ProcessMessages();
  Press(VK_HOME);
  Press(VK_END, {VK_SHIFT});
  Press('B', {VK_CONTROL});
  const TSaved m = saved(memo);
  ASSERT_TRUE(m.Text.has_value());
  EXPECT_EQ(*m.Text, "memo!");
  ASSERT_TRUE(m.CharFormats.has_value());
  EXPECT_EQ(*m.CharFormats, (std::vector<Integer>{1, 1, 1, 1, 1}));
  // The editor still holds the data and the record stays empty until it closes.
  EXPECT_TRUE(V->IsEditingText());
  EXPECT_FALSE(V->ObjRecord(memo).Text.has_value());
  Host().TypeText("?");
  Press(VK_ESCAPE);
  EXPECT_EQ(*V->ObjRecord(memo).Text, "?");

  V->UnselectAllObjs();
  V->SelectObj(text);
  Press(VK_F1 + 1);
  ASSERT_TRUE(V->IsEditingText());
  Press(VK_END);
  Host().TypeText("de");
  Host().ProcessMessages();
  EXPECT_EQ(*saved(text).Text, "abcde");
  EXPECT_EQ(*V->ObjRecord(text).Text, "abc");  // committed only when the editor closes
  Press(VK_RETURN);
  EXPECT_EQ(*V->ObjRecord(text).Text, "abcde");
}

/*
 * Streams forms holding a styled container from a text description into live controls and back,
 * and checks the values at both ends. ReadForm turns text into the binary form and reads it into a
 * new TForm; TextOf goes the opposite way, so the two can be chained into a round trip. TStyledBox
 * publishes the four container styles that the descriptions address, and the fixture must register
 * the control classes before a description naming them is read. Further tests cover omitted
 * default values, the drag kind passed to an inner control, and scaling between pixel densities.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrameworkFixture.h"
#include "controls/framework/containers/Container.h"
#include "controls/framework/control/ScrollBar.h"
#include "platform/forms/Edit.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StringStream.h"

// A container that publishes its four styles, as the editors do.
class TStyledBox : public TuiContainer {
  DECLARE_METACLASS(TStyledBox, TuiContainer)
  DECLARE_PUBLISHED_TABLE
 public:
  using TuiContainer::TuiContainer;
  TuiContainerStyle* GetStyle() const { return Style(); }
  TuiContainerStyle* GetStyleFocused() const { return StyleFocused(); }
  TuiContainerStyle* GetStyleDisabled() const { return StyleDisabled(); }
  TuiContainerStyle* GetStyleHot() const { return StyleHot(); }
  // The setters copy into the container's own style object and do not keep the pointer, so the
  // four style objects stay the container's and the source may be freed afterwards.
  void SetStyle(TuiContainerStyle* V) { Style()->Assign(V); }
  void SetStyleFocused(TuiContainerStyle* V) { StyleFocused()->Assign(V); }
  void SetStyleDisabled(TuiContainerStyle* V) { StyleDisabled()->Assign(V); }
  void SetStyleHot(TuiContainerStyle* V) { StyleHot()->Assign(V); }
};
// The names in this table are the prefixes used in descriptions, such as "StyleHot.Color", so
// renaming one breaks the reading of existing text.
DEFINE_METACLASS(TStyledBox)
BEGIN_PUBLISHED_TABLE(TStyledBox)
  Prop("Style", &Self::GetStyle, &Self::SetStyle),
  Prop("StyleDisabled", &Self::GetStyleDisabled, &Self::SetStyleDisabled),
  Prop("StyleFocused", &Self::GetStyleFocused, &Self::SetStyleFocused),
  Prop("StyleHot", &Self::GetStyleHot, &Self::SetStyleHot),
END_PUBLISHED_TABLE

namespace {

using S = TuiContainerBorderStyle;

// Prints the four edges and not the size: a control at 16, 32 that is 120 wide and 24 high gives
// "16,32,136,56".
std::string StreamingStr(const TRect& R) {
  return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
         std::to_string(R.bottom);
}

// Writes the component in binary and converts that to text. The conversion reads from the current
// position, so the stream has to be rewound after writing. The result is built from pointer and
// size because the stream's memory carries no terminating zero.
std::string TextOf(TComponent* C) {
  TMemoryStream bin, text;
  WriteComponent(&bin, C);
  bin.SetPosition(0);
  ObjectBinaryToText(&bin, &text);
  return std::string(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
}

// The inverse of TextOf. The form has no owner, so the caller must delete it, which the tests do
// through a unique_ptr. Its components are created by the reader, which looks their classes up by
// name.
TForm* ReadForm(const std::string& ADescription) {
  TStringStream source(ADescription.c_str());
  TMemoryStream binary;
  ObjectTextToBinary(&source, &binary);
  // Writing left the position at the end; without the rewind there would be nothing to read.
  binary.SetPosition(0);
  auto* form = new TForm(nullptr);
  ReadComponent(&binary, form);
  return form;
}

// Every style value of every state, a controller, the look-and-feel, drag kind and tab stop.
const char* const kEveryStyleValue =
    "object F: TForm\n"
    "  Left = 0\n  Top = 0\n  Width = 300\n  Height = 160\n"
    "  PixelsPerInch = 96\n  TextHeight = 13\n"
    "  object Box: TStyledBox\n"
    "    Left = 16\n    Top = 16\n    Width = 120\n    Height = 40\n"
    "    DragKind = dkDock\n"
    "    ParentFont = False\n"
    "    TabStop = False\n"
    "    Style.BorderColor = clRed\n"
    "    Style.BorderStyle = cbsSingle\n"
    "    Style.Color = clYellow\n"
    "    Style.Edges = [bLeft, bBottom]\n"
    "    Style.Font.Height = -15\n"
    "    Style.Font.Name = 'Arial'\n"
    "    Style.HotTrack = False\n"
    "    Style.Shadow = True\n"
    "    Style.TransparentBorder = False\n"
    "    Style.LookAndFeel.Kind = lfFlat\n"
    "    Style.StyleController = Controller\n"
    "    Style.TextColor = clBlue\n"
    "    Style.TextStyle = [fsBold]\n"
    "    Style.IsFontAssigned = True\n"
    "    StyleDisabled.BorderColor = clGray\n"
    "    StyleDisabled.BorderStyle = cbsNone\n"
    "    StyleDisabled.Color = clSilver\n"
    "    StyleDisabled.TextColor = clMaroon\n"
    "    StyleDisabled.TextStyle = [fsStrikeOut]\n"
    "    StyleFocused.BorderColor = clGreen\n"
    "    StyleFocused.BorderStyle = cbsThick\n"
    "    StyleFocused.Color = clAqua\n"
    "    StyleFocused.TextColor = clNavy\n"
    "    StyleFocused.TextStyle = [fsItalic]\n"
    "    StyleHot.BorderColor = clPurple\n"
    "    StyleHot.BorderStyle = cbs3D\n"
    "    StyleHot.Color = clLime\n"
    "    StyleHot.TextColor = clOlive\n"
    "    StyleHot.TextStyle = [fsUnderline]\n"
    "  end\n"
    "  object Controller: TuiStyleController\n"
    "  end\n"
    "end\n";

class ContainerStreamingTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The base fixture is set up first, then the classes become known to the reader by name.
    // TearDown undoes this in the opposite order.
    RegisterClass(TStyledBox::StaticClass());
    RegisterClass(TuiScrollBar::StaticClass());
  }
  void TearDown() override {
    UnRegisterClass(TuiScrollBar::StaticClass());
    UnRegisterClass(TStyledBox::StaticClass());
    FrameworkTest::TearDown();
  }
};

TEST_F(ContainerStreamingTest, EveryStyleValueIsReadShownAndWrittenBackEqual) {
  std::unique_ptr<TForm> form(ReadForm(kEveryStyleValue));
  // FindComponent returns null for an unknown name and the cast does not check the type, so the
  // pointers are tested before use.
  auto* box = static_cast<TStyledBox*>(form->FindComponent("Box"));
  auto* controller = static_cast<TuiStyleController*>(form->FindComponent("Controller"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(controller, nullptr);

  TuiContainerStyle* normal = box->Style();
  EXPECT_EQ(normal->ResolveBorderColor(), clRed);
  EXPECT_EQ(normal->ResolveBorderStyle(), S::cbsSingle);
  EXPECT_EQ(normal->ResolveColor(), clYellow);
  EXPECT_EQ(normal->ResolveEdges(), (TuiBorders{bLeft, bBottom}));
  EXPECT_EQ(normal->ResolveFont()->GetHeight(), -15);
  EXPECT_FALSE(normal->ResolveHotTrack());
  EXPECT_TRUE(normal->ResolveShadow());
  EXPECT_FALSE(normal->ResolveTransparentBorder());
  EXPECT_EQ(normal->ResolveLookAndFeel()->GetKind(), lfFlat);
  // The box names its controller before the controller object appears in the description, so the
  // reference can only be resolved once reading has got past the box.
  EXPECT_EQ(normal->ResolveStyleController(), controller);
  EXPECT_EQ(box->GetFakeStyleController(), controller);
  EXPECT_EQ(normal->ResolveTextColor(), clBlue);
  EXPECT_EQ(normal->ResolveTextStyle(), TFontStyles{fsBold});
  EXPECT_EQ(box->StyleFocused()->ResolveBorderStyle(), S::cbsThick);
  EXPECT_EQ(box->StyleDisabled()->ResolveTextColor(), clMaroon);
  EXPECT_EQ(box->StyleHot()->ResolveColor(), clLime);
  EXPECT_EQ(normal->ReadAssignedValues().Bits(), 0x3FFu);  // all ten values
  // 0x187 has five bits set, 1 + 2 + 4 + 0x80 + 0x100, matching the five StyleHot lines in the
  // description: border colour, border style, colour, text colour and text style.
  EXPECT_EQ(box->StyleHot()->ReadAssignedValues().Bits(), 0x187u);
  EXPECT_EQ(box->GetDragKind(), dkDock);
  EXPECT_FALSE(box->GetTabStop());
  // The four styles of one box add up to a single listener on the controller.
  EXPECT_EQ(controller->ListenerCount(), 1);

  // Shown: a yellow interior framed in red on the left and bottom only, with the shadow beside.
  form->Show();
  // Pending messages are handled first so that the window has painted before its pixels are read.
  Host().ProcessMessages();
  const HWND wnd = form->Handle();
  const TPoint o = box->ClientToScreen(TPoint{0, 0});
  auto at = [&](int X, int Y) { return TColor(TestHost().Pixel(wnd, X, Y)); };
  RECT wr;
  GetWindowRect(wnd, &wr);
  // Pixels are addressed from the window's outer corner, including caption and border, so the
  // box's screen position is made relative to that corner.
  const int bx = o.x - wr.left, by = o.y - wr.top;
  EXPECT_EQ(at(bx + 40, by + 15), TColor(ColorToRGB(clYellow)));
  EXPECT_EQ(at(bx, by + 15), TColor(ColorToRGB(clRed)));       // left edge
  // The box is 40 high, rows 0 to 39; the bottom edge is found at row 36 because the shadow takes
  // the rows below it.
  EXPECT_EQ(at(bx + 40, by + 36), TColor(ColorToRGB(clRed)));  // bottom edge, above the shadow band
  EXPECT_NE(at(bx + 40, by), TColor(ColorToRGB(clRed)));       // no top edge

  // Written back: the same description, and reading that one writes it again unchanged.
  const std::string written = TextOf(form.get());
  // The dot in "Style." matters: a plain text search for "Style.Shadow" cannot be satisfied by a
  // line of StyleHot or StyleFocused.
  for (const char* line : {"DragKind = dkDock", "TabStop = False", "Style.BorderColor = clRed",
                           "Style.Edges = [bLeft, bBottom]", "Style.Font.Height = -15", "Style.HotTrack = False",
                           "Style.Shadow = True", "Style.TransparentBorder = False", "Style.LookAndFeel.Kind = lfFlat",
                           "Style.StyleController = Controller", "Style.TextStyle = [fsBold]",
                           "Style.IsFontAssigned = True", "StyleDisabled.BorderStyle = cbsNone",
                           "StyleFocused.TextStyle = [fsItalic]", "StyleHot.Color = clLime",
                           "StyleHot.TextColor = clOlive"})
    EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
  // Only the base style keeps the extended values, and nothing writes the set or the fake link.
  for (const char* absent : {"StyleHot.Shadow", "StyleFocused.Edges", "StyleDisabled.Font", "Style.AssignedValues",
                             "StyleHot.AssignedValues", "FakeStyleController", "StyleHot.LookAndFeel"})
    EXPECT_EQ(written.find(absent), std::string::npos) << absent << "\n" << written;
  // The second form is compared with the text the first one wrote and not with kEveryStyleValue,
  // whose selection and order of lines were put together by hand.
  std::unique_ptr<TForm> again(ReadForm(written));
  EXPECT_EQ(TextOf(again.get()), written);
}

TEST_F(ContainerStreamingTest, UnassignedStylesWriteNothingAndTheTabStopDefaultsOn) {
  // The shortest useful description: no property is given, so what the box reports afterwards
  // comes from its defaults.
  std::unique_ptr<TForm> form(ReadForm("object F: TForm\n  object Box: TStyledBox\n  end\nend\n"));
  auto* box = static_cast<TStyledBox*>(form->FindComponent("Box"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->GetTabStop());
  EXPECT_EQ(box->GetDragKind(), dkDrag);
  EXPECT_TRUE(box->Style()->ReadAssignedValues().Empty());
  const std::string written = TextOf(form.get());
  // For the three state styles the bare name is searched for, so even one stray value of them
  // would be found; the base style is checked value by value.
  for (const char* absent : {"Style.Color", "Style.Font", "Style.BorderStyle", "Style.IsFontAssigned",
                             "StyleFocused", "StyleHot", "StyleDisabled", "Style.LookAndFeel.Kind"})
    EXPECT_EQ(written.find(absent), std::string::npos) << absent << "\n" << written;
  // Being switched on is the default for the tab stop, and dkDrag is the default drag kind, so
  // neither needs a line.
  EXPECT_EQ(written.find("TabStop"), std::string::npos) << written;
  EXPECT_EQ(written.find("DragKind"), std::string::npos) << written;
}

TEST_F(ContainerStreamingTest, ParentBackgroundStartsOnAndOnlyItsSwitchingOffIsWritten) {
  std::unique_ptr<TForm> form(ReadForm("object F: TForm\n  object Box: TStyledBox\n  end\nend\n"));
  auto* box = static_cast<TStyledBox*>(form->FindComponent("Box"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->GetParentBackground());
  // The value true is left out of the text, so a description without the line must be read as
  // true.
  EXPECT_EQ(TextOf(form.get()).find("ParentBackground"), std::string::npos);
  box->SetParentBackground(false);
  const std::string written = TextOf(form.get());
  // The four leading spaces tie the line to a component inside the form; a property of the form
  // itself would be indented by two.
  EXPECT_NE(written.find("    ParentBackground = False\n"), std::string::npos) << written;
  // The first form is gone before the text is read again, so the value found afterwards can only
  // come from the description.
  form.reset();
  std::unique_ptr<TForm> read(ReadForm(written));
  EXPECT_FALSE(static_cast<TStyledBox*>(read->FindComponent("Box"))->GetParentBackground());
}

TEST_F(ContainerStreamingTest, TheDragKindReachesTheInnerControl) {
  TStyledBox box(nullptr);
  // The box owns the edit and frees it, so only the box itself needs a lifetime here.
  auto* inner = new TEdit(&box);
  box.SetInnerControl(inner);
  const TPropInfo* p = GetPropInfo(TStyledBox::StaticClass(), "DragKind");
  ASSERT_NE(p, nullptr);
  // Sets the value through the property information, by name and ordinal, and not through a direct
  // setter call. The box must still pass it on to its inner control.
  p->SetOrd(&box, dkDock);
  EXPECT_EQ(box.GetDragKind(), dkDock);
  EXPECT_EQ(inner->GetDragKind(), dkDock);
}

// A description written at 120 pixels per inch shrinks to the screen's 96: bounds and the style's
// own font scale, a font taken from a controller is scaled once in the controller.
TEST_F(ContainerStreamingTest, ADescriptionReadAtAnotherPixelsPerInchScalesItsControls) {
  // The factor is 96 / 120 = 4/5. The bounds, client sizes and font heights used here divide
  // evenly by 5, so rounding plays no part in the expected numbers.
  std::unique_ptr<TForm> form(ReadForm(
      "object F: TForm\n  Left = 0\n  Top = 0\n  ClientWidth = 500\n  ClientHeight = 250\n"
      "  PixelsPerInch = 120\n  TextHeight = 16\n"
      "  object Box: TStyledBox\n    Left = 20\n    Top = 40\n    Width = 150\n    Height = 30\n"
      "    ParentFont = False\n    Font.Height = -20\n"
      "    Style.Font.Height = -20\n    Style.IsFontAssigned = True\n  end\n"
      "  object Plain: TStyledBox\n    Left = 200\n    Top = 10\n    Width = 100\n    Height = 25\n  end\n"
      "  object Bar: TuiScrollBar\n    Left = 10\n    Top = 100\n    Width = 200\n    Height = 20\n"
      "    DragCursor = crHandPoint\n    DragKind = dkDock\n  end\n"
      "end\n"));
  auto* box = static_cast<TStyledBox*>(form->FindComponent("Box"));
  auto* plain = static_cast<TStyledBox*>(form->FindComponent("Plain"));
  auto* bar = static_cast<TuiScrollBar*>(form->FindComponent("Bar"));
  ASSERT_TRUE(box && plain && bar);
  // Left 20 becomes 16, top 40 becomes 32, and 150 x 30 becomes 120 x 24, which puts the far
  // corner at 136, 56.
  EXPECT_EQ(StreamingStr(box->BoundsRect()), "16,32,136,56");
  EXPECT_EQ(StreamingStr(plain->BoundsRect()), "160,8,240,28");
  EXPECT_EQ(StreamingStr(bar->BoundsRect()), "8,80,168,96");
  // Both the style's own font and the control's font go from -20 to -16. A font scaled twice would
  // end near -13, so this also catches double scaling.
  EXPECT_EQ(box->Style()->ResolveFont()->GetHeight(), -16);
  EXPECT_EQ(box->Font()->GetHeight(), -16);
  // The client size was what the description gave, so it is what must scale exactly: 500 x 250
  // becomes 400 x 200.
  EXPECT_EQ(form->ClientWidth(), 400);
  EXPECT_EQ(form->ClientHeight(), 200);
  EXPECT_EQ(bar->DragCursor, crHandPoint);
  EXPECT_EQ(bar->GetDragKind(), dkDock);
  // The dock events are published for form descriptions (the platform has no docking to fire them).
  for (const char* event : {"OnStartDock", "OnEndDock"})
    EXPECT_NE(GetPropInfo(TuiScrollBar::StaticClass(), event), nullptr) << event;
  const std::string written = TextOf(form.get());
  // The density written is the one the values now apply to. Keeping 120 beside the shrunken bounds
  // would make them shrink again at the next reading.
  EXPECT_NE(written.find("PixelsPerInch = 96"), std::string::npos) << written;
  EXPECT_NE(written.find("DragCursor = crHandPoint"), std::string::npos) << written;

  // A controller's font is scaled once, however many containers use it.
  TuiStyleController controller(nullptr);
  controller.Style()->ResolveFont()->SetHeight(-30);
  // Changing the resolved font counts as assigning it, so the controller now holds a font of its
  // own to scale.
  ASSERT_TRUE(controller.Style()->ReadAssignedValues().Contains(csvFont));
  controller.ScaleFont(2, 3);
  // The repeated call stands for a second container using the same controller and must change
  // nothing. A height of 30 pixels at 2/3 is 20, which is 20 x 72 / 96 = 15 points; scaling twice
  // would leave about 10.
  controller.ScaleFont(2, 3);
  EXPECT_EQ(controller.Style()->ResolveFont()->GetSize(), 15);
}

}  // namespace

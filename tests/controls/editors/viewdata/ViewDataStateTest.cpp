// Button states through a press, frame widths and colours by border style, the default button
// style and popup border style tables, and the preferred size.
#include <gtest/gtest.h>

#include <climits>

#include "EditViewFixture.h"
#include "FakeEditHost.h"
#include "controls/editors/painting/EditPaintHelpers.h"

namespace {

// These tests check what a calculation derives besides the button positions: button states, border
// widths and colours, default styles and the preferred size. Mouse runs the layout as part of a
// mouse event, and because the view info survives from one call to the next, a sequence of calls
// plays a press, a drag and a release. Tests that need an editor attach a fake host to the view
// data after Make, and do so again after each further Make. The style is read anew by each
// calculation, so the table tests change it and call Calc without a new Make.
class ViewDataStateTest : public EditViewTest {
 protected:
  // One right button over (80, 0, 100, 20).
  void OneButton() {
    AddButton(bkEllipsis, 20);
    Make();
  }
  void Mouse(TPoint P, TuiEditMouseButton AButton, TShiftState AShift) {
    // The final true marks the calculation as part of a mouse event. Without it a pressed button
    // is forgotten, as the double click test shows.
    Calc(TRect{0, 0, 100, 20}, P, AButton, AShift, true);
  }
};

// AButton names the button that caused the event and AShift the ones held down. A press is embLeft
// with ssLeft, a move while holding is embNone with ssLeft, and a release is embLeft with an empty
// shift state.
TEST_F(ViewDataStateTest, PressMoveOffMoveBackUnderCaptureAndRelease) {
  TFakeEditHost host;
  host.Style = Style();
  host.Tracked = TRect{0, 0, 100, 20};
  OneButton();
  ViewData->Edit = &host;
  Mouse({90, 10}, embNone, {});
  EXPECT_EQ(Info(0)->State, ebsHot);
  EXPECT_EQ(ViewInfo->HotButtonIndex, 0);

  Mouse({90, 10}, embLeft, {ssLeft});
  EXPECT_EQ(Info(0)->State, ebsPressed);
  EXPECT_EQ(ViewInfo->DownButtonIndex, 0);
  EXPECT_TRUE(ViewInfo->PressedByMouse);

  Mouse({85, 5}, embNone, {ssLeft});
  EXPECT_EQ(Info(0)->State, ebsPressed) << "held while moving inside";

  // The capture has to name the button as well. With it, moving off still resets DownButtonIndex
  // to -1, but coming back presses the button again.
  host.Capture = true;
  host.CaptureButton = 0;
  Mouse({50, 10}, embNone, {ssLeft});
  EXPECT_EQ(Info(0)->State, ebsNormal) << "moved off with the button held";
  EXPECT_EQ(ViewInfo->DownButtonIndex, -1);

  Mouse({90, 10}, embNone, {ssLeft});
  EXPECT_EQ(Info(0)->State, ebsPressed) << "back while the editor holds the capture for it";

  host.Capture = false;
  host.CaptureButton = -1;
  Mouse({90, 10}, embLeft, {});
  EXPECT_EQ(Info(0)->State, ebsHot) << "released over it";
}

// Once the pointer has left, nothing but the capture remembers the press. On return the held mouse
// button also keeps the button from turning hot, so it stays normal.
TEST_F(ViewDataStateTest, WithoutTheCaptureMovingBackLeavesTheButtonNormal) {
  OneButton();
  Mouse({90, 10}, embLeft, {ssLeft});
  Mouse({50, 10}, embNone, {ssLeft});
  Mouse({90, 10}, embNone, {ssLeft});
  EXPECT_EQ(Info(0)->State, ebsNormal);
  EXPECT_EQ(ViewInfo->HotButtonIndex, -1);
}

TEST_F(ViewDataStateTest, OtherButtonsAndDoubleClicks) {
  OneButton();
  // A held right button neither presses nor leaves the button hot, although the pointer is over
  // it.
  Mouse({90, 10}, embRight, {ssRight});
  EXPECT_EQ(Info(0)->State, ebsNormal);
  Mouse({90, 10}, embLeft, {ssLeft, ssDouble});
  EXPECT_EQ(Info(0)->State, ebsPressed);
  Mouse({90, 10}, embLeft, {ssLeft, ssCtrl});
  EXPECT_EQ(Info(0)->State, ebsPressed) << "keyboard keys do not count";
  // A calculation outside a mouse event forgets the pressed button.
  Calc(TRect{0, 0, 100, 20}, {90, 10}, embNone, {ssLeft}, false);
  EXPECT_EQ(Info(0)->State, ebsNormal);
}

TEST_F(ViewDataStateTest, DisabledEditorOrButtonAndDesignMode) {
  OneButton();
  Props->Buttons()->Items(0)->SetEnabled(false);
  Make();
  Mouse({90, 10}, embLeft, {ssLeft});
  EXPECT_EQ(Info(0)->State, ebsDisabled);
  // The button is enabled again so that the disabled state checked next can come only from the
  // editor.
  Props->Buttons()->Items(0)->SetEnabled(true);
  ViewData->Enabled = false;
  Mouse({90, 10}, embNone, {});
  EXPECT_EQ(Info(0)->State, ebsDisabled);
  EXPECT_TRUE(ViewInfo->StateFlags.Contains(uicsDisabled));
  ViewData->Enabled = true;
  // In design mode the pointer over the button no longer makes it hot.
  ViewData->InDesignMode = true;
  Mouse({90, 10}, embNone, {});
  EXPECT_EQ(Info(0)->State, ebsNormal);
}

// View data that reports one chosen button as pressed without any mouse input.
class TPressedByCode : public TuiCustomEditViewData {
 public:
  using TuiCustomEditViewData::TuiCustomEditViewData;
  // No button has index -1, so nothing counts as pressed until a test sets this.
  Integer Pressed = -1;
  bool IsButtonPressedByCode(TuiCustomEditViewInfo*, Integer AIndex) override { return AIndex == Pressed; }
};

TEST_F(ViewDataStateTest, PressedByCodeAndTheStateEvent) {
  AddButton(bkEllipsis, 20);
  AddButton(bkEllipsis, 20);
  // Make is not used because the test needs its own view data class. The view info it creates goes
  // into the fixture's pointer, which is where Info reads from.
  auto data = std::make_unique<TPressedByCode>(Props.get(), Style(), false);
  data->Pressed = 1;
  ViewInfo.reset(data->CreateViewInfo());
  data->CalculateEditViewInfo(Surface->Canvas.get(), TRect{0, 0, 100, 20}, {-1, -1}, embNone, {}, ViewInfo.get(),
                              false);
  EXPECT_EQ(Info(0)->State, ebsNormal);
  EXPECT_EQ(Info(1)->State, ebsPressed);
  EXPECT_EQ(ViewInfo->DownButtonIndex, 1);
  // The event sees each state after it has been worked out and may replace it. It takes effect
  // only with the next calculation.
  ViewInfo->OnQueryButtonState = [](TuiCustomEditViewInfo*, Integer AIndex, TuiEditButtonState& AState) {
    if (AIndex == 0) AState = ebsDisabled;
  };
  data->CalculateEditViewInfo(Surface->Canvas.get(), TRect{0, 0, 100, 20}, {-1, -1}, embNone, {}, ViewInfo.get(),
                              false);
  EXPECT_EQ(Info(0)->State, ebsDisabled);
}

TEST_F(ViewDataStateTest, BorderWidthsByBorderStyleWithAndWithoutShadow) {
  const std::pair<TuiEditBorderStyle, Integer> table[] = {{ebsNone, 0}, {ebsSingle, 1},    {ebsThick, 2},
                                                          {ebsFlat, 2}, {ebs3D, 2},        {ebsUltraFlat, 1},
                                                          {ebsOffice11, 1}};
  Make();
  for (bool shadow : {false, true}) {
    Style()->WriteShadow(shadow);
    for (auto [border, w] : table) {
      Style()->SetBorderStyle(border);
      Calc(TRect{0, 0, 100, 30});
      // The shadow adds 3 on the right and bottom only. For ebsFlat with a shadow the extent is 2,
      // 2, 5, 5, which leaves 2, 2, 95, 25 of the 100 by 30 box.
      const Integer s = shadow ? 3 : 0;
      EXPECT_EQ(ViewInfo->BorderExtent, (TRect{w, w, w + s, w + s})) << border << " shadow " << shadow;
      EXPECT_EQ(ViewInfo->InnerArea, (TRect{w, w, 100 - w - s, 30 - w - s}));
      EXPECT_EQ(ViewInfo->Shadow, shadow);
    }
  }
  // Edges pick the sides; a transparent border is 2 all round.
  Style()->WriteShadow(false);
  Style()->SetBorderStyle(ebs3D);
  Style()->WriteEdges(TuiBorders{bLeft, bTop});
  Calc(TRect{0, 0, 100, 30});
  EXPECT_EQ(ViewInfo->BorderExtent, (TRect{2, 2, 0, 0}));
  // The edges are still left and top only, so the 2 on the right and bottom shows that a
  // transparent border ignores them.
  Style()->WriteTransparentBorder(true);
  Calc(TRect{0, 0, 100, 30});
  EXPECT_EQ(ViewInfo->BorderExtent, (TRect{2, 2, 2, 2}));
  // In place: the border rectangle a host sets, never a shadow.
  Style()->WriteShadow(true);
  Make(true);
  // The host's rectangle is used as it stands, even though the style still asks for a shadow, a 3D
  // border and a transparent one.
  ViewData->InPlaceBorderRect = TRect{1, 2, 3, 4};
  Calc(TRect{0, 0, 100, 30});
  EXPECT_EQ(ViewInfo->BorderExtent, (TRect{1, 2, 3, 4}));
  EXPECT_FALSE(ViewInfo->Shadow);
  EXPECT_TRUE(ViewInfo->HasBorderRect);
  EXPECT_EQ(ViewInfo->EditBorderStyle, ebsNone);
}

// An ultra flat border is reported as ebsSingle and differs only in colour: clBtnShadow at rest,
// clHighlight under the mouse.
TEST_F(ViewDataStateTest, UltraFlatBordersAreSingleAndLightUpWhenActiveOrHot) {
  Make();
  Style()->SetBorderStyle(ebsUltraFlat);
  Style()->WriteHotTrack(true);
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->EditBorderStyle, ebsSingle);
  EXPECT_EQ(ViewInfo->BorderColor, clBtnShadow);
  Calc(TRect{0, 0, 100, 20}, {50, 10});
  EXPECT_EQ(ViewInfo->BorderColor, clHighlight);
  EXPECT_EQ(ViewInfo->HotTrackState, 2);
  Style()->SetBorderStyle(ebsOffice11);
  // The focus alone is enough to light the border; this calculation passes no mouse point. It
  // stays set for the rest of the test, so the chosen clRed below holds for a focused editor too.
  ViewData->Focused = true;
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->BorderColor, GetHotBorderColor(true));
  Style()->SetBorderStyle(ebsSingle);
  Style()->WriteBorderColor(clRed);
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->BorderColor, clRed);
}

// In place the look decides. Otherwise the border decides, except that without border and hot
// track the look decides again. With hot track on, a missing border gives btsSimple.
TEST_F(ViewDataStateTest, DefaultButtonStyleByLookAndBorder) {
  AddButton(bkEllipsis, 10);
  // Both tables are indexed by enum value, byKind by the look and byBorder by the border style, so
  // their order must follow the enums.
  const TuiEditButtonStyle byKind[] = {btsFlat, bts3D, btsUltraFlat, btsOffice11};
  const TuiEditButtonStyle byBorder[] = {btsSimple, btsHotFlat, bts3D, btsFlat, bts3D, btsUltraFlat, btsOffice11};
  TuiLookAndFeel* lf = Style()->GetLookAndFeel();
  for (bool inplace : {true, false}) {
    Make(inplace);
    for (TuiLookAndFeelKind kind : {lfFlat, lfStandard, lfUltraFlat, lfOffice11}) {
      lf->SetKind(kind);
      Style()->SetBorderStyle(ebsThick);
      Style()->WriteHotTrack(false);
      Calc(TRect{0, 0, 100, 20});
      EXPECT_EQ(Info(0)->Style, inplace ? byKind[kind] : bts3D) << kind;
      Style()->SetBorderStyle(ebsNone);
      Calc(TRect{0, 0, 100, 20});
      EXPECT_EQ(Info(0)->Style, byKind[kind]) << "no border, no hot track";
    }
  }
  Make(false);
  Style()->WriteHotTrack(true);
  // The loop walks the enum by number and relies on the border styles running without gaps from
  // ebsNone to ebsOffice11.
  for (int border = ebsNone; border <= ebsOffice11; ++border) {
    Style()->SetBorderStyle(static_cast<TuiEditBorderStyle>(border));
    Calc(TRect{0, 0, 100, 20});
    EXPECT_EQ(Info(0)->Style, byBorder[border]) << border;
  }
  Style()->SetButtonStyle(btsSimple);
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(Info(0)->Style, btsSimple) << "a chosen style wins";
}

// The popup border is chosen in steps: a value set in the style wins, then the look when in place,
// then the editor's border, and for an editor without border the style of its first button. None
// of this is derived until an editor is attached.
TEST_F(ViewDataStateTest, PopupBorderStyleTable) {
  TFakeEditHost host;
  host.Style = Style();
  TuiLookAndFeel* lf = Style()->GetLookAndFeel();
  Make();
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->PopupBorderStyle, epbsDefault) << "no editor: the style's own value";
  ViewData->Edit = &host;
  const TuiEditPopupBorderStyle byBorder[] = {epbsFlat,   epbsSingle, epbsSingle, epbsFlat,
                                              epbsSingle, epbsSingle, epbsSingle};
  for (int border = ebsNone; border <= ebsOffice11; ++border) {
    Style()->SetBorderStyle(static_cast<TuiEditBorderStyle>(border));
    Calc(TRect{0, 0, 100, 20});
    EXPECT_EQ(ViewInfo->PopupBorderStyle, byBorder[border]) << border;
  }
  // No border but buttons: the look the first button's style implies.
  AddButton(bkEllipsis, 10);
  Make();
  // The host is attached again because Make has just set up the view data anew; without it the
  // style's own value would come back.
  ViewData->Edit = &host;
  Style()->SetBorderStyle(ebsNone);
  const std::pair<TuiEditButtonStyle, TuiEditPopupBorderStyle> byButton[] = {
      {bts3D, epbsFrame3D},         {btsFlat, epbsFlat},          {btsSimple, epbsFlat},
      {btsHotFlat, epbsFlat},       {btsUltraFlat, epbsSingle},   {btsOffice11, epbsSingle}};
  for (auto [button, popup] : byButton) {
    Style()->SetButtonStyle(button);
    Calc(TRect{0, 0, 100, 20});
    EXPECT_EQ(ViewInfo->PopupBorderStyle, popup) << button;
  }
  // In place: by the look.
  Make(true);
  ViewData->Edit = &host;
  const TuiEditPopupBorderStyle byKind[] = {epbsFlat, epbsFrame3D, epbsSingle, epbsSingle};
  for (TuiLookAndFeelKind kind : {lfFlat, lfStandard, lfUltraFlat, lfOffice11}) {
    lf->SetKind(kind);
    Calc(TRect{0, 0, 100, 20});
    EXPECT_EQ(ViewInfo->PopupBorderStyle, byKind[kind]) << kind;
  }
  // The flat look alone would give epbsFlat, so epbsFrame3D shows that the chosen value wins.
  Style()->SetPopupBorderStyle(epbsFrame3D);
  lf->SetKind(lfFlat);
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->PopupBorderStyle, epbsFrame3D);
}

// Properties that draw no text: buttons-only layouts.
class TButtonsOnlyProperties : public TuiCustomEditProperties {
 public:
  using TuiCustomEditProperties::TuiCustomEditProperties;
  // Answering true for either argument is what the buttons-only test below relies on.
  bool UsesTextForm(bool) override { return true; }
};

TEST_F(ViewDataStateTest, AutoSizeWithGlyphAndTextButtonsClampedByConstraints) {
  Style()->SetBorderStyle(ebsSingle);
  Style()->WriteHotTrack(true);  // hot-flat buttons: content offset 2
  TBitmap glyph;
  glyph.SetSize(9, 16);
  AddButton(bkGlyph)->SetGlyph(&glyph);
  AddButton(bkText)->SetCaption("Text");
  Make();
  TSize size{};
  // A width of -1 asks for no particular width, so only the non-client 2 comes back; a width of 50
  // is returned as it is.
  CalculateEditSize(ViewData.get(), Surface->Canvas.get(), Variant(), size, -1);
  // Non-client 2 x 2; the glyph asks for 16 + 2 (buttons' extent) + 2 (offset) - 2.
  EXPECT_EQ(size.cx, 2);
  EXPECT_EQ(size.cy, 2 + 18);
  CalculateEditSize(ViewData.get(), Surface->Canvas.get(), Variant(), size, 50);
  EXPECT_EQ(size.cx, 50);

  TFakeEditHost host;
  host.Style = Style();
  ViewData->Edit = &host;
  // The limits come from the attached host and work on the finished size: the height of 20 is cut
  // to 15 and the width of 50 is raised to 60.
  host.SizeConstraints.SetMaxHeight(15);
  host.SizeConstraints.SetMinWidth(60);
  CalculateEditSize(ViewData.get(), Surface->Canvas.get(), Variant(), size, 50);
  EXPECT_EQ(size.cx, 60);
  EXPECT_EQ(size.cy, 15);

  // In place the text button's caption counts, and nothing clamps.
  Props->Buttons()->Items(0)->SetVisible(false);
  Make(true);
  ViewData->Edit = &host;
  Surface->Canvas->SetFont(Style()->ComposeVisibleFont());
  const Integer textHeight = Surface->Canvas->TextHeight("Text");
  // This layout has to come first, since the expected height below uses the button style that it
  // works out.
  Calc(TRect{0, 0, 100, 20});
  CalculateEditSize(ViewData.get(), Surface->Canvas.get(), Variant(), size, -1);
  EXPECT_EQ(size.cy, textHeight + EditButtonsContentOffset(nullptr, Info(0)->Style, false));
}

TEST_F(ViewDataStateTest, ButtonsOnlyContentIsOneLineOfText) {
  // Declared before the view data, which refers to it, so that it is destroyed after it.
  TButtonsOnlyProperties props(nullptr);
  props.Buttons()->Add()->SetWidth(10);
  TuiCustomEditViewData data(&props, Style(), false);
  EXPECT_TRUE(data.ButtonsOnly());
  Surface->Canvas->SetFont(Style()->ComposeVisibleFont());
  // The two letters reach above and below the baseline, so this measures a full line. The expected
  // height adds 4 to it, the same 4 that GetTextExtras reports.
  const Integer line = Surface->Canvas->TextHeight("Zg");
  TSize size{};
  CalculateEditSize(&data, Surface->Canvas.get(), Variant(), size, -1);
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 1 + 3 + line);
  TSize extras{};
  data.GetTextExtras(extras);
  EXPECT_EQ(extras.cx, 3);
  EXPECT_EQ(extras.cy, 4);
}

}  // namespace

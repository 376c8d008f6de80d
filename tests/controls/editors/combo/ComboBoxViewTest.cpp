// The combo box's text area drawn by its item drawing: a fixed list whose items the editor draws
// shows its current item so, in the selected colours while focused; a value painted without an
// editor shows the item of its text through the properties' event.
#include <gtest/gtest.h>

#include "../EditViewFixture.h"
#include "../FakeEditHost.h"
#include "controls/editors/combo/ComboBoxLookupData.h"
#include "controls/editors/combo/ComboBoxProperties.h"
#include "controls/editors/combo/ComboBoxViewData.h"

namespace {

// A combo box as its view sees it, with its lookup data.
class TComboViewHost : public TPersistent,
                       public TFakeEditHost,
                       public IuiTextEditLookupHost,
                       public IuiComboBoxListHost {
 public:
  // Props is only borrowed, while Data belongs to the host. Props is set before the lookup data is
  // made, so the host can already answer LookupProperties by then. The cast picks one of the
  // host's several bases.
  explicit TComboViewHost(TuiCustomTextEditProperties* AProperties) : Props(AProperties) {
    Data = std::make_unique<TuiComboBoxLookupData>(static_cast<TPersistent*>(this));
  }
  TuiCustomTextEditProperties* Props;
  std::unique_ptr<TuiComboBoxLookupData> Data;
  // Setting or clearing this function switches the editor's own item drawing on or off, since
  // IsOnDrawItemAssigned reports whether it holds anything.
  std::function<void(TuiCanvas*, Integer, TOwnerDrawState, const TRect&)> OnDrawItem;

  TuiCustomTextEditProperties* LookupProperties() override { return Props; }
  AnsiString LookupHostText() override { return ""; }
  bool InsideStartEditing() override { return false; }
  bool StartEditing() override { return true; }
  bool SearchWroteText() override { return false; }
  void SetSearchWroteText(bool) override {}
  TuiCustomEditStyle* LookupActiveStyle() override { return nullptr; }
  IuiTextEditLookupData* ComboLookupData() override { return Data.get(); }
  Integer ComboItemHeight() override { return 0; }
  bool IsOnDrawItemAssigned() override { return static_cast<bool>(OnDrawItem); }
  bool IsOnMeasureItemAssigned() override { return false; }
  void DoDrawItem(TuiCanvas* ACanvas, Integer AIndex, TOwnerDrawState AState, const TRect& R) override {
    // Calling an empty std::function throws, so callers have to ask IsOnDrawItemAssigned first.
    OnDrawItem(ACanvas, AIndex, AState, R);
  }
  void DoMeasureItem(Integer, TuiCanvas*, Integer&) override {}
  bool GetIgnoreListMouseMove() override { return false; }
  void SetIgnoreListMouseMove(bool) override {}
  bool HasOpenPopup() override { return false; }
  void CloseUp(TuiPopupCloseReason) override {}
  TuiLookAndFeel* ListMasterLookAndFeel() override { return nullptr; }
};

// What the last draw event received. Index starts at -2, which is neither an item nor the -1 that
// stands for no item, so finding -2 later means the event did not run. WithControl starts as true,
// so only a call with a null control can clear it.
struct TDrawCall {
  Integer Index = -2;
  TOwnerDrawState State;
  TRect Rect{};
  TColor Brush = clNone, FontColor = clNone;
  bool WithControl = true;
};

class ComboBoxViewTest : public EditViewTest {
 protected:
  void SetUp() override {
    EditViewTest::SetUp();
    Props = std::make_unique<TuiComboBoxProperties>(nullptr);
    for (const char* t : {"red", "green", "blue"}) Combo()->GetLookupItems()->Add(t);
    // The colours are fixed so that pixels can be counted: black can then stand for painted text
    // and red for the event's fill, on a surface that starts as clBtnFace.
    Style()->WriteColor(clWindow);
    Style()->WriteTextColor(clBlack);
    Surface = std::make_unique<TPainterSurface>(220, 60, clBtnFace);
  }
  // The cast holds because SetUp puts combo box settings into Props.
  TuiComboBoxProperties* Combo() { return static_cast<TuiComboBoxProperties*>(Props.get()); }
  TuiCustomComboBoxViewInfo* Info() { return static_cast<TuiCustomComboBoxViewInfo*>(ViewInfo.get()); }
  // Needs the view data and view info from Make. The bounds are calculated first, then the value
  // is turned into what is drawn, and painting comes last. The rectangle lies well inside the 220
  // by 60 surface.
  void Show(const AnsiString& AValue) {
    Calc(TRect{10, 10, 160, 31});
    ViewData->EditValueToDrawValue(Surface->Canvas.get(), Variant(AValue), ViewInfo.get());
    ViewInfo->PaintAll(Surface->Canvas.get());
  }
  // The event fills the text area with a colour of its own.
  static void Record(TDrawCall& ACall, TuiCanvas* ACanvas, Integer AIndex, TOwnerDrawState AState, const TRect& R) {
    ACall.Index = AIndex;
    ACall.State = AState;
    ACall.Rect = R;
    // The brush and font are read before the fill, as the view prepared them for the event.
    ACall.Brush = ACanvas->Brush()->GetColor();
    ACall.FontColor = ACanvas->Font()->GetColor();
    ACanvas->FillRect(R, clRed);
  }
};

TEST_F(ComboBoxViewTest, AValueWithoutAnEditorShowsTheItemOfItsText) {
  TDrawCall call;
  Combo()->OnDrawItem = [&](TuiCustomComboBox* AControl, TuiCanvas* ACanvas, Integer AIndex, const TRect& R,
                            TOwnerDrawState AState) {
    call.WithControl = AControl != nullptr;
    Record(call, ACanvas, AIndex, AState, R);
  };
  Combo()->SetDropDownListStyle(lsFixedList);
  Make(true);
  EXPECT_TRUE(static_cast<TuiCustomTextEditViewData*>(ViewData.get())->IsComboLook());
  Show("green");
  // "green" is the second of red, green and blue, hence index 1.
  EXPECT_EQ(Info()->ItemIndex, 1);
  EXPECT_TRUE(Info()->CustomDrawn);
  EXPECT_EQ(call.Index, 1);
  EXPECT_FALSE(call.WithControl);
  EXPECT_EQ(call.State, TOwnerDrawState{odComboBoxEdit});
  EXPECT_EQ(call.Brush, clWindow);
  EXPECT_EQ(call.FontColor, clBlack);
  EXPECT_GT(Surface->Count(clRed), 0);
  // No black pixel means that the text was not painted as well as the item.
  EXPECT_EQ(Surface->Count(clBlack), 0);
  // Otherwise the text is painted.
  const struct {
    TuiEditDropDownListStyle Style;
    const char* Value;
    bool Event;
  } plain[] = {{lsFixedList, "purple", true}, {lsEditList, "green", true}, {lsFixedList, "green", false}};
  // Each case breaks one condition for item drawing: "purple" is no item, lsEditList is editable,
  // and the last has no event. That one must stay last, because the handler is cleared and not set
  // again.
  for (const auto& c : plain) {
    if (!c.Event) Combo()->OnDrawItem = nullptr;
    Combo()->SetDropDownListStyle(c.Style);
    Make(true);
    // Wipes the previous painting, so the black counted below comes from this case alone.
    Surface->Fill(clBtnFace);
    call.Index = -2;
    Show(c.Value);
    EXPECT_EQ(Info()->ItemIndex, -1) << c.Value;
    EXPECT_FALSE(Info()->CustomDrawn) << c.Value;
    EXPECT_EQ(call.Index, -2) << c.Value;
    EXPECT_GT(Surface->Count(clBlack), 0) << c.Value;
  }
}

TEST_F(ComboBoxViewTest, AFocusedFixedListDrawsTheEditorsCurrentItemSelected) {
  TComboViewHost host(Combo());
  host.Style = Style();
  TDrawCall call;
  host.OnDrawItem = [&](TuiCanvas* ACanvas, Integer AIndex, TOwnerDrawState AState, const TRect& R) {
    Record(call, ACanvas, AIndex, AState, R);
  };
  // The properties' own event is the editor's business now.
  Combo()->OnDrawItem = [](TuiCustomComboBox*, TuiCanvas*, Integer, const TRect&, TOwnerDrawState) { FAIL(); };
  Combo()->SetDropDownListStyle(lsFixedList);
  // Index 2 is "blue", the same item as the value shown below.
  host.Data->SetCurrentKeyIndex(2);
  Make();
  // The editor and the focus are set on the view data after Make and before Show, which paints
  // with them.
  ViewData->Edit = &host;
  ViewData->Focused = true;
  Show("blue");
  EXPECT_EQ(Info()->ItemIndex, 2);
  EXPECT_EQ(call.Index, 2);
  // The focus adds odSelected and odFocused to the odComboBoxEdit that a value without an editor
  // gets alone, and the canvas arrives in the highlight colours.
  EXPECT_EQ(call.State, (TOwnerDrawState{odSelected, odFocused, odComboBoxEdit}));
  EXPECT_TRUE(Info()->SelectionBar);
  EXPECT_EQ(call.Brush, clHighlight);
  EXPECT_EQ(call.FontColor, clHighlightText);
  // Inside the editor's frame.
  EXPECT_GE(call.Rect.left, 10);
  EXPECT_LE(call.Rect.bottom, 31);
  // Without the editor's drawing, or in an editable list, the text shows.
  host.OnDrawItem = nullptr;
  Combo()->OnDrawItem = nullptr;
  Show("blue");
  EXPECT_EQ(Info()->ItemIndex, -1);
  // The handler is assigned again, so the editable style is the only reason left for showing no
  // item.
  host.OnDrawItem = [&](TuiCanvas* ACanvas, Integer AIndex, TOwnerDrawState AState, const TRect& R) {
    Record(call, ACanvas, AIndex, AState, R);
  };
  Combo()->SetDropDownListStyle(lsEditFixedList);
  Make();
  ViewData->Edit = &host;
  Show("blue");
  EXPECT_EQ(Info()->ItemIndex, -1);
}

}  // namespace

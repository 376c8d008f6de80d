#include "PopupFixture.h"

namespace {

TEST_F(EditPopupTest, BelowTheEditorTheGripIsBottomRightAndThePanelRunsAlongTheBottom) {
  auto* p = Make();
  SetUpPanel(p, epbsSingle, true, 0, 100);
  Open();
  const TPoint below = EditScreen(0, 21);
  EXPECT_EQ(PopupBounds().left, below.x);
  EXPECT_EQ(PopupBounds().top, below.y);
  EXPECT_EQ(p->GetWidth(), 150);  // the editor's width
  EXPECT_EQ(VI()->SizeGripCorner, gcBottomRight);
  // Panel at the bottom: 18 rows and a separator under the content.
  EXPECT_EQ(VI()->SysPanelHeight, 18);
  EXPECT_EQ(VI()->InnerArea.bottom, p->GetHeight() - 3 - 1 - 19);
  EXPECT_EQ(VI()->FrameInnerRect, (TRect{1, 1, 150 - 4, 100 - 4}));
  EXPECT_EQ(VI()->SizeGripHitRect, (TRect{146 - 16, 96 - 16, 146, 96}));
  EXPECT_EQ(VI()->SizeGripRect, (TRect{130, 80, 144, 94}));
  EXPECT_EQ(VI()->CloseButtonRect, (TRect{4, 96 - 2 - 14, 18, 96 - 2}));
  EXPECT_EQ(Edit->PositionedContent, VI()->InnerArea);
}

TEST_F(EditPopupTest, AboveTheEditorTheGripIsAtATopCornerAndTheShadowOverlapsTheEditor) {
  WorkArea = TRect{0, 0, 1024, 200};  // no room below the editor (bottom 141)
  auto* p = Make();
  SetUpPanel(p, epbsSingle, true, 0, 100);
  Open();
  const TPoint top = EditScreen(0, 0);
  EXPECT_EQ(VI()->SizeGripCorner, gcTopRight);
  EXPECT_EQ(PopupBounds().top, top.y - 100 + 3);
  EXPECT_EQ(VI()->InnerArea.top, 1 + 19);  // the panel and its separator along the top
  EXPECT_EQ(VI()->SizeGripHitRect.top, 1);
  EXPECT_EQ(VI()->CloseButtonRect.top, 1 + 2);

  p->ClosePopup();
  p->SetShadow(false);
  Open();
  EXPECT_EQ(PopupBounds().top, top.y - 100);
}

// Where the popup is pushed against an edge of the screen or aligned to the editor's right, the grip
// moves to the free corner.
TEST_F(EditPopupTest, TheGripGoesToTheFreeCorner) {
  struct Case {
    TRect WorkArea;
    Byte HorzAlignment;
    TuiSizeGripCorner Corner;
  } cases[] = {
      {{0, 0, 1024, 768}, 0, gcBottomRight},
      {{0, 0, 200, 768}, 0, gcBottomLeft},    // pushed left by the work area's right edge
      {{0, 0, 1024, 768}, 2, gcBottomLeft},   // right-aligned to the editor
      {{0, 0, 200, 200}, 0, gcTopLeft},       // above and pushed left
  };
  for (const Case& c : cases) {
    WorkArea = c.WorkArea;
    auto* p = Make();
    SetUpPanel(p, epbsSingle, false, 200, 100);
    p->HorzAlignment = c.HorzAlignment;
    Open();
    EXPECT_EQ(VI()->SizeGripCorner, c.Corner) << c.WorkArea.right << " " << int(c.HorzAlignment);
    EXPECT_LE(PopupBounds().right, WorkArea.right);
    p->ClosePopup();
  }
}

TEST_F(EditPopupTest, ThePopupIsCutToTheWorkArea) {
  WorkArea = TRect{0, 0, 1024, 220};
  auto* p = Make();
  SetUpPanel(p, epbsSingle, false, 0, 150);  // fits neither below (79) nor above (120)
  Open();
  EXPECT_GE(PopupBounds().top, 0);
  EXPECT_LE(PopupBounds().bottom, 220);
}

TEST_F(EditPopupTest, OpeningWithTheEditorHiddenReleasesThePopupFirst) {
  auto* p = Make();
  Edit->Hide();
  p->Popup(nullptr);
  EXPECT_EQ(Edit->Releases, 1);
  EXPECT_FALSE(PopupIsShown(p));
}

// Above the editor with a shadow, the region leaves out the shadow over the editor; below, only
// the corners of the shadow band are cut.
TEST_F(EditPopupTest, TheRegionCutsTheShadowOverTheEditor) {
  auto regionHas = [&](int X, int Y) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(Popup->Handle(), r), ERROR);
    const bool in = PtInRegion(r, X, Y);
    DeleteObject(r);
    return in;
  };
  auto* p = Make();
  SetUpPanel(p, epbsSingle, true, 250, 100);
  Open();
  const int w = p->GetWidth(), h = p->GetHeight();
  EXPECT_TRUE(regionHas(0, 0));
  EXPECT_FALSE(regionHas(w - 1, 0));  // the shadow starts 3 pixels down
  EXPECT_TRUE(regionHas(w - 1, 3));
  EXPECT_FALSE(regionHas(0, h - 1));
  EXPECT_TRUE(regionHas(10, h - 1));
  p->ClosePopup();

  WorkArea = TRect{0, 0, 1024, 200};
  Open();
  ASSERT_EQ(VI()->SizeGripCorner, gcTopRight);
  EXPECT_FALSE(regionHas(10, h - 1));                       // over the editor
  EXPECT_FALSE(regionHas(150 - 3 - 1, h - 1));              // up to the editor's right less the shadow
  EXPECT_TRUE(regionHas(150 - 3, h - 1));                   // beside the editor the shadow stays
  EXPECT_TRUE(regionHas(200, h - 2));
}

TEST_F(EditPopupTest, ACharacterMessageReachesTheControlFocusedInThePopup) {
  auto* p = Make();
  p->SetTakesFocus(true);
  auto* inner = new TEdit(p);
  inner->SetParent(p);
  inner->SetBounds(5, 5, 80, 20);
  p->Popup(inner);
  Host().ProcessMessages();
  ASSERT_EQ(GetFocus(), inner->Handle());
  PostMessage(p->Handle(), UIM_POPUPCHAR, 0x100 | 'q', 0);
  Host().ProcessMessages();
  EXPECT_EQ(inner->GetText(), "q");
  p->ClosePopup();
  SendMessage(p->Handle(), UIM_POPUPCHAR, 'z', 0);  // closed: nothing
  EXPECT_EQ(inner->GetText(), "q");
}

TEST_F(EditPopupTest, AModalResultClosesUpWithItsReason) {
  auto* p = Make();
  const std::pair<TModalResult, TuiPopupCloseReason> cases[] = {
      {mrOk, pcrAccept}, {mrCancel, pcrCancel}, {mrAbort, pcrOther}};
  for (auto [result, reason] : cases) {
    Open();
    p->SetModalResult(result);
    p->ModalCloseUp();
    ASSERT_FALSE(Edit->Reasons.empty());
    EXPECT_EQ(Edit->Reasons.back(), reason);
    EXPECT_FALSE(PopupIsShown(p));
  }
}

TEST_F(EditPopupTest, ThePopupNeedsADropDownEditor) {
  TEdit plain(Form.get());
  EXPECT_THROW(TuiCustomEditPopupWindow{&plain}, EuiEditError);
}

}  // namespace

namespace {

// Aligned children fill the content area inside the frame, the shadow and the system panel.
TEST_F(EditPopupTest, AlignedChildrenFillTheContentArea) {
  auto* p = Make();
  p->SetPopupBorderStyle(epbsFrame3D);
  p->SetPopupClientEdge(true);
  p->SetShadow(true);
  p->SetPopupSysPanelStyle(true);
  p->PopupHeight = 120;
  auto* content = new TEdit(p);
  content->SetParent(p);
  content->SetAlign(alClient);
  Open();
  p->Realign();
  EXPECT_EQ(content->BoundsRect(), VI()->InnerArea);
  EXPECT_EQ(VI()->InnerArea, (TRect{6, 6, 150 - 6 - 3, 120 - 6 - 3 - 18}));
}

}  // namespace

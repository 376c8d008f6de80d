#include <array>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/StdCtrls.h"

using ScrollBarTest = FormsTest;

TEST_F(ScrollBarTest, ArrowsAndTrackMoveThePositionWithinTheRange) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(50, 50, 300, 100);
  auto* bar = new TScrollBar(form);
  bar->SetBounds(10, 10, 200, 17);
  bar->SetParent(form);
  bar->SetParams(0, 0, 50);
  bar->FSmallChange = 2;
  bar->FLargeChange = 10;
  std::vector<int> changes;
  bar->OnChange = [&](TObject*) { changes.push_back(bar->GetPosition()); };
  form->Show();
  Application->ProcessMessages();
  auto click = [&](int x) {
    const POINT p = ScreenOf(bar, x, 8);
    Host().Click(p.x, p.y);
    Application->ProcessMessages();
  };
  const int arrow = GetSystemMetrics(SM_CXHSCROLL);
  click(200 - arrow / 2);  // right arrow
  click(200 - arrow / 2);
  click(150);              // the track right of the thumb: a page
  click(arrow / 2);        // left arrow
  EXPECT_EQ(changes, (std::vector<int>{2, 4, 14, 12}));
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_POS;
  bar->Perform(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
  EXPECT_EQ(si.nPos, 12);  // the window shows it
  bar->SetPosition(500);
  EXPECT_EQ(bar->GetPosition(), 50);
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
}

TEST_F(ScrollBarTest, TrackBarKeysMoveTheThumbAndRunOnChange) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(50, 50, 300, 100);
  auto* track = new TTrackBar(form);
  track->SetParent(form);
  track->SetMax(20);
  track->SetPosition(5);
  track->SetPageSize(4);
  std::vector<int> changes;
  track->OnChange = [&](TObject*) { changes.push_back(track->GetPosition()); };
  form->Show();
  track->SetFocus();
  Application->ProcessMessages();
  for (int key : {VK_RIGHT, VK_NEXT, VK_END, VK_HOME}) Host().PressKey(key);
  Application->ProcessMessages();
  EXPECT_EQ(changes, (std::vector<int>{6, 10, 20, 0}));
  track->SetOrientation(trVertical);  // a new window keeps the position
  track->SetPosition(0);
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_EQ(track->GetHeight(), 150);
}

TEST_F(ScrollBarTest, UpDownArrowsStepTheBuddysNumber) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(50, 50, 300, 100);
  auto* edit = new TEdit(form);
  edit->SetBounds(10, 10, 60, 24);
  edit->SetParent(form);
  auto* updown = new TUpDown(form);
  updown->SetBounds(70, 10, 17, 24);
  updown->SetParent(form);
  updown->SetMin(0);
  updown->SetMax(3);
  updown->SetAssociate(edit);
  EXPECT_EQ(edit->GetText(), "0");
  std::vector<TUDBtnType> clicks;
  updown->OnClick = [&](TObject*, TUDBtnType b) { clicks.push_back(b); };
  form->Show();
  Application->ProcessMessages();
  auto click = [&](int y) {
    const POINT p = ScreenOf(updown, 8, y);
    Host().Click(p.x, p.y);
    Application->ProcessMessages();
  };
  for (int i = 0; i < 5; ++i) click(4);  // the upper arrow, past the top
  click(20);                              // the lower arrow
  EXPECT_EQ(updown->GetPosition(), 2);
  EXPECT_EQ(edit->GetText(), "2");
  EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btNext, btNext, btPrev}));
  delete edit;  // the up-down lets go of a buddy that goes away
  EXPECT_EQ(updown->GetAssociate(), nullptr);
}

// An up-down sits against its buddy's right edge, as high as the buddy, however the program orders
// the parent and the association; the user finds its arrows there: a click on the upper one beside
// the edit steps the number.
TEST_F(ScrollBarTest, AnUpDownSitsBesideItsBuddy) {
  enum TOrder { BeforeAParent, BeforeTheFormShows, OnAShownForm };
  for (const TOrder order : {BeforeAParent, BeforeTheFormShows, OnAShownForm}) {
    SCOPED_TRACE(order == BeforeAParent ? "associated before it has a parent"
                 : order == BeforeTheFormShows ? "associated before the form shows"
                                              : "associated on a shown form");
    auto* form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(50, 50, 300, 100);
    auto* edit = new TEdit(form);
    edit->SetBounds(10, 10, 60, 24);
    edit->SetParent(form);
    auto* updown = new TUpDown(form);
    if (order == BeforeAParent) updown->SetAssociate(edit);
    updown->SetParent(form);
    if (order == BeforeTheFormShows) updown->SetAssociate(edit);
    form->Show();
    Application->ProcessMessages();
    if (order == OnAShownForm) updown->SetAssociate(edit);
    // Worked by hand: the edit's right edge is 10 + 60, the up-down keeps its width of 17.
    EXPECT_EQ(Edges(updown), (std::array<int, 4>{70, 10, 87, 34}));
    const POINT p = ScreenOf(edit, 60 + 8, 4);
    Host().Click(p.x, p.y);
    Application->ProcessMessages();
    EXPECT_EQ(edit->GetText(), "1");
    delete form;
  }
}

// The buddy's window goes before the up-down's as their parent's windows are remade (or its form
// closes): the up-down keeps the position its buddy showed, and shows it again.
TEST_F(ScrollBarTest, AnUpDownKeepsItsPositionWhenItsBuddyGoesFirst) {
  TForm* form = ShownBareForm(300, 100);
  auto* panel = new TPanel(form);
  panel->SetBounds(0, 0, 300, 100);
  panel->SetParent(form);
  auto* edit = new TEdit(form);
  edit->SetBounds(10, 10, 60, 24);
  edit->SetParent(panel);
  auto* updown = new TUpDown(form);
  updown->SetParent(panel);
  updown->SetAssociate(edit);
  Application->ProcessMessages();
  edit->SetText("7");
  const POINT p = ScreenOf(updown, 8, 4);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  ASSERT_EQ(edit->GetText(), "8");
  panel->RecreateWnd();
  Application->ProcessMessages();
  EXPECT_EQ(updown->GetPosition(), 8);
  EXPECT_EQ(edit->GetText(), "8");
}

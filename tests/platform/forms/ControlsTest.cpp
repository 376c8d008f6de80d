#include <string>
#include <utility>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/Panel.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/StringStream.h"

namespace {
// A focusable custom control that logs its key events.
class TKeyBox : public TCustomControl {
  DECLARE_METACLASS(TKeyBox, TCustomControl)
 public:
  explicit TKeyBox(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
};

DEFINE_METACLASS(TKeyBox)

// Asks for the Tab key itself.
class TTabEater : public TKeyBox {
  DECLARE_METACLASS(TTabEater, TKeyBox)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TTabEater(TComponent* o) : TKeyBox(o) {}
  void WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTTAB; }
};

DEFINE_METACLASS(TTabEater)

BEGIN_MESSAGE_TABLE(TTabEater)
  MESSAGE_HANDLER(WM_GETDLGCODE, &TTabEater::WMGetDlgCode)
END_MESSAGE_TABLE

// Answers Escape when the form hands dialog keys round.
class TEscapeCatcher : public TKeyBox {
  DECLARE_METACLASS(TEscapeCatcher, TKeyBox)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TEscapeCatcher(TComponent* o) : TKeyBox(o) {}
  int Escapes = 0;
  int CancelModes = 0;
  void CMCancelMode(TMessage&) { ++CancelModes; }
  void CMDialogKey(TMessage& M) {
    if (M.WParam == VK_ESCAPE) {
      ++Escapes;
      M.Result = 1;
    }
  }
};

DEFINE_METACLASS(TEscapeCatcher)

BEGIN_MESSAGE_TABLE(TEscapeCatcher)
  MESSAGE_HANDLER(CM_DIALOGKEY, &TEscapeCatcher::CMDialogKey)
  MESSAGE_HANDLER(CM_CANCELMODE, &TEscapeCatcher::CMCancelMode)
END_MESSAGE_TABLE

TForm* MakeForm(int width = 400, int height = 300) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, width, height);
  return form;
}

template <class C>
C* MakeChild(TWinControl* parent, int l, int t, int w, int h) {
  auto* c = new C(parent->Owner() != nullptr ? parent->Owner() : parent);
  c->SetBounds(l, t, w, h);
  c->SetParent(parent);
  return c;
}
}  // namespace

using ControlsTest = FormsTest;

TEST_F(ControlsTest, AlignPlacesEdgesThenClientWithinConstraints) {
  TForm* form = MakeForm(400, 300);  // no border: the client is the whole form
  auto* top = MakeChild<TKeyBox>(form, 0, 0, 10, 40);
  top->SetAlign(alTop);
  auto* bottom = MakeChild<TKeyBox>(form, 0, 0, 10, 30);
  bottom->Constraints()->SetMaxHeight(20);
  bottom->SetAlign(alBottom);
  auto* left = MakeChild<TKeyBox>(form, 0, 0, 50, 10);
  left->Constraints()->SetMinWidth(60);
  left->SetAlign(alLeft);
  auto* right = MakeChild<TKeyBox>(form, 0, 0, 70, 10);
  right->SetAlign(alRight);
  auto* client = MakeChild<TKeyBox>(form, 0, 0, 10, 10);
  client->Constraints()->SetMaxWidth(100);
  client->SetAlign(alClient);

  struct Case {
    TControl* Control;
    TRect Expected;
  } cases[] = {
      {top, Rect(0, 0, 400, 40)},
      {bottom, Rect(0, 280, 400, 300)},   // limited to 20 high, still against the bottom
      {left, Rect(0, 40, 60, 280)},       // raised to the minimum width
      {right, Rect(330, 40, 400, 280)},
      {client, Rect(60, 40, 160, 280)},   // at most 100 wide, from the left of what remains
  };
  for (const Case& c : cases) {
    const TRect r = c.Control->BoundsRect();
    EXPECT_EQ(r.left, c.Expected.left) << c.Control->ClassName();
    EXPECT_EQ(r.top, c.Expected.top);
    EXPECT_EQ(r.right, c.Expected.right);
    EXPECT_EQ(r.bottom, c.Expected.bottom);
  }

  // Resizing the parent realigns; hiding a control gives its room away.
  form->SetBounds(100, 100, 500, 400);
  EXPECT_EQ(right->BoundsRect().left, 430);
  EXPECT_EQ(bottom->GetTop(), 380);
  top->Hide();
  EXPECT_EQ(left->GetTop(), 0);
  EXPECT_EQ(left->GetHeight(), 380);
}

// Margins count only for controls that align with them; the room they keep is taken from what
// remains for the controls aligned after them.
TEST_F(ControlsTest, AlignWithMarginsKeepsTheMarginsFree) {
  TForm* form = MakeForm(400, 300);
  auto* top = MakeChild<TKeyBox>(form, 0, 0, 10, 40);
  top->SetAlign(alTop);
  top->Margins()->SetMargins(0, 8, 0, 2);
  top->SetAlignWithMargins(true);
  auto* plain = MakeChild<TKeyBox>(form, 0, 60, 10, 20);
  plain->Margins()->SetMargins(50, 50, 50, 50);  // not aligned with margins: ignored
  plain->SetAlign(alTop);
  auto* right = MakeChild<TKeyBox>(form, 0, 0, 70, 10);
  right->SetAlign(alRight);
  right->SetAlignWithMargins(true);  // the default margins, 3 on every side
  auto* client = MakeChild<TKeyBox>(form, 0, 0, 10, 10);
  client->Margins()->SetMargins(4, 5, 6, 7);
  client->SetAlign(alClient);
  client->SetAlignWithMargins(true);

  const struct {
    TControl* Control;
    std::array<int, 4> Expected;
  } cases[] = {
      {top, {0, 8, 400, 48}},
      {plain, {0, 50, 400, 70}},
      {right, {327, 73, 397, 297}},
      {client, {4, 75, 318, 293}},
  };
  for (const auto& c : cases) EXPECT_EQ(Edges(c.Control), c.Expected) << c.Control->ClassName();

  // Changed margins realign at once.
  top->Margins()->SetTop(0);
  EXPECT_EQ(Edges(top), (std::array<int, 4>{0, 0, 400, 40}));
  EXPECT_EQ(plain->GetTop(), 42);

  // A description sets them as the writer writes them.
  TStringStream source(
      "object F: TForm\n  object Box: TPanel\n    Align = alClient\n    AlignWithMargins = True\n"
      "    Margins.Top = 8\n    Margins.Right = 0\n    Margins.Bottom = 0\n  end\nend\n");
  TMemoryStream binary;
  ObjectTextToBinary(&source, &binary);
  binary.SetPosition(0);
  auto* read = new TForm(Application);
  ReadComponent(&binary, read);
  read->SetBorderStyle(bsNone);
  read->SetBounds(0, 0, 200, 100);
  auto* box = static_cast<TControl*>(read->FindComponent("Box"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Edges(box), (std::array<int, 4>{3, 8, 200, 100}));
  TMemoryStream written;
  WriteComponent(&written, read);
  written.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(&written, &text);
  const std::string description(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
  EXPECT_NE(description.find("Margins.Top = 8"), std::string::npos);
  EXPECT_EQ(description.find("Margins.Left"), std::string::npos) << description;  // the default
  delete read;
}

TEST_F(ControlsTest, AlignOrderFollowsPositionAndDisableAlignDefers) {
  TForm* form = MakeForm(200, 200);
  form->DisableAlign();
  auto* a = MakeChild<TKeyBox>(form, 0, 50, 10, 20);
  auto* b = MakeChild<TKeyBox>(form, 0, 10, 10, 30);
  a->SetAlign(alTop);
  b->SetAlign(alTop);
  EXPECT_EQ(a->GetTop(), 50);  // nothing moves while alignment is disabled
  form->EnableAlign();
  EXPECT_EQ(b->GetTop(), 0);  // b stood higher
  EXPECT_EQ(a->GetTop(), 30);
  EXPECT_EQ(a->GetWidth(), 200);
}

TEST_F(ControlsTest, AnchorsKeepDistancesToAnchoredEdges) {
  TForm* form = MakeForm(300, 200);
  auto* fixed = MakeChild<TKeyBox>(form, 10, 10, 50, 20);
  auto* rightBottom = MakeChild<TKeyBox>(form, 200, 150, 50, 20);
  rightBottom->SetAnchors({akRight, akBottom});
  auto* stretch = MakeChild<TKeyBox>(form, 10, 50, 280, 20);
  stretch->SetAnchors({akLeft, akTop, akRight});
  form->SetBounds(100, 100, 400, 260);
  EXPECT_EQ(fixed->BoundsRect().left, 10);
  EXPECT_EQ(rightBottom->GetLeft(), 300);
  EXPECT_EQ(rightBottom->GetTop(), 210);
  EXPECT_EQ(stretch->GetWidth(), 380);
}

TEST_F(ControlsTest, FocusFollowsTabOrderAndSkipsWhatCannotTakeIt) {
  TForm* form = MakeForm();
  auto* a = MakeChild<TKeyBox>(form, 10, 10, 50, 20);
  auto* b = MakeChild<TKeyBox>(form, 10, 40, 50, 20);
  auto* c = MakeChild<TKeyBox>(form, 10, 70, 50, 20);
  auto* noStop = MakeChild<TKeyBox>(form, 10, 100, 50, 20);
  noStop->SetTabStop(false);
  c->SetTabOrder(0);  // c, a, b, noStop
  EXPECT_EQ(a->GetTabOrder(), 1);
  std::vector<std::string> entered;
  for (TKeyBox* k : {a, b, c}) k->OnEnter = [&entered](TObject* s) { entered.push_back(static_cast<TControl*>(s)->Name()); };
  a->SetName("A");
  b->SetName("B");
  c->SetName("C");
  form->Show();
  Host().ProcessMessages();
  EXPECT_EQ(form->GetActiveControl(), c);  // first in tab order
  EXPECT_TRUE(c->Focused());

  Host().PressKey(VK_TAB);
  Application->ProcessMessages();
  EXPECT_TRUE(a->Focused());
  b->SetEnabled(false);
  Host().PressKey(VK_TAB);
  Application->ProcessMessages();
  EXPECT_TRUE(c->Focused());  // b is disabled, noStop has no tab stop: round to c
  Host().KeyDown(VK_SHIFT);
  Host().PressKey(VK_TAB);
  Host().KeyUp(VK_SHIFT);
  Application->ProcessMessages();
  EXPECT_TRUE(a->Focused());  // backwards from c wraps to a
  EXPECT_EQ((std::vector<std::string>{"C", "A", "C", "A"}), entered);
  EXPECT_EQ(Screen->ActiveControl(), a);

  // Hiding the focused control leaves no active control behind.
  a->Hide();
  EXPECT_EQ(form->GetActiveControl(), nullptr);
  EXPECT_FALSE(a->CanFocus());
}

// A child that stands in for its parent takes the parent out of the tab order.
class TStandIn : public TKeyBox {
  DECLARE_METACLASS(TStandIn, TKeyBox)
 public:
  using TKeyBox::TKeyBox;
  bool StandsInForParent() override { return GetVisible(); }
};

DEFINE_METACLASS(TStandIn)

// The focus leaves the old chain of controls from the inside out and enters the new one from the
// outside in. An exit handler that takes the focus back ends the move there: the control it was
// heading for sees neither an entry nor an exit. A window that comes back gives the focus straight
// to its control, which neither exits nor enters for it.
TEST_F(ControlsTest, FocusWalksBothChainsAndAnExitHandlerOrAnotherWindowMovesNothingElse) {
  TForm* form = MakeForm();
  auto* left = MakeChild<TPanel>(form, 0, 0, 150, 200);
  auto* right = MakeChild<TPanel>(form, 200, 0, 150, 200);
  auto* a = MakeChild<TKeyBox>(left, 10, 10, 50, 20);
  auto* b = MakeChild<TKeyBox>(right, 10, 10, 50, 20);
  std::vector<std::string> log;
  const std::pair<TWinControl*, const char*> names[] = {{left, "L"}, {right, "R"}, {a, "A"}, {b, "B"}};
  for (const auto& [control, key] : names) {
    const char* name = key;  // a copy the handlers capture: clang 14 captures no structured binding
    control->OnEnter = [&log, name](TObject*) { log.push_back(std::string("+") + name); };
    control->OnExit = [&log, name](TObject*) { log.push_back(std::string("-") + name); };
  }
  form->Show();
  a->SetFocus();
  Application->ProcessMessages();
  log.clear();
  b->SetFocus();
  Application->ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"-A", "-L", "+R", "+B"}));

  bool takeBack = true;
  b->OnExit = [&](TObject*) {
    log.push_back("-B");
    if (std::exchange(takeBack, false)) b->SetFocus();
  };
  log.clear();
  a->SetFocus();
  Application->ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"-B", "+B"}));
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(form->GetActiveControl(), b);
  EXPECT_EQ(Screen->ActiveControl(), b);

  TForm* other = MakeForm(100, 100);
  log.clear();
  other->Show();
  Application->ProcessMessages();
  ASSERT_EQ(GetActiveWindow(), other->Handle());
  other->Hide();
  Application->ProcessMessages();
  ASSERT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(log, std::vector<std::string>{});
}

// A move of the focus from A to B that an exit handler interrupts: it goes on past another form's
// own focus walk (a control there told it has the focus, as a closing popup tells its anchor), and
// stops, without touching B, where the handler freed B or took it off the form; the keys B really
// had go back to A.
TEST_F(ControlsTest, AFocusMoveStopsOnlyForItsOwnFormAndNeverFollowsAGoneTarget) {
  enum class THandler { OtherFormWalks, FreesB, TakesBOff };
  struct TCase {
    const char* Name;
    THandler Handler;
    bool Real;  // the focus really moves to B; else B is only told it has it
    std::vector<std::string> Log;
  };
  const TCase cases[] = {
      {"another form walks", THandler::OtherFormWalks, true, {"-A", "-L", "+R", "+B"}},
      {"B freed", THandler::FreesB, true, {"-A", "+A"}},
      {"B off the form", THandler::TakesBOff, false, {"-A"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = MakeForm();
    auto* left = MakeChild<TPanel>(form, 0, 0, 150, 200);
    auto* right = MakeChild<TPanel>(form, 200, 0, 150, 200);
    auto* a = MakeChild<TKeyBox>(left, 10, 10, 50, 20);
    auto* b = MakeChild<TKeyBox>(right, 10, 10, 50, 20);
    TForm* other = MakeForm(100, 100);
    auto* elsewhere = MakeChild<TKeyBox>(other, 10, 10, 50, 20);
    std::vector<std::string> log;
    const std::pair<TWinControl*, const char*> names[] = {{left, "L"}, {right, "R"}, {a, "A"}, {b, "B"}};
    for (const auto& [control, key] : names) {
      const char* name = key;  // a copy the handlers capture: clang 14 captures no structured binding
      control->OnEnter = [&log, name](TObject*) { log.push_back(std::string("+") + name); };
      control->OnExit = [&log, name](TObject*) { log.push_back(std::string("-") + name); };
    }
    other->Show();
    form->Show();
    a->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(a->Focused());
    a->OnExit = [&](TObject*) {
      log.push_back("-A");
      switch (c.Handler) {
        case THandler::OtherFormWalks: SendMessage(elsewhere->Handle(), WM_SETFOCUS, 0, 0); break;
        case THandler::FreesB: delete std::exchange(b, nullptr); break;
        case THandler::TakesBOff: b->SetParent(nullptr); break;
      }
    };
    log.clear();
    const HWND target = b->Handle();
    if (c.Real) ::SetFocus(target);
    else SendMessage(target, WM_SETFOCUS, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(log, c.Log);
    if (c.Log.back() == "+B") {
      EXPECT_TRUE(b->Focused());
      EXPECT_EQ(form->GetActiveControl(), b);
      EXPECT_EQ(Screen->ActiveControl(), b);
    } else if (c.Log.back() == "+A") {
      EXPECT_TRUE(a->Focused());
      EXPECT_EQ(form->GetActiveControl(), a);
    } else {
      EXPECT_EQ(form->GetActiveControl(), nullptr);
    }
    a->OnExit = nullptr;
    delete b;
    delete form;
    delete other;
  }
}

TEST_F(ControlsTest, AnOverriddenTabOrderListIsWhatFocusMovesAlong) {
  TForm* form = MakeForm();
  auto* first = MakeChild<TKeyBox>(form, 10, 10, 50, 20);
  auto* host = MakeChild<TKeyBox>(form, 10, 40, 100, 60);
  auto* standIn = MakeChild<TStandIn>(host, 5, 5, 40, 20);
  auto* last = MakeChild<TKeyBox>(form, 10, 110, 50, 20);
  form->Show();
  Host().ProcessMessages();
  EXPECT_EQ(form->GetTabOrderList(), (std::vector<TWinControl*>{first, standIn, last}));
  first->SetFocus();
  Host().PressKey(VK_TAB);
  Application->ProcessMessages();
  EXPECT_TRUE(standIn->Focused());
  // Hidden, the stand-in leaves its host in the list.
  standIn->Hide();
  EXPECT_EQ(form->GetTabOrderList(), (std::vector<TWinControl*>{first, host, standIn, last}));
  first->SetFocus();
  Host().PressKey(VK_TAB);
  Application->ProcessMessages();
  EXPECT_TRUE(host->Focused());
}

// ActiveControl set while the form is still hidden (as OnCreate does) is kept and focused when the
// form shows; a control that cannot take the focus on its form is still refused.
TEST_F(ControlsTest, ActiveControlSetBeforeTheFormShows) {
  TForm* form = MakeForm();
  auto* first = MakeChild<TKeyBox>(form, 10, 10, 50, 20);
  auto* second = MakeChild<TKeyBox>(form, 10, 40, 50, 20);
  auto* hidden = MakeChild<TKeyBox>(form, 10, 70, 50, 20);
  hidden->Hide();
  ASSERT_NO_THROW(form->SetActiveControl(second));
  EXPECT_EQ(form->GetActiveControl(), second);
  EXPECT_THROW(form->SetActiveControl(hidden), EInvalidOperation);
  EXPECT_EQ(form->GetActiveControl(), second);
  form->Show();
  Host().ProcessMessages();
  EXPECT_TRUE(second->Focused());
  EXPECT_FALSE(first->Focused());
}

TEST_F(ControlsTest, KeyPreviewAndShortcutsSeeKeysFirst) {
  TForm* form = MakeForm();
  auto* box = MakeChild<TKeyBox>(form, 10, 10, 50, 20);
  std::vector<std::string> log;
  box->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { log.push_back("box " + std::to_string(Key)); };
  box->OnKeyPress = [&](TObject*, char& Key) { log.push_back(std::string("press ") + Key); };
  form->OnKeyDown = [&](TObject*, Word& Key, TShiftState Shift) {
    log.push_back("form " + std::to_string(Key));
    if (Key == 'X') Key = 0;  // swallowed before the control
  };
  Application->OnShortCut = [&](TWMKey& Msg, bool& Handled) {
    if (ShortCutFromMessage(Msg) == ShortCut('S', {ssCtrl})) {
      log.push_back("shortcut");
      Handled = true;
    }
  };
  form->Show();
  Application->ProcessMessages();
  ASSERT_TRUE(box->Focused());

  Host().PressKey('A');  // without KeyPreview the form does not see it
  Application->ProcessMessages();
  form->KeyPreview = true;
  Host().PressKey('B');
  Host().PressKey('X');
  Host().KeyDown(VK_CONTROL);
  Host().PressKey('S');
  Host().KeyUp(VK_CONTROL);
  Application->ProcessMessages();
  const std::vector<std::string> expected{"box 65", "press a", "form 66", "box 66", "press b", "form 88",
                                          "press x", "form 17", "box 17", "shortcut"};
  EXPECT_EQ(expected, log);
}

TEST_F(ControlsTest, MouseEventsClickAndDoubleClickReachGraphicChildren) {
  struct TSpot : TGraphicControl {
    explicit TSpot(TComponent* o) : TGraphicControl(o) {}
    int Painted = 0;
    void Paint() override {
      ++Painted;
      Canvas()->Brush()->SetColor(clRed);
      Canvas()->FillRect(Rect(0, 0, GetWidth(), GetHeight()));
    }
  };
  TForm* form = MakeForm();
  auto* spot = new TSpot(form);
  spot->SetBounds(20, 30, 40, 40);
  spot->SetParent(form);
  std::vector<std::string> log;
  spot->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y) + (s.Contains(ssDouble) ? " double" : ""));
  };
  spot->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { log.push_back("up"); };
  spot->OnClick = [&](TObject*) { log.push_back("click"); };
  spot->OnDblClick = [&](TObject*) { log.push_back("dblclick"); };
  form->Show();
  Application->ProcessMessages();
  EXPECT_GE(spot->Painted, 1);
  EXPECT_EQ(Host().Pixel(form->WindowHandle(), 25, 35), RGB(255, 0, 0));
  EXPECT_EQ(Host().Pixel(form->WindowHandle(), 70, 35), ColorToRGB(clBtnFace));

  const POINT p = ScreenOf(form, 25, 35);
  Host().Click(p.x, p.y);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  // Click comes before the up event; the second press of a double click clicks no more.
  const std::vector<std::string> expected{"down 5,5", "click", "up", "dblclick", "down 5,5 double", "up"};
  EXPECT_EQ(expected, log);
}

TEST_F(ControlsTest, ParentFontAndColorFollowUntilSetLocally) {
  TForm* form = MakeForm();
  auto* box = MakeChild<TKeyBox>(form, 0, 0, 10, 10);
  EXPECT_EQ(box->GetColor(), clBtnFace);
  form->SetColor(clYellow);
  form->Font()->SetName("Arial");
  EXPECT_EQ(box->GetColor(), clYellow);
  EXPECT_EQ(box->Font()->GetName(), "Arial");
  box->Font()->SetSize(14);
  EXPECT_FALSE(box->GetParentFont());
  form->Font()->SetName("Courier New");
  EXPECT_EQ(box->Font()->GetName(), "Arial");
  box->SetParentFont(true);
  EXPECT_EQ(box->Font()->GetName(), "Courier New");
  box->SetColor(clRed);
  form->SetColor(clBlue);
  EXPECT_EQ(box->GetColor(), clRed);
}

TEST_F(ControlsTest, Ctl3DFollowsTheParentUntilSetLocally) {
  TForm* form = MakeForm();
  auto* outer = MakeChild<TKeyBox>(form, 0, 0, 50, 50);
  auto* inner = MakeChild<TKeyBox>(outer, 0, 0, 10, 10);
  EXPECT_TRUE(inner->GetCtl3D());
  outer->SetCtl3D(false);
  EXPECT_FALSE(outer->GetParentCtl3D());
  EXPECT_FALSE(inner->GetCtl3D());
  EXPECT_TRUE(inner->GetParentCtl3D());
  inner->SetCtl3D(true);
  EXPECT_FALSE(inner->GetParentCtl3D());
  outer->SetCtl3D(true);
  outer->SetCtl3D(false);
  EXPECT_TRUE(inner->GetCtl3D());
  inner->SetParentCtl3D(true);
  EXPECT_FALSE(inner->GetCtl3D());
  // A control placed on a parent takes the parent's flag.
  auto* late = MakeChild<TKeyBox>(outer, 0, 20, 10, 10);
  EXPECT_FALSE(late->GetCtl3D());
}

TEST_F(ControlsTest, RecreateWndKeepsTextAndChildren) {
  TForm* form = MakeForm();
  auto* box = MakeChild<TKeyBox>(form, 5, 5, 20, 20);
  form->SetCaption("Title");
  form->Show();
  Application->ProcessMessages();
  HWND old = form->WindowHandle();
  form->SetBorderStyle(bsDialog);  // a new window
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_NE(form->WindowHandle(), old);
  EXPECT_FALSE(IsWindow(old));
  char text[32] = {};
  GetWindowText(form->WindowHandle(), text, sizeof(text));
  EXPECT_STREQ(text, "Title");
  EXPECT_TRUE(box->HandleAllocated());
  EXPECT_EQ(GetParent(box->WindowHandle()), form->WindowHandle());
}

TEST_F(ControlsTest, HintsMouseEnterLeaveAndCursors) {
  TForm* form = MakeForm(200, 100);
  auto* a = MakeChild<TKeyBox>(form, 10, 10, 50, 50);
  auto* b = MakeChild<TKeyBox>(form, 100, 10, 50, 50);
  a->SetHint("Short|The long hint");
  a->SetShowHint(true);
  a->SetCursor(crHandPoint);
  std::vector<std::string> log;
  Application->OnHint = [&](TObject*) { log.push_back("hint '" + Application->Hint() + "'"); };
  Application->HintPause = 20;
  form->Show();
  Application->ProcessMessages();

  const POINT pa = ScreenOf(a, 5, 5), pb = ScreenOf(b, 5, 5);
  Host().MoveMouse(pa.x, pa.y);
  Application->ProcessMessages();
  EXPECT_EQ(MouseControl(), a);
  EXPECT_EQ(HostCursorStandardId(Host().CurrentCursor()), IDC_HAND);
  Host().RunFor(100);
  ASSERT_NE(Application->HintWindow(), nullptr);
  EXPECT_EQ(Application->HintWindow()->Caption(), "Short");  // the short part shows
  EXPECT_TRUE(IsWindowVisible(Application->HintWindow()->WindowHandle()));

  Host().MoveMouse(pb.x, pb.y);
  Application->ProcessMessages();
  EXPECT_EQ(MouseControl(), b);
  EXPECT_FALSE(Application->HintWindow()->HandleAllocated());
  EXPECT_EQ((std::vector<std::string>{"hint 'The long hint'", "hint ''"}), log);

  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(HostCursorStandardId(Host().CurrentCursor()), IDC_WAIT);
  Host().MoveMouse(pa.x, pa.y);
  Application->ProcessMessages();
  EXPECT_EQ(HostCursorStandardId(Host().CurrentCursor()), IDC_WAIT);  // the wait cursor wins
  Screen->SetCursor(crDefault);
  EXPECT_EQ(HostCursorStandardId(Host().CurrentCursor()), IDC_HAND);
}

TEST_F(ControlsTest, FormPositionAndWindowState) {
  TForm* main = nullptr;
  Application->CreateForm(main);  // the first made through the application is the main form
  main->SetBounds(100, 200, 400, 300);
  auto* child = CreateForm<TForm>(Application);
  child->SetBounds(0, 0, 200, 100);
  child->SetPosition(poMainFormCenter);
  main->Show();
  child->Show();
  Application->ProcessMessages();
  EXPECT_EQ(child->GetLeft(), main->GetLeft() + 100);
  EXPECT_EQ(child->GetTop(), main->GetTop() + 100);
  EXPECT_EQ(Screen->ActiveForm(), child);

  child->SetWindowState(wsMaximized);
  Application->ProcessMessages();
  EXPECT_TRUE(IsZoomed(child->WindowHandle()));
  EXPECT_GT(child->GetWidth(), 1000);
  child->SetWindowState(wsNormal);
  Application->ProcessMessages();
  EXPECT_EQ(child->GetWidth(), 200);
}

// A form described as maximized is placed by its position first; that restored size of the still
// hidden window must not undo the state it is to show in.
TEST_F(ControlsTest, FormMaximizedBeforeItShowsOpensMaximized) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetBounds(0, 0, 400, 300);
  main->SetPosition(poMainFormCenter);
  main->SetWindowState(wsMaximized);
  main->HandleNeeded();
  main->SetBounds(0, 0, 420, 300);  // a hidden window with a handle hears its size
  EXPECT_EQ(main->GetWindowState(), wsMaximized);
  main->Show();
  Application->ProcessMessages();
  EXPECT_TRUE(IsZoomed(main->WindowHandle()));
  EXPECT_EQ(main->GetWindowState(), wsMaximized);
  EXPECT_GT(main->GetWidth(), 1000);

  // Restored, it stands where its position put it.
  main->SetWindowState(wsNormal);
  Application->ProcessMessages();
  EXPECT_FALSE(IsZoomed(main->WindowHandle()));
  EXPECT_EQ(main->GetWidth(), 420);
  const TRect area = Screen->WorkAreaRect();
  EXPECT_EQ(main->GetLeft(), area.left + (area.right - area.left - 420) / 2);

  // Maximized by the user while shown, the state follows the window.
  ShowWindow(main->WindowHandle(), SW_SHOWMAXIMIZED);
  EXPECT_EQ(main->GetWindowState(), wsMaximized);
}

TEST_F(ControlsTest, ControlThatWantsTabGetsItAndDialogKeysReachChildren) {
  TForm* form = MakeForm();
  auto* eater = MakeChild<TTabEater>(form, 0, 0, 20, 20);
  auto* other = MakeChild<TEscapeCatcher>(form, 30, 0, 20, 20);
  std::vector<Word> keys;
  eater->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { keys.push_back(Key); };
  form->Show();
  Application->ProcessMessages();
  ASSERT_TRUE(eater->Focused());
  Host().PressKey(VK_TAB);
  Host().PressKey(VK_ESCAPE);
  Application->ProcessMessages();
  EXPECT_TRUE(eater->Focused());  // the tab stayed with the control
  EXPECT_EQ((std::vector<Word>{VK_TAB}), keys);  // Escape went to the form's children instead
  EXPECT_EQ(other->Escapes, 1);

  // A press on another control puts the focused one out of any mode it is in.
  other->SetFocus();
  Application->ProcessMessages();
  const POINT p = ScreenOf(eater, 3, 3);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(other->CancelModes, 1);
}

namespace {
// A control on the window layer's standard edit class.
class TTestEdit : public TWinControl {
  DECLARE_METACLASS(TTestEdit, TWinControl)
 public:
  explicit TTestEdit(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

 protected:
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_EDIT);
  }
};

DEFINE_METACLASS(TTestEdit)
}  // namespace

TEST_F(ControlsTest, SubclassedStandardControlKeepsItsBehaviourAndText) {
  TForm* form = MakeForm();
  auto* edit = MakeChild<TTestEdit>(form, 10, 10, 100, 22);
  edit->SetText("ab");
  std::vector<char> pressed;
  edit->OnKeyPress = [&](TObject*, char& Key) {
    pressed.push_back(Key);
    if (Key == 'x') Key = 0;  // dropped before the edit sees it
  };
  form->Show();
  Application->ProcessMessages();
  ASSERT_TRUE(edit->Focused());
  Host().PressKey(VK_END);
  Host().TypeText("cxd");
  Application->ProcessMessages();
  EXPECT_EQ(edit->GetText(), "abcd");  // typed into the edit window by its own procedure
  EXPECT_EQ((std::vector<char>{'c', 'x', 'd'}), pressed);
  edit->RecreateWnd();
  EXPECT_EQ(edit->GetText(), "abcd");
}

// Overlapping windowed siblings paint in their order, which BringToFront and SendToBack change, as
// they change the order of the parent's controls.
TEST_F(ControlsTest, BringToFrontAndSendToBackReorderWindowedSiblings) {
  TForm* form = MakeForm();
  auto* red = MakeChild<TPanel>(form, 10, 10, 100, 100);
  auto* blue = MakeChild<TPanel>(form, 50, 50, 100, 100);
  red->SetColor(clRed);
  blue->SetColor(clBlue);
  form->Show();
  Host().ProcessMessages();
  const auto overlap = [&] {
    form->Update();
    return Host().Pixel(form->Handle(), 80, 80);
  };
  blue->BringToFront();
  EXPECT_EQ(overlap(), ColorToRGB(clBlue));
  red->BringToFront();
  EXPECT_EQ(overlap(), ColorToRGB(clRed));
  EXPECT_EQ(form->Controls(form->ControlCount() - 1), red);
  red->SendToBack();
  EXPECT_EQ(overlap(), ColorToRGB(clBlue));
  EXPECT_EQ(form->Controls(0), red);
}

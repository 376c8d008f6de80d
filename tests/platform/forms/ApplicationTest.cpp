/*
 * Drives the application object through form creation, the message loop, exception display, modal
 * dialogs and shutdown. Handlers append strings to a log, either the shared one from
 * ApplicationLog() or a vector local to the test, so one comparison checks both what ran and in
 * which order. The fixture registers the form classes and a text form before each test. Input
 * enters through Host(), and the test then pumps messages before it looks at the result. Where
 * ShowModal, Run or a menu holds control, an OnIdle handler plays the user from inside that loop.
 */
#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Resources.h"
#include "platform/ui/HostInput.h"

namespace {
// A minimal push button: a click sets its form's modal result.
class TTestButton : public TCustomControl {
  DECLARE_METACLASS(TTestButton, TCustomControl)
 public:
  explicit TTestButton(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  TModalResult ModalResult = mrNone;
  // The inherited Click goes first, so if it throws the form's modal result stays unset. With
  // ModalResult at mrNone the form is left alone; otherwise the button must sit on a form, as the
  // parent form is used at once.
  void Click() override {
    TCustomControl::Click();
    if (ModalResult != mrNone) GetParentForm(this)->SetModalResult(ModalResult);
  }
};

DEFINE_METACLASS(TTestButton)

class TTestPanel : public TCustomControl {
  DECLARE_METACLASS(TTestPanel, TCustomControl)
 public:
  explicit TTestPanel(TComponent* AOwner) : TCustomControl(AOwner) { ControlStyle.Include(csAcceptsControls); }
};

DEFINE_METACLASS(TTestPanel)

std::vector<std::string>& ApplicationLog() {
  // Built on first use and kept until the program ends, so handlers that run while forms are being
  // destroyed can still write to it. The tests share it, hence the clear in SetUp.
  static std::vector<std::string> log;
  return log;
}

// The class that kTestFormText describes. It logs the end of loading and the create event so that
// a test can compare their order.
class TTestForm : public TForm {
  DECLARE_METACLASS(TTestForm, TForm)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TTestForm(TComponent* AOwner) : TForm(AOwner) {}
  void FormCreate(TObject*) {
    // The button's Left goes into the entry to prove that the children were already read: the text
    // stores 8, so "button at 8" is expected. The handler needs a form that has a Button1, since
    // the found component is used at once.
    ApplicationLog().push_back("create, button at " + std::to_string(static_cast<TControl*>(FindComponent("Button1"))->GetLeft()));
  }
  void Button1Click(TObject*) { ApplicationLog().push_back("button1 click"); }

 protected:
  void Loaded() override {
    // The entry is written after the inherited Loaded returns, so a create event fired from inside
    // it would be logged first and fail the order check.
    TForm::Loaded();
    ApplicationLog().push_back("loaded");
  }
};

DEFINE_METACLASS(TTestForm)

BEGIN_PUBLISHED_TABLE(TTestForm)
PUBLISHED_METHODS
  Method("FormCreate", &Self::FormCreate),
  Method("Button1Click", &Self::Button1Click),
END_PUBLISHED_TABLE

const char kTestFormText[] =
    "object TestForm: TTestForm\n"
    "  Left = 10\n"
    "  Top = 20\n"
    "  BorderStyle = bsNone\n"
    "  Caption = 'Read form'\n"
    "  ClientHeight = 200\n"
    "  ClientWidth = 300\n"
    "  KeyPreview = True\n"
    "  OnCreate = FormCreate\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object Button1: TTestButton\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    TabOrder = 1\n"
    "    OnClick = Button1Click\n"
    "  end\n"
    "  object Panel1: TTestPanel\n"
    "    Height = 40\n"
    "    Align = alBottom\n"
    "    Color = clRed\n"
    "    TabOrder = 0\n"
    "  end\n"
    "end\n";
// The entry carries the class name TTestForm, while the object inside the text is named TestForm.
// The size leaves out the terminating null that sizeof counts.
const TResourceEntry kApplicationResources[] = {
    {RT_RCDATA, "TTestForm", reinterpret_cast<const Byte*>(kTestFormText), sizeof(kTestFormText) - 1}};

class ApplicationTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // The form text names its classes only as strings, so they must be registered before a form is
    // read.
    RegisterClasses({TTestButton::StaticClass(), TTestPanel::StaticClass(), TTestForm::StaticClass()});
    RegisterResources(kApplicationResources, std::size(kApplicationResources));
    ApplicationLog().clear();
  }
  // Undoes SetUp in reverse: the resources go while the base fixture is still in place.
  void TearDown() override {
    UnregisterResources(kApplicationResources, std::size(kApplicationResources));
    FormsTest::TearDown();
  }
};
}  // namespace

TEST_F(ApplicationTest, FormReadFromTextBindsEventsAndCreatesAfterLoaded) {
  TTestForm* form = nullptr;
  // CreateForm takes the pointer by reference, and the pointer's type tells it which class to
  // build. Everything checked below comes from the resource text.
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Application->MainForm(), form);
  EXPECT_EQ((std::vector<std::string>{"loaded", "create, button at 8"}), ApplicationLog());
  EXPECT_EQ(form->Name(), "TestForm");
  EXPECT_EQ(form->Caption(), "Read form");
  EXPECT_TRUE(form->KeyPreview);
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->ClientHeight(), 200);
  auto* button = static_cast<TTestButton*>(form->FindComponent("Button1"));
  auto* panel = static_cast<TTestPanel*>(form->FindComponent("Panel1"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(button->Parent(), form);
  EXPECT_EQ(panel->GetColor(), clRed);
  // Aligned to the bottom, the panel of height 40 starts at 200 - 40 = 160 and takes the full
  // client width of 300. The text stores neither its Top nor its Width.
  EXPECT_EQ(panel->GetTop(), 160);  // aligned once the form was read
  EXPECT_EQ(panel->GetWidth(), 300);
  // The button is read first, when no second control exists, so its order of 1 can hold only once
  // the panel is there with 0.
  EXPECT_EQ(panel->GetTabOrder(), 0);  // stored order, not reading order
  EXPECT_EQ(button->GetTabOrder(), 1);
  // Creating the main form does not show it, and the text sets no Visible.
  EXPECT_FALSE(form->GetVisible());

  form->Show();
  Application->ProcessMessages();
  const POINT p = ScreenOf(button, 5, 5);
  // The click goes in as host input rather than as a call to Click(), so the whole path to the
  // handler named in the text is tested.
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(ApplicationLog().back(), "button1 click");
}

TEST_F(ApplicationTest, ProcessMessagesNeverRunsTheIdleStep) {
  int idles = 0;
  Application->OnIdle = [&](TObject*, bool& Done) {
    ++idles;
    // With Done left true, HandleMessage would go on to wait for a message that nobody posts.
    Done = false;  // no waiting in the test
  };
  int timers = 0;
  // The handler counts one message number only, so anything else the window receives leaves the
  // count alone.
  HWND wnd = AllocateHWnd([&](TMessage& M) {
    if (M.Msg == WM_USER + 1) ++timers;
  });
  // All three are queued before one ProcessMessages call, which must empty the queue and not stop
  // after the first.
  for (int i = 0; i < 3; ++i) PostMessage(wnd, WM_USER + 1, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(timers, 3);
  EXPECT_EQ(idles, 0);
  Application->ProcessMessages();  // an empty queue runs no idle step either
  EXPECT_EQ(idles, 0);
  Application->HandleMessage();  // nothing waits: the idle step runs
  EXPECT_EQ(idles, 1);
  PostMessage(wnd, WM_USER + 1, 0, 0);
  Application->HandleMessage();  // a message waits: handled, no idle
  EXPECT_EQ(idles, 1);
  EXPECT_EQ(timers, 4);
  // The window's handler refers to locals of this test, so the window goes before they do.
  DeallocateHWnd(wnd);
}

TEST_F(ApplicationTest, EscapedExceptionShowsMessageBoxTitledWithTitle) {
  Application->SetTitle("Grain");
  auto* form = CreateForm<TForm>(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(50, 50, 200, 100);
  auto* button = new TTestButton(form);
  button->SetBounds(10, 10, 60, 25);
  button->SetParent(form);
  button->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid number"); };
  form->Show();
  Application->ProcessMessages();

  std::vector<std::string> shown;
  // The message box runs a loop of its own inside ProcessMessages, so the test can answer it only
  // from the idle step. Each step checks whether the active form is a message box, notes its title
  // and text, and sets a result that ends its loop.
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    if (auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm())) {
      shown.push_back(box->Caption() + ": " + box->Message());
      box->SetModalResult(mrOk);
    }
  };
  const POINT p = ScreenOf(button, 5, 5);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  // The title comes from SetTitle, and the display adds the full stop that the exception's text
  // lacks.
  EXPECT_EQ((std::vector<std::string>{"Grain: 'x' is not a valid number."}), shown);

  // EAbort is silent; OnException takes over the display.
  button->OnClick = [](TObject*) { throw EAbort("quiet"); };
  // The form has not moved, so the point worked out for the first click still hits the button.
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(shown.size(), 1u);
  std::string handled;
  // The class name is logged with the text to show that the handler gets the original exception
  // type, not a general one.
  Application->OnException = [&](TObject* Sender, Exception& E) { handled = E.ClassName() + " " + E.Message(); };
  button->OnClick = [](TObject*) { throw EInvalidOperation("nope"); };
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(handled, "EInvalidOperation nope");
}

TEST_F(ApplicationTest, ShowModalReturnsTheResultSetByAButton) {
  auto* dialog = CreateForm<TForm>(Application);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetPosition(poScreenCenter);
  dialog->SetClientSize(200, 80);
  auto* ok = new TTestButton(dialog);
  ok->ModalResult = mrOk;
  ok->SetBounds(20, 40, 60, 25);
  ok->SetParent(dialog);
  bool clicked = false;
  std::vector<std::string> events;
  dialog->OnShow = [&](TObject*) { events.push_back("show"); };
  dialog->OnClose = [&](TObject*, TCloseAction& Action) { events.push_back("close"); };
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    // ShowModal does not return until the dialog closes, so the click comes from the idle step. It
    // waits until the dialog is showing, and the flag keeps later steps from clicking again.
    if (!clicked && dialog->Showing()) {
      clicked = true;
      const POINT p = ScreenOf(ok, 5, 5);
      Host().Click(p.x, p.y);
    }
  };
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_FALSE(dialog->GetVisible());
  // Only the client size was set, so the outer width is read back for the sum.
  EXPECT_EQ(dialog->GetLeft(), (1280 - dialog->GetWidth()) / 2);  // centred on the screen
  // A dialog ended by its modal result still goes through OnClose, and each event comes once.
  EXPECT_EQ((std::vector<std::string>{"show", "close"}), events);

  // A close query that refuses keeps the loop going; Escape-less Close gives mrCancel.
  int queries = 0;
  // The first query counts to 1, and 1 > 1 refuses; the second counts to 2 and allows the close.
  dialog->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = ++queries > 1; };
  clicked = true;
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    // A refused close leaves the result at mrNone, so a later idle step asks again. Once a result
    // stands, the step keeps out of the way and lets the loop end.
    if (dialog->Showing() && dialog->ModalResult() == mrNone) dialog->Close();
  };
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(queries, 2);
  // A form that is already visible cannot be shown modally, so the Show beforehand is what makes
  // ShowModal throw.
  EXPECT_THROW({ dialog->Show(); dialog->ShowModal(); }, EInvalidOperation);
}

TEST_F(ApplicationTest, ProgramEntryRunsUnitsFormsAndFinalizationsInOrder) {
  // Static, so the lambdas below can use it without capturing anything.
  static std::vector<std::string>* log = &ApplicationLog();
  // Units start in list order and finish in reverse: Lib starts before the forms unit and is
  // finalized after it, which is why "lib done" comes last.
  TStartupList units{{"Lib", [] { log->push_back("lib init"); }, [] { log->push_back("lib done"); }}, FormsUnit()};
  const int rc = ProgramMain(units, [] {
    Application->Initialize();
    Application->SetTitle("Program");
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->OnDestroy = [](TObject*) { log->push_back("main form destroyed"); };
    Application->OnIdle = [](TObject*, bool& Done) {
      log->push_back("idle");
      // Terminating from the first idle step makes Run return without any input, and "idle" is
      // logged just once.
      Application->Terminate();
      Done = false;
    };
    Application->Run();
    log->push_back("run returned");
  });
  EXPECT_EQ(rc, 0);
  // ProgramMain leaves no application object behind, so code after it must not use Application.
  EXPECT_EQ(Application, nullptr);
  // The main form outlives the entry function: it is destroyed after "run returned", yet before
  // Lib's finalization.
  const std::vector<std::string> expected{"lib init", "idle", "run returned", "main form destroyed", "lib done"};
  EXPECT_EQ(expected, ApplicationLog());
}

TEST_F(ApplicationTest, ApplicationEventsRunBesideTheApplicationsOwn) {
  auto* form = CreateForm<TForm>(Application);
  // The component's handlers are called in addition to those set on Application, which for the
  // idle step run first.
  auto* events = new TApplicationEvents(form);
  std::vector<std::string> log;
  Application->OnIdle = [&](TObject*, bool& Done) {
    log.push_back("app idle");
    Done = false;
  };
  events->OnIdle = [&](TObject*, bool& Done) { log.push_back("events idle"); };
  events->OnException = [&](TObject*, Exception& E) { log.push_back("events " + E.Message()); };
  events->OnMessage = [&](MSG& Msg, bool& Handled) {
    if (Msg.message == WM_USER + 7) {
      log.push_back("message");
      // Marking the message as handled keeps it from its window, so "dispatched" must be missing
      // from the log.
      Handled = true;
    }
  };
  Application->HandleMessage();
  try {
    throw Exception("bad");
  } catch (...) {
    // HandleException gets only a sender and finds the exception being handled by itself, so it
    // has to be called inside a catch block.
    Application->HandleException(nullptr);
  }
  HWND wnd = AllocateHWnd([&](TMessage& M) { log.push_back("dispatched"); });
  PostMessage(wnd, WM_USER + 7, 0, 0);
  Application->ProcessMessages();
  DeallocateHWnd(wnd);
  delete events;  // gone events hear nothing more
  Application->HandleMessage();
  const std::vector<std::string> expected{"app idle", "events idle", "events bad", "message", "app idle"};
  EXPECT_EQ(expected, log);
}

// What escapes a handler reaches the exception event as the platform's exception: a standard one
// with its text, memory that ran out as EOutOfMemory, so that a handler can tell it; so does a
// thread the system could not start (EAGAIN, as pthread_create fails under an address-space limit)
// or had no memory for.
TEST_F(ApplicationTest, StandardExceptionsReachTheEventInTheirFamily) {
  std::vector<std::string> log;
  Application->OnException = [&](TObject*, Exception& E) { log.push_back(E.ClassName()); };
  // Expected in order: bad_alloc gives EOutOfMemory, runtime_error gives Exception, EAGAIN and
  // ENOMEM give EOutOfMemory, and EINVAL gives Exception. ENOMEM comes in the system category and
  // the others in the generic one, so both have to be recognized.
  for (const std::function<void()>& raise : std::initializer_list<std::function<void()>>{
           [] { throw std::bad_alloc(); }, [] { throw std::runtime_error("disk"); },
           [] { throw std::system_error(EAGAIN, std::generic_category(), "thread"); },
           [] { throw std::system_error(ENOMEM, std::system_category(), "thread"); },
           [] { throw std::system_error(EINVAL, std::generic_category(), "thread"); }}) {
    try {
      raise();
    } catch (...) {
      Application->HandleException(nullptr);
    }
  }
  // The first handler logged class names; this one logs the text, to show that "disk" survives the
  // conversion.
  Application->OnException = [&](TObject*, Exception& E) { log.push_back(E.Message()); };
  try {
    throw std::runtime_error("disk");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  Application->OnException = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"EOutOfMemory", "Exception", "EOutOfMemory", "EOutOfMemory", "Exception",
                                           "disk"}));
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsRun) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  std::vector<std::string> log;
  main->OnCloseQuery = [&](TObject*, bool& CanClose) { log.push_back("query"); };
  main->OnClose = [&](TObject*, TCloseAction& Action) {
    log.push_back(Action == caFree ? "close free" : "close other");
  };
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    // The test never calls Show, so Run itself must show the main form before the close can be
    // posted. The query fills the log, which stops a second post.
    if (main->Showing() && log.empty()) PostMessage(main->WindowHandle(), WM_CLOSE, 0, 0);
  };
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ((std::vector<std::string>{"query", "close free"}), log);
}

namespace {
// OnDestroy bound to a method that reads a member of the derived form.
class TMemberForm : public TForm {
  DECLARE_METACLASS(TMemberForm, TForm)
 public:
  explicit TMemberForm(TComponent* AOwner) : TForm(AOwner) {
    // FNote is destroyed before the destructor of TForm runs, so the event has to fire before
    // destruction of the derived part begins. Fired from the base destructor, it would read a dead
    // string.
    OnDestroy = [this](TObject*) { ApplicationLog().push_back("destroy " + FNote); };
  }
  std::string FNote = "with members";
};

DEFINE_METACLASS(TMemberForm)
}  // namespace

TEST_F(ApplicationTest, OnDestroyRunsWhileTheWholeFormExists) {
  auto* released = CreateForm<TMemberForm>(Application);
  released->FNote = "released";
  released->Show();
  Application->ProcessMessages();
  // Release only posts the request and returns, so the form is still alive on the next line.
  released->Release();
  EXPECT_TRUE(ApplicationLog().empty());  // freed when the posted release arrives
  Application->ProcessMessages();
  // This form keeps the default note, which tells its entry from that of the released one. It is
  // never shown, and DestroyForms must fire its event all the same.
  CreateForm<TMemberForm>(Application);
  Application->DestroyForms();
  EXPECT_EQ((std::vector<std::string>{"destroy released", "destroy with members"}), ApplicationLog());
  EXPECT_EQ(Screen->FormCount(), 0);
}

// A request to end from outside (SIGINT, SIGTERM through the host) closes the main form as its user
// would: OnCloseQuery may refuse, and the program goes on.
TEST_F(ApplicationTest, QuitRequestClosesTheMainForm) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  bool allow = false;
  std::vector<std::string> log;
  main->OnCloseQuery = [&](TObject*, bool& CanClose) {
    log.push_back("query");
    CanClose = allow;
  };
  HostQuitRequest();
  Application->ProcessMessages();
  EXPECT_EQ(log, std::vector<std::string>{"query"});
  // The refusal must leave both the program running and the form on screen, so that a later
  // request can still succeed.
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(main->Showing());
  allow = true;
  HostQuitRequest();
  Application->ProcessMessages();
  // Two requests, two queries: the refused one is not asked again by itself.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_TRUE(Application->Terminated());
}

// A second quit request, or a click on the close box, while the close handlers process messages
// (a status line painted, a view blanked) is the close already under way: the handlers run once.
TEST_F(ApplicationTest, ACloseAskedForDuringTheCloseIsThatClose) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  std::vector<std::string> log;
  main->OnCloseQuery = [&](TObject*, bool&) {
    log.push_back("query");
    // Should the handler be entered again, it returns here instead of asking for yet another close
    // without end, and the extra "query" fails the comparison below.
    if (log.size() > 1) return;
    HostQuitRequest();
    HostCloseRequest(main->Handle());
    // Pumping here delivers both requests while the first query is still on the stack, which is
    // the case under test.
    Application->ProcessMessages();
  };
  main->OnClose = [&](TObject*, TCloseAction&) { log.push_back("close"); };
  HostQuitRequest();
  Application->ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"query", "close"}));
  EXPECT_TRUE(Application->Terminated());
}

namespace {
// The popup menu of the quit-in-a-menu test, closed by a timer should the quit request not close it.
TPopupMenu* gMenuInDialog = nullptr;
// Set when the timer had to close the menu, so the test fails with a message instead of hanging.
bool gMenuOutlived = false;
// A timer callback is a plain function that cannot capture, so the menu and the flag are globals.
// If no menu is open when it fires, it does nothing.
void CloseMenuLeftOpen(HWND, UINT, UINT_PTR, DWORD) {
  if (gMenuInDialog != nullptr && gMenuInDialog->PopupWindow() != nullptr) {
    gMenuOutlived = true;
    gMenuInDialog->PopupWindow()->Perform(CN_KEYDOWN, VK_ESCAPE, 0);
  }
}
}  // namespace

// A quit request while a popup menu runs its own loop inside a dialog: the menu closes as Esc would
// close it (its item does not run), then the dialog answers Cancel, then the main form closes.
TEST_F(ApplicationTest, AQuitRequestClosesAMenuInADialogFirst) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  std::vector<std::string> log;
  main->OnClose = [&](TObject*, TCloseAction&) { log.push_back("main form closes"); };
  auto* dialog = new TForm(Application);
  auto* menu = new TPopupMenu(dialog);
  auto* item = new TMenuItem(menu);
  item->SetCaption("Discard");
  item->OnClick = [&](TObject*) { log.push_back("item"); };
  menu->Items()->Add(item);
  // The request is made as the menu comes up, so the menu's loop has to deal with it before the
  // dialog's.
  menu->OnPopup = [&](TObject*) {
    log.push_back("menu up");
    HostQuitRequest();
  };
  gMenuInDialog = menu;
  gMenuOutlived = false;
  // Keeps the loops turning, and closes a menu that outlives the request a while.
  const UINT_PTR tick = SetTimer(nullptr, 0, 20, nullptr);
  // Three seconds against a tick of 20 ms: the request gets many turns of the loop before the menu
  // is closed by force.
  const UINT_PTR guard = SetTimer(nullptr, 0, 3000, &CloseMenuLeftOpen);
  bool popped = false;
  Application->OnIdle = [&](TObject*, bool&) {
    // Idle steps can also run inside the menu's loop, so the flag prevents a second popup. Done is
    // left alone here; the tick wakes a waiting loop.
    if (popped || Screen->ActiveForm() != dialog) return;
    popped = true;
    // Popup returns only after the menu has closed, so the next entry marks that moment.
    menu->Popup(150, 150);
    log.push_back("menu closed");
  };
  dialog->SetBounds(100, 100, 300, 200);
  // The text is built after ShowModal returns, so this entry lands behind those of the menu.
  log.push_back("dialog " + std::to_string(dialog->ShowModal()));
  while (!Application->Terminated()) Application->HandleMessage();
  // The timers and the idle handler are taken away before the locals they depend on go out of
  // scope.
  KillTimer(nullptr, guard);
  KillTimer(nullptr, tick);
  Application->OnIdle = nullptr;
  gMenuInDialog = nullptr;
  EXPECT_FALSE(gMenuOutlived) << "the menu stayed open after the quit request";
  // No "item" entry appears: the menu was dismissed without running its command.
  EXPECT_EQ(log, (std::vector<std::string>{"menu up", "menu closed", "dialog " + std::to_string(mrCancel),
                                           "main form closes"}));
}

// A form freed while one of its controls has the focus leaves the screen's list for good: the focus
// that falls back on its window as the controls go must not list it again.
TEST_F(ApplicationTest, AFormFreedWithAFocusedControlLeavesTheScreensList) {
  // The count is compared with its value before the form was made, so the test does not depend on
  // how many forms exist already.
  const Integer before = Screen->FormCount();
  auto* form = new TForm(Application);
  auto* button = new TTestButton(form);
  button->SetParent(form);
  form->Show();
  Application->ProcessMessages();
  button->SetFocus();
  Application->ProcessMessages();
  ASSERT_EQ(Screen->ActiveForm(), form);
  // Deleted directly, not through Release, so the focused button is destroyed as part of the
  // form's own destruction.
  delete form;
  // Focus messages still in the queue get their chance to list the form again before the checks.
  // After this, the pointer is only compared, never followed.
  Application->ProcessMessages();
  EXPECT_EQ(Screen->FormCount(), before);
  for (Integer i = 0; i < Screen->FormCount(); ++i) EXPECT_NE(Screen->Forms(i), form);
  EXPECT_NE(Screen->ActiveForm(), form);
}

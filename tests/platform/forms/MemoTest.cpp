#include <functional>
#include <string>

#include "FormsTestSupport.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/Resources.h"

namespace {
class TNotesForm : public TForm {
  DECLARE_METACLASS(TNotesForm, TForm)
 public:
  explicit TNotesForm(TComponent* AOwner) : TForm(AOwner) {}
};

DEFINE_METACLASS(TNotesForm)

const char kNotesFormText[] =
    "object NotesForm: TNotesForm\n"
    "  BorderStyle = bsNone\n"
    "  ClientHeight = 200\n"
    "  ClientWidth = 300\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object Memo1: TMemo\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    Width = 200\n"
    "    Height = 100\n"
    "    Lines.Strings = (\n"
    "      'first'\n"
    "      'second')\n"
    "    ReadOnly = True\n"
    "    ScrollBars = ssVertical\n"
    "    TabOrder = 0\n"
    "  end\n"
    "end\n";
const TResourceEntry kMemoResources[] = {
    {RT_RCDATA, "TNotesForm", reinterpret_cast<const Byte*>(kNotesFormText), sizeof(kNotesFormText) - 1}};

class MemoTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterClasses({TNotesForm::StaticClass()});
    RegisterResources(kMemoResources, std::size(kMemoResources));
    form = CreateForm<TNotesForm>(Application);
    memo = static_cast<TMemo*>(form->FindComponent("Memo1"));
    ASSERT_NE(memo, nullptr);
    form->SetLeft(40);
    form->SetTop(40);
    form->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    UnregisterResources(kMemoResources, std::size(kMemoResources));
    FormsTest::TearDown();
  }
  // A point of the memo's window (not its client area), on the screen.
  POINT WindowPoint(int x, int y) { return form->ClientToScreen(TPoint{memo->GetLeft() + x, memo->GetTop() + y}); }
  void ClickAt(POINT p) {
    Host().Click(p.x, p.y);
    Application->ProcessMessages();
  }
  TNotesForm* form = nullptr;
  TMemo* memo = nullptr;
};
}  // namespace

TEST_F(MemoTest, LinesFromTheDescriptionAndEditedThroughLines) {
  EXPECT_TRUE(memo->GetReadOnly());
  EXPECT_EQ(memo->GetScrollBars(), ssVertical);
  ASSERT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Strings(1), "second");
  EXPECT_EQ(memo->GetText(), "first\r\nsecond");
  EXPECT_NE(GetWindowLong(memo->Handle(), GWL_STYLE) & WS_VSCROLL, 0);

  memo->Lines()->Add("third");
  memo->Lines()->Insert(0, "zero");
  memo->Lines()->Delete(2);
  memo->Lines()->SetStrings(0, "0");
  EXPECT_EQ(memo->GetText(), "0\r\nfirst\r\nthird");
  EXPECT_EQ(memo->Lines()->Text(), "0\r\nfirst\r\nthird\r\n");
  EXPECT_THROW(memo->Lines()->Strings(3), EStringListError);
  memo->Lines()->Clear();
  EXPECT_EQ(memo->Lines()->Count(), 0);

  // Typing into a read-only memo changes nothing; made writable, Enter breaks the line.
  memo->SetFocus();
  Host().TypeText("x");
  Application->ProcessMessages();
  EXPECT_EQ(memo->GetText(), "");
  memo->SetReadOnly(false);
  Host().TypeText("ab");
  Host().PressKey(VK_RETURN);
  Host().TypeText("c");
  Application->ProcessMessages();
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->CaretPos().x, 1);
  EXPECT_EQ(memo->CaretPos().y, 1);
}

TEST_F(MemoTest, ScrolledByItsBars) {
  memo->Lines()->BeginUpdate();
  for (int i = 0; i < 40; ++i) memo->Lines()->Add("line " + std::to_string(i));
  memo->Lines()->EndUpdate();
  memo->SetSelStart(0);
  memo->Perform(EM_SCROLLCARET, 0, 0);
  ASSERT_EQ(memo->TopLine(), 0);

  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const int edge = 2;  // the sunken client edge
  const int x = memo->GetWidth() - edge - bar / 2;
  // The down arrow: one line per click.
  ClickAt(WindowPoint(x, memo->GetHeight() - edge - bar / 2));
  EXPECT_EQ(memo->TopLine(), 1);
  ClickAt(WindowPoint(x, memo->GetHeight() - edge - bar / 2));
  EXPECT_EQ(memo->TopLine(), 2);
  // The track below the thumb: a page.
  const int before = memo->TopLine();
  ClickAt(WindowPoint(x, memo->GetHeight() - edge - bar - 4));
  EXPECT_GT(memo->TopLine(), before + 3);
  // The up arrow.
  const int paged = memo->TopLine();
  ClickAt(WindowPoint(x, edge + bar / 2));
  EXPECT_EQ(memo->TopLine(), paged - 1);

  // Word wrap off and a horizontal bar: the right arrow scrolls a long line sideways.
  memo->SetScrollBars(ssBoth);
  memo->SetWordWrap(false);
  memo->Lines()->SetStrings(0, AnsiString(300, 'w'));
  EXPECT_NE(GetWindowLong(memo->Handle(), GWL_STYLE) & WS_HSCROLL, 0);
  EXPECT_EQ(memo->Lines()->Count(), 42);  // recreating the window kept the text
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_POS;
  GetScrollInfo(memo->Handle(), SB_HORZ, &si);
  EXPECT_EQ(si.nPos, 0);
  ClickAt(WindowPoint(memo->GetWidth() - edge - bar - bar / 2, memo->GetHeight() - edge - bar / 2));
  GetScrollInfo(memo->Handle(), SB_HORZ, &si);
  EXPECT_GT(si.nPos, 0);
}

namespace {

// A memo edited through Lines() or not shown at all, with its text set first.
struct TLinesCase {
  const char* Text;
  std::function<void(TStrings*)> Edit;
  const char* Expected;
};

}  // namespace

// One line read or written through Lines(): the breaks it adds are CR LF, the other lines keep theirs,
// a break at the end of the text belongs to the last line; with a window and without one alike.
TEST_F(MemoTest, LinesChangeOneLineInPlace) {
  const TLinesCase kCases[] = {
      {"a\r\nb", [](TStrings* L) { L->Add("c"); }, "a\r\nb\r\nc"},
      {"a\r\nb\r\n", [](TStrings* L) { L->Add("c"); }, "a\r\nb\r\nc"},
      {"a\r", [](TStrings* L) { L->Add("c"); }, "a\r\nc"},
      {"", [](TStrings* L) { L->Add("c"); }, "c"},
      {"", [](TStrings* L) { L->Add(""); }, ""},
      {"a\r\nb\r\nc", [](TStrings* L) { L->Delete(2); }, "a\r\nb"},
      {"a\r\nb\r\nc", [](TStrings* L) { L->Delete(0); }, "b\r\nc"},
      {"a\r\nb\r\n", [](TStrings* L) { L->Delete(1); }, "a"},
      {"a", [](TStrings* L) { L->Delete(0); }, ""},
      {"a\nb", [](TStrings* L) { L->Insert(1, "z"); }, "a\nz\r\nb"},
      {"a\nb", [](TStrings* L) { L->Insert(0, "z"); }, "z\r\na\nb"},
      {"a\r\nbb\r\nc", [](TStrings* L) { L->SetStrings(1, "x\r\ny"); }, "a\r\nx\r\ny\r\nc"},
      {"a\rb\r\n\r\nc", [](TStrings* L) { L->SetStrings(1, L->Strings(0) + L->Strings(2)); }, "a\rb\r\na\rbc\r\nc"},
  };
  auto* hidden = new TMemo(form);  // never given a window
  for (const TLinesCase& c : kCases) {
    SCOPED_TRACE(c.Text);
    for (TMemo* m : {memo, hidden}) {
      m->SetText(c.Text);
      c.Edit(m->Lines());
      EXPECT_EQ(m->GetText(), c.Expected) << (m == memo ? "shown" : "hidden");
    }
  }
  EXPECT_FALSE(hidden->HandleAllocated());
  for (TMemo* m : {memo, hidden}) {
    m->SetText("a\r\nb");
    EXPECT_THROW(m->Lines()->Insert(3, "x"), EStringListError);
    EXPECT_THROW(m->Lines()->Delete(-1), EStringListError);
    EXPECT_THROW(m->Lines()->SetStrings(2, "x"), EStringListError);
    EXPECT_EQ(m->GetText(), "a\r\nb");
  }
  // A shown memo tells each change once, and none for a line set to what it was.
  int changes = 0;
  memo->OnChange = [&](TObject*) { ++changes; };
  memo->Lines()->Add("c");
  memo->Lines()->SetStrings(0, "a");
  EXPECT_EQ(changes, 1);
}

// A memo changed line by line, typed into and undone shows what a memo given the same text whole
// shows, to the pixel and line by line.
TEST_F(MemoTest, EditedTextShowsAsTheSameTextSetWhole) {
  for (bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapping" : "scrolling");
    auto* edited = new TMemo(form);
    auto* whole = new TMemo(form);
    for (TMemo* m : {edited, whole}) {
      m->SetBounds(m == edited ? 5 : 150, 115, 140, 80);
      m->SetScrollBars(wrap ? ssVertical : ssBoth);
      m->SetWordWrap(wrap);
      m->SetParent(form);
    }
    edited->SetText("first line, long enough to wrap twice in the memo\r\nsecond\tline\r\n\r\nfourth\rstill fourth\nfifth");
    edited->Lines()->Add("added at the end");
    edited->Lines()->Insert(1, "inserted, long enough to wrap once");
    edited->Lines()->Delete(3);
    edited->Lines()->SetStrings(0, "replaced");
    edited->SetFocus();
    edited->SetSelStart(4);
    Host().TypeText("typed into the first line");
    Host().PressKey(VK_RETURN);
    Host().PressKey(VK_BACK);
    Host().PressKey(VK_BACK);
    edited->SetSelStart(12);
    edited->SetSelLength(30);
    Host().TypeText("over a break");
    edited->Undo();
    Application->ProcessMessages();
    whole->SetText(edited->GetText());
    memo->SetFocus();  // neither shows a caret or a selection
    for (TMemo* m : {edited, whole}) {
      m->SetSelStart(0);
      m->Perform(EM_SCROLLCARET, 0, 0);
    }
    Application->ProcessMessages();
    const int lines = static_cast<int>(whole->Perform(EM_GETLINECOUNT, 0, 0));
    ASSERT_EQ(edited->Perform(EM_GETLINECOUNT, 0, 0), lines);
    for (int i = 0; i < lines; ++i)
      EXPECT_EQ(edited->Perform(EM_LINEINDEX, static_cast<WPARAM>(i), 0), whole->Perform(EM_LINEINDEX, static_cast<WPARAM>(i), 0)) << i;
    int differing = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 140; ++x)
        differing += Host().Pixel(form->Handle(), 5 + x, 115 + y) != Host().Pixel(form->Handle(), 150 + x, 115 + y);
    EXPECT_EQ(differing, 0);
    delete edited;
    delete whole;
  }
}

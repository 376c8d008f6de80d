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

// The library's streamable classes that no form of the program holds: each read from a form text
// with values other than its defaults, written back, and read again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/base/Geometry.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "controls/framework/control/ScrollBar.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "controls/framework/splitter/HotZoneStyles.h"
#include "controls/framework/splitter/Splitter.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StringStream.h"
#include "support/ComponentText.h"

// A form whose methods the events of the text are bound to.
class TTablesForm : public TForm {
  DECLARE_METACLASS(TTablesForm, TForm)
  DECLARE_PUBLISHED_TABLE
 public:
  using TForm::TForm;
  void TimerTick(TObject*) { ++Ticks; }
  void BoundsChanged(TObject*) { ++BoundsChanges; }
  int Ticks = 0, BoundsChanges = 0;
};
DEFINE_METACLASS(TTablesForm)
BEGIN_PUBLISHED_TABLE(TTablesForm)
PUBLISHED_METHODS
  Method("TimerTick", &Self::TimerTick),
  Method("BoundsChanged", &Self::BoundsChanged),
END_PUBLISHED_TABLE

// A component that publishes a rectangle, as a control with a margin would.
class TRectHolder : public TComponent {
  DECLARE_METACLASS(TRectHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TRectHolder(TComponent* AOwner) : TComponent(AOwner), FBounds(std::make_unique<TuiRect>(this)) {}
  TuiRect* GetBounds() const { return FBounds.get(); }
  void SetBounds(TuiRect* Value) { FBounds->Assign(Value); }

 private:
  std::unique_ptr<TuiRect> FBounds;
};
DEFINE_METACLASS(TRectHolder)
BEGIN_PUBLISHED_TABLE(TRectHolder)
  Prop("Bounds", &Self::GetBounds, &Self::SetBounds),
END_PUBLISHED_TABLE

namespace {

// Each component's lines, as they stand in the text and must stand in what is written back.
struct TStreamedComponent {
  const char* Name;
  const char* Class;
  std::vector<std::string> Lines;
};

const TStreamedComponent kComponents[] = {
    {"Player8", "TuiSplitter",
     {"HotZoneClassName = 'TuiMediaPlayer8Style'", "HotZone.SizePercent = 45", "HotZone.Visible = False",
      "HotZone.ArrowColor = clRed", "HotZone.ArrowHighlightColor = clLime", "HotZone.LightColor = clYellow",
      "HotZone.ShadowColor = clNavy"}},
    {"Player9", "TuiSplitter",
     {"HotZoneClassName = 'TuiMediaPlayer9Style'", "HotZone.SizePercent = 60", "HotZone.ArrowColor = clMaroon",
      "HotZone.ArrowHighlightColor = clGreen", "HotZone.LightColor = clOlive", "HotZone.BorderColor = clPurple",
      "HotZone.ShadowStartColor = clTeal", "HotZone.ShadowHighlightStartColor = clGray"}},
    {"TaskBar", "TuiSplitter",
     {"HotZoneClassName = 'TuiXPTaskBarStyle'", "HotZone.SizePercent = 75", "HotZone.LightColor = clSilver",
      "HotZone.ShadowColor = clBlue"}},
    {"Simple", "TuiSplitter",
     {"HotZoneClassName = 'TuiSimpleStyle'", "HotZone.SizePercent = 90", "HotZone.Visible = False",
      "HotZone.ArrowColor = clFuchsia", "HotZone.ArrowHighlightColor = clAqua", "HotZone.LightColor = clWhite",
      "HotZone.ShadowColor = clBlack", "HotZone.DotsColor = clRed", "HotZone.DotsShadowColor = clLime"}},
    {"Timer", "TuiTimer", {"Enabled = False", "Interval = 250", "OnTimer = TimerTick"}},
    {"Controller", "TuiLookAndFeelController", {"Kind = lfOffice11", "NativeStyle = True", "SkinName = 'Caramel'"}},
    {"Holder", "TRectHolder",
     {"Bounds.Left = -3", "Bounds.Top = 7", "Bounds.Right = 40", "Bounds.Bottom = 25",
      "Bounds.OnChange = BoundsChanged"}},
    {"Linked", "TuiComponent",
     {"FakeComponentLink1 = Timer", "FakeComponentLink2 = Controller", "FakeComponentLink3 = Holder"}},
    // The maximum comes first in the text, before the minimum it must not pass.
    {"Bar", "TuiScrollBar", {"Max = 200", "Min = 150", "PageSize = 20", "Position = 170"}},
};

std::string Description() {
  std::string text = "object Form: TTablesForm\n  Left = 0\n  Top = 0\n  Width = 400\n  Height = 300\n";
  for (const TStreamedComponent& c : kComponents) {
    text += std::string("  object ") + c.Name + ": " + c.Class + "\n";
    for (const std::string& line : c.Lines) text += "    " + line + "\n";
    text += "  end\n";
  }
  return text + "end\n";
}

std::unique_ptr<TTablesForm> ReadTablesForm(const std::string& AText) {
  TStringStream source(AText.c_str());
  TMemoryStream binary;
  ObjectTextToBinary(&source, &binary);
  binary.SetPosition(0);
  auto form = std::make_unique<TTablesForm>(nullptr);
  ReadComponent(&binary, form.get());
  return form;
}

// The lines of one object's block in a written text (its own properties, not those of nested objects).
std::vector<std::string> BlockOf(const std::string& AText, const std::string& AName) {
  std::vector<std::string> lines;
  const size_t at = AText.find("  object " + AName + ":");
  if (at == std::string::npos) return lines;
  size_t pos = AText.find('\n', at) + 1;
  while (pos < AText.size()) {
    const size_t end = AText.find('\n', pos);
    const std::string line = AText.substr(pos, end - pos);
    if (line == "  end") break;
    if (line.rfind("    ", 0) == 0 && line[4] != ' ') lines.push_back(line.substr(4));
    pos = end + 1;
  }
  return lines;
}

class PublishedTablesTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    RegisterClasses({TuiSplitter::StaticClass(), TuiTimer::StaticClass(), TuiLookAndFeelController::StaticClass(),
                     TRectHolder::StaticClass(), TuiComponent::StaticClass(), TuiScrollBar::StaticClass()});
  }
  void TearDown() override {
    for (TClass c : {TuiSplitter::StaticClass(), TuiTimer::StaticClass(), TuiLookAndFeelController::StaticClass(),
                     TRectHolder::StaticClass(), TuiComponent::StaticClass(), TuiScrollBar::StaticClass()})
      UnRegisterClass(c);
    FrameworkTest::TearDown();
  }
};

}  // namespace

// Every value of the text is written back where it stood, and a second reading writes the same text.
TEST_F(PublishedTablesTest, EveryValueIsReadAndWrittenBack) {
  std::unique_ptr<TTablesForm> form = ReadTablesForm(Description());
  TMemoryStream binary;
  const std::string written = WrittenText(form.get(), binary);
  for (const TStreamedComponent& c : kComponents) {
    SCOPED_TRACE(c.Name);
    const std::vector<std::string> block = BlockOf(written, c.Name);
    for (const std::string& line : c.Lines)
      EXPECT_NE(std::find(block.begin(), block.end(), line), block.end()) << line << "\n" << written;
  }
  std::unique_ptr<TTablesForm> again = ReadTablesForm(written);
  TMemoryStream binary2;
  EXPECT_EQ(WrittenText(again.get(), binary2), written);
}

// What the read values do: the hot zone's length and visibility, the root look-and-feel the
// controller edits, the timer's event, the rectangle's change event and the component links.
TEST_F(PublishedTablesTest, ReadValuesTakeEffect) {
  std::unique_ptr<TTablesForm> form = ReadTablesForm(Description());
  auto* simple = static_cast<TuiSplitter*>(form->FindComponent("Simple"));
  ASSERT_NE(simple->GetHotZone(), nullptr);
  EXPECT_FALSE(simple->GetHotZone()->GetVisible());
  simple->SetBounds(0, 0, 8, 200);
  TRect r;
  simple->GetHotZone()->CalculateHotZoneRect(TRect{0, 0, 8, 200}, r);
  const TRect centred{0, 10, 7, 190};  // 90 per cent of 200
  EXPECT_TRUE(EqualRect(&r, &centred));
  EXPECT_EQ(static_cast<TuiSimpleStyle*>(simple->GetHotZone())->GetDotsShadowColor(), clLime);

  TuiLookAndFeel follower(nullptr);
  EXPECT_EQ(follower.GetKind(), lfOffice11);
  EXPECT_TRUE(follower.GetNativeStyle());
  EXPECT_EQ(follower.GetSkinName(), "Caramel");

  auto* timer = static_cast<TuiTimer*>(form->FindComponent("Timer"));
  EXPECT_FALSE(timer->TimerOn());
  timer->DoTimer();
  EXPECT_EQ(form->Ticks, 1);

  auto* holder = static_cast<TRectHolder*>(form->FindComponent("Holder"));
  EXPECT_TRUE(holder->GetBounds()->SameAs(TRect{-3, 7, 40, 25}));
  holder->GetBounds()->SetLeft(0);
  EXPECT_EQ(form->BoundsChanges, 1);

  auto* linked = static_cast<TuiComponent*>(form->FindComponent("Linked"));
  EXPECT_EQ(linked->FakeComponentLink1, timer);
  EXPECT_EQ(linked->FakeComponentLink3, holder);

  auto* bar = static_cast<TuiScrollBar*>(form->FindComponent("Bar"));
  EXPECT_EQ(bar->GetMin(), 150);
  EXPECT_EQ(bar->GetMax(), 200);
  EXPECT_EQ(bar->GetPageSize(), 20);
  EXPECT_EQ(bar->GetPosition(), 170);
}

// A component the links name may go first: its link is forgotten, not written from freed memory.
TEST_F(PublishedTablesTest, ALinkForgetsTheComponentThatGoes) {
  std::unique_ptr<TTablesForm> form = ReadTablesForm(Description());
  auto* linked = static_cast<TuiComponent*>(form->FindComponent("Linked"));
  delete form->FindComponent("Holder");
  EXPECT_EQ(linked->FakeComponentLink3, nullptr);
  TMemoryStream binary;
  const std::vector<std::string> block = BlockOf(WrittenText(form.get(), binary), "Linked");
  EXPECT_EQ(block, (std::vector<std::string>{"FakeComponentLink1 = Timer", "FakeComponentLink2 = Controller"}));
}

// Each hot-zone style assigned to a fresh one of its class writes the lines the text gave it.
TEST_F(PublishedTablesTest, AHotZoneStyleAssignedWritesTheSameLines) {
  std::unique_ptr<TTablesForm> form = ReadTablesForm(Description());
  TMemoryStream binary;
  const std::string written = WrittenText(form.get(), binary);
  TTablesForm copies(nullptr);
  std::vector<std::string> names;
  for (const TStreamedComponent& c : kComponents) {
    auto* source = dynamic_cast<TuiSplitter*>(form->FindComponent(c.Name));
    if (source == nullptr) continue;
    auto* copy = new TuiSplitter(&copies);
    copy->SetName(c.Name);
    copy->SetParent(&copies);
    copy->SetHotZoneClassName(source->GetHotZoneClassName());
    copy->GetHotZone()->Assign(source->GetHotZone());
    names.push_back(c.Name);
  }
  ASSERT_EQ(names.size(), 4u);
  auto hotZoneLines = [](const std::vector<std::string>& ABlock) {
    std::vector<std::string> lines;
    for (const std::string& line : ABlock)
      if (line.rfind("HotZone", 0) == 0) lines.push_back(line);
    return lines;
  };
  TMemoryStream binary2;
  const std::string copied = WrittenText(&copies, binary2);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(hotZoneLines(BlockOf(copied, name)), hotZoneLines(BlockOf(written, name)));
  }
}

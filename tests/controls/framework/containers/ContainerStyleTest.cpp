/*
 * Checks how a set of container styles (normal, hot, focused, disabled) arrives at the values it
 * shows, and when it reports a change. A test writes to one style of a set and resolves values
 * through the same or another one, so that fallbacks to the normal style, to a chain of style
 * controllers, to the look-and-feel and to fixed defaults become visible. The root look-and-feel
 * is shared by the tests; the expectations start from its ultra-flat kind, which the fixture puts
 * back after each test. Change handlers that collect senders or count calls show how many
 * notifications a write causes and who sends them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/containers/ContainerStyle.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/Reader.h"

namespace {

using Border = TuiContainerBorderStyle;

class ContainerStyleTest : public FrameworkTest {
 protected:
  // Some tests switch the root look-and-feel to another kind. It outlives the style sets, so it
  // goes back to ultra-flat here, before the base fixture is taken down; otherwise the next test
  // would resolve different default borders.
  void TearDown() override {
    GetRootLookAndFeel()->SetKind(lfUltraFlat);
    FrameworkTest::TearDown();
  }
};

// Counts the change notifications of each style of a set.
struct TChangeLog {
  // Keeps the senders in order of arrival, so a test can check which style reported as well as how
  // often.
  std::vector<TObject*> Senders;
  // The handler captures this log by address, so the log must stay where it is while the set
  // reports changes.
  void Attach(TuiContainerStyles& AStyles) {
    AStyles.SetChangeEvent([this](TObject* Sender) { Senders.push_back(Sender); });
  }
};

TEST_F(ContainerStyleTest, FreshStyleFollowsTheLookAndFeelWithoutStoringAnything) {
  TuiContainerStyles styles(nullptr, TuiContainerStyle::Factory());
  TuiContainerStyle* normal = styles.Style();
  EXPECT_TRUE(normal->ReadAssignedValues().Empty());
  EXPECT_EQ(normal->ResolveBorderStyle(), Border::cbsUltraFlat);
  // The border was already resolved once. Getting a 3-D border after the switch shows that the
  // default is worked out on each call and not remembered from the first.
  GetRootLookAndFeel()->SetKind(lfStandard);
  EXPECT_EQ(normal->ResolveBorderStyle(), Border::cbs3D);
  EXPECT_TRUE(normal->ReadAssignedValues().Empty());
  EXPECT_EQ(normal->ResolveColor(), clBtnFace);  // no owning container
  EXPECT_EQ(styles.StyleDisabled()->ResolveTextColor(), clBtnShadow);
  EXPECT_EQ(styles.StyleDisabled()->ResolveBorderColor(), clBtnShadow);
  EXPECT_EQ(styles.StyleFocused()->ResolveBorderColor(), clWindowFrame);
}

TEST_F(ContainerStyleTest, HotAndFocusedStylesRaiseTheBorderOnlyWithHotTrack) {
  TuiContainerStyles styles(nullptr, TuiContainerStyle::Factory());
  // A single border becomes a thick one in the hot and focused styles, while the disabled style
  // keeps the plain value.
  styles.Style()->WriteBorderStyle(Border::cbsSingle);
  EXPECT_EQ(styles.StyleHot()->ResolveBorderStyle(), Border::cbsThick);
  EXPECT_EQ(styles.StyleFocused()->ResolveBorderStyle(), Border::cbsThick);
  EXPECT_EQ(styles.StyleDisabled()->ResolveBorderStyle(), Border::cbsSingle);
  // Hot tracking is one setting for the whole set. Turned off through the hot style, it stops the
  // raising in each of the four states checked below.
  styles.StyleHot()->WriteHotTrack(false);  // goes to the normal style
  for (Byte st = 0; st < 4; ++st) EXPECT_EQ(styles.StyleOfState(st)->ResolveBorderStyle(), Border::cbsSingle) << int(st);
  // Each pair is the border written to the normal style and the one expected for the focused
  // style. None rises to flat and flat to 3-D; 3-D, ultra-flat and Office 11 stay as they are.
  const std::pair<Border, Border> raised[] = {{Border::cbsNone, Border::cbsFlat}, {Border::cbsFlat, Border::cbs3D}, {Border::cbs3D, Border::cbs3D},
                                    {Border::cbsUltraFlat, Border::cbsUltraFlat}, {Border::cbsOffice11, Border::cbsOffice11}};
  styles.Style()->WriteHotTrack(true);
  for (auto [from, to] : raised) {
    styles.Style()->WriteBorderStyle(from);
    EXPECT_EQ(styles.StyleFocused()->ResolveBorderStyle(), to) << int(from);
  }
}

TEST_F(ContainerStyleTest, ExtendedValuesLiveInTheBaseStyleOnly) {
  TuiContainerStyles styles(nullptr, TuiContainerStyle::Factory());
  TChangeLog log;
  log.Attach(styles);
  // The shadow is written through the focused style but stored in the normal one, so the hot style
  // sees it too and only the normal style has something to stream.
  styles.StyleFocused()->WriteShadow(true);
  EXPECT_TRUE(styles.Style()->ResolveShadow());
  EXPECT_TRUE(styles.StyleHot()->ResolveShadow());
  EXPECT_TRUE(styles.Style()->ReadAssignedValues().Contains(csvShadow));
  EXPECT_FALSE(styles.StyleFocused()->ReadAssignedValues().Contains(csvShadow));
  EXPECT_TRUE(styles.Style()->ShouldStoreValue(csvShadow));
  EXPECT_FALSE(styles.StyleFocused()->ShouldStoreValue(csvShadow));
  // One write gives exactly one notification, and its sender is the style that stores the value,
  // not the one that was written through.
  EXPECT_EQ(log.Senders, std::vector<TObject*>{styles.Style()});
  EXPECT_FALSE(styles.StyleFocused()->IsExtendedValuePublished("shadow"));
  EXPECT_TRUE(styles.StyleFocused()->IsExtendedValuePublished("BorderColor"));
  // On the normal style a name is published unless it is ruled out: StyleController is refused,
  // whereas an unknown name passes.
  EXPECT_FALSE(styles.Style()->IsExtendedValuePublished("StyleController"));
  EXPECT_TRUE(styles.Style()->IsExtendedValuePublished("Anything"));
}

TEST_F(ContainerStyleTest, HeldChangesComeOutAsOneNotificationAndEqualWritesAsNone) {
  TuiContainerStyles styles(nullptr, TuiContainerStyle::Factory());
  TChangeLog log;
  log.Attach(styles);
  TuiContainerStyle* s = styles.Style();
  // While changes are held the three writes take effect silently; the release then sends a single
  // notification for all of them.
  s->HoldChanges();
  s->WriteColor(clRed);
  s->WriteBorderColor(clBlue);
  s->WriteTextColor(clGreen);
  EXPECT_TRUE(log.Senders.empty());
  s->ReleaseChanges();
  EXPECT_EQ(log.Senders.size(), 1u);
  // Both values are already in place, so the count has to stay at one.
  s->WriteColor(clRed);
  s->WriteTextColor(clGreen);
  EXPECT_EQ(log.Senders.size(), 1u);
  EXPECT_EQ(s->ReadAssignedValues(), (TuiContainerStyleValues{csvColor, csvBorderColor, csvTextColor}));
  // Writing an empty set drops the assigned values, and the colour falls back to the default. The
  // check below asks only for more notifications than before, since their exact number is not part
  // of the rule.
  s->WriteAssignedValues({});
  EXPECT_EQ(s->ResolveColor(), clBtnFace);
  EXPECT_GT(log.Senders.size(), 1u);
}

TEST_F(ContainerStyleTest, ValuesComeThroughAChainOfControllersAndOwnValuesWin) {
  TuiStyleController outer(nullptr), inner(nullptr);
  std::vector<TObject*> outerChanges, innerChanges;
  outer.OnStyleChanged = [&](TObject* Sender) { outerChanges.push_back(Sender); };
  inner.OnStyleChanged = [&](TObject* Sender) { innerChanges.push_back(Sender); };
  // Builds the chain from the far end: the inner controller follows the outer one, and the style
  // set further down follows the inner one.
  inner.Style()->WriteStyleController(&outer);
  TuiContainerStyles styles(nullptr, TuiContainerStyle::Factory());
  TChangeLog log;
  log.Attach(styles);
  // The controller is another setting of the whole set: given to the hot style, it is found on the
  // normal one. The set registers as one listener, not one for each style.
  styles.StyleHot()->WriteStyleController(&inner);
  EXPECT_EQ(styles.Style()->ResolveStyleController(), &inner);
  EXPECT_EQ(inner.ListenerCount(), 1);
  EXPECT_FALSE(log.Senders.empty());
  // Drops the notification caused by attaching the controller, so that the counts below cover the
  // outer controller's two writes alone.
  log.Senders.clear();

  outer.Style()->WriteColor(clYellow);
  outer.StyleOfState(uicssDisabled)->WriteTextColor(clMaroon);
  EXPECT_EQ(styles.Style()->ResolveColor(), clYellow);
  // ValueIsAssigned also looks through the controllers, while ReadAssignedValues tells only what
  // the style holds itself. A yellow that comes from the outer controller therefore counts for the
  // first and not for the second.
  EXPECT_TRUE(styles.Style()->ValueIsAssigned(csvColor));
  EXPECT_FALSE(styles.Style()->ReadAssignedValues().Contains(csvColor));
  EXPECT_EQ(styles.StyleDisabled()->ResolveTextColor(), clMaroon);
  // Each change of the outer controller travels through the inner one to the style.
  EXPECT_EQ(outerChanges.size(), 2u);
  EXPECT_GE(innerChanges.size(), 2u);
  EXPECT_GE(log.Senders.size(), 2u);
  // The second write concerned the outer controller's disabled style, yet the set still reports it
  // in the name of its normal style.
  for (TObject* sender : log.Senders) EXPECT_EQ(sender, styles.Style());
  // The middle controller's own value hides the outer one's, and the style's own hides both.
  inner.Style()->WriteColor(clAqua);
  EXPECT_EQ(styles.Style()->ResolveColor(), clAqua);
  styles.Style()->WriteColor(clLime);
  EXPECT_EQ(styles.Style()->ResolveColor(), clLime);
  // The controllers' look-and-feels lead, the nearest first.
  outer.Style()->ResolveLookAndFeel()->SetKind(lfOffice11);
  // The inner controller's look-and-feel has no kind of its own yet, so the outer one's Office 11
  // comes through until the next line hides it with flat.
  EXPECT_EQ(styles.Style()->ResolveBorderStyle(), Border::cbsOffice11);
  inner.Style()->ResolveLookAndFeel()->SetKind(lfFlat);
  EXPECT_EQ(styles.Style()->ResolveBorderStyle(), Border::cbsFlat);
}

TEST_F(ContainerStyleTest, ACycleOfControllersIsRefused) {
  TuiStyleController a(nullptr), b(nullptr), c(nullptr);
  b.Style()->WriteStyleController(&a);
  c.Style()->WriteStyleController(&b);
  // By now c follows b and b follows a. Letting a follow c would close the loop a, c, b, a, so the
  // write is dropped and a stays without a controller.
  a.Style()->WriteStyleController(&c);
  EXPECT_EQ(a.Style()->ResolveStyleController(), nullptr);
  // The shortest loop, a controller that follows itself, is refused in the same way.
  a.Style()->WriteStyleController(&a);
  EXPECT_EQ(a.Style()->ResolveStyleController(), nullptr);
  // The lookup still ends.
  EXPECT_EQ(c.Style()->ResolveColor(), clBtnFace);
}

TEST_F(ContainerStyleTest, AFreedControllerLeavesItsListenersOnTheirOwn) {
  TuiContainerStyles styles(nullptr, TuiContainerStyle::Factory());
  {
    // Lives in an inner block so that it is destroyed while the style set still points to it. The
    // destructor has to detach its listeners, or the lookups after the block would use a dead
    // object.
    TuiStyleController ctrl(nullptr);
    ctrl.Style()->WriteColor(clPurple);
    styles.Style()->WriteStyleController(&ctrl);
    EXPECT_EQ(styles.Style()->ResolveColor(), clPurple);
  }
  EXPECT_EQ(styles.Style()->ResolveStyleController(), nullptr);
  EXPECT_EQ(styles.Style()->ResolveColor(), clBtnFace);
}

TEST_F(ContainerStyleTest, DirectAccessStyleCarriesValuesForDrawingOnly) {
  // The second argument turns on direct access. Such a style starts with fixed values of its own
  // and does not ask the look-and-feel or a container.
  TuiContainerStyle d(nullptr, true, nullptr, 0);
  int changes = 0;
  d.OnChanged = [&](TObject*) { ++changes; };
  EXPECT_FALSE(d.ResolveShadow());
  EXPECT_TRUE(d.ResolveTransparentBorder());
  EXPECT_TRUE(d.ResolveEdges() == TuiBorders{});
  EXPECT_EQ(d.ResolveBorderColor(), clDefault);
  // 0x3FF has its ten lowest bits set: the values count as assigned before anything has been
  // written.
  EXPECT_EQ(d.ReadAssignedValues().Bits(), 0x3FFu);
  TFont shared;
  shared.SetStyle({fsBold});
  d.WriteFont(&shared);
  // Compared by address: the style refers to the given font instead of copying it, and its text
  // style comes from that font.
  EXPECT_EQ(d.ResolveFont(), &shared);
  EXPECT_TRUE(d.ResolveTextStyle() == TFontStyles{fsBold});
  d.WriteColor(clRed);
  d.WriteBorderStyle(Border::cbsThick);
  EXPECT_EQ(d.ResolveColor(), clRed);
  // Three writes took effect without a single call of the handler.
  EXPECT_EQ(changes, 0);
}

TEST_F(ContainerStyleTest, FontChangesMarkTheFontAssignedAndTheVisibleFontCarriesTextColourAndStyle) {
  TuiContainerStyles styles(nullptr, TuiContainerStyle::Factory());
  // Nothing is written to the style itself here. Changing the font it hands out is enough to mark
  // the font as assigned.
  styles.Style()->ResolveFont()->SetSize(14);
  EXPECT_TRUE(styles.Style()->ReadAssignedValues().Contains(csvFont));
  styles.StyleFocused()->WriteTextColor(clRed);
  styles.StyleFocused()->WriteTextStyle({fsItalic});
  // Size 14 comes from the normal style's font; the red colour and the italics come from the
  // focused style and are laid over it.
  TFont* visible = styles.StyleFocused()->ComposeVisibleFont();
  EXPECT_EQ(visible->GetSize(), 14);
  EXPECT_EQ(visible->GetColor(), clRed);
  EXPECT_TRUE(visible->GetStyle() == TFontStyles{fsItalic});
  // The controller's font reaches a style whose font is not its own.
  TuiStyleController ctrl(nullptr);
  ctrl.Style()->ResolveFont()->SetName("Arial");
  TuiContainerStyles other(nullptr, TuiContainerStyle::Factory());
  other.Style()->WriteStyleController(&ctrl);
  EXPECT_EQ(other.Style()->ResolveFont()->GetName(), "Arial");
  EXPECT_FALSE(other.Style()->ReadAssignedValues().Contains(csvFont));
}

// Reads the hidden flag through the style's defined-property hook.
class TFlagReadingStyle : public TuiContainerStyle {
 public:
  TFlagReadingStyle() : TuiContainerStyle(nullptr, false, nullptr, 0) {}
  void ReadFlag(bool AValue) {
    TMemoryStream stream;
    const Byte data = AValue ? 9 : 8;  // vaTrue, vaFalse
    stream.Write(&data, 1);
    // Back to the start, so that the reader finds the byte just written.
    stream.SetPosition(0);
    TReader reader(&stream);
    // Stands in for a real filer: it streams nothing and only records what the style offers, so
    // the read procedure can be run by hand with a prepared reader.
    struct TCapture : TFiler {
      TCapture() : TFiler(nullptr, 0) {}
      void DefineProperty(const AnsiString& Name, TReaderProc Read, TWriterProc, bool HasData) override {
        Names.push_back(Name);
        Proc = Read;
        Stored = HasData;
      }
      void DefineBinaryProperty(const AnsiString&, TStreamProc, TStreamProc, bool) override {}
      void FlushBuffer() override {}
      std::vector<AnsiString> Names;
      TReaderProc Proc;
      bool Stored = false;
    } capture;
    DefineProperties(&capture);
    // The procedure called next must belong to this one property. A failed ASSERT returns from
    // ReadFlag before it is called.
    ASSERT_EQ(capture.Names, std::vector<AnsiString>{"IsFontAssigned"});
    capture.Proc(&reader);
    StoredAfterRead = capture.Stored;
  }
  // Starts as true, so that a false found later can only come from ReadFlag having run to its end.
  bool StoredAfterRead = true;
};

TEST_F(ContainerStyleTest, ReadingTheHiddenFontFlagAssignsTheFontWhateverItSays) {
  TFlagReadingStyle s;
  s.ReadFlag(false);
  EXPECT_FALSE(s.StoredAfterRead);
  EXPECT_TRUE(s.ReadAssignedValues().Contains(csvFont));
}

}  // namespace

namespace {

// Assigning one style to another copies every value and which of them are assigned, announced as
// one change; resetting forgets them all and the look-and-feel's too.
TEST_F(ContainerStyleTest, AssignCopiesEveryValueAsOneChangeAndResetForgetsThem) {
  TuiContainerStyles from(nullptr, TuiContainerStyle::Factory()), to(nullptr, TuiContainerStyle::Factory());
  TuiContainerStyle* a = from.Style();
  a->WriteBorderColor(clRed);
  a->WriteBorderStyle(Border::cbsSingle);
  a->WriteEdges({bLeft, bBottom});
  // Hot tracking is on by default, so the copy can only show false if the value was really carried
  // over.
  a->WriteHotTrack(false);
  a->WriteShadow(true);
  a->WriteColor(clYellow);
  a->WriteTextColor(clNavy);
  a->ResolveFont()->SetHeight(-21);
  a->ResolveLookAndFeel()->SetKind(lfOffice11);
  TChangeLog log;
  log.Attach(to);
  TuiContainerStyle* b = to.Style();
  b->Assign(a);
  // Assign holds its changes together: the many values copied give one notification.
  EXPECT_EQ(log.Senders.size(), 1u);
  EXPECT_EQ(b->ReadAssignedValues(), a->ReadAssignedValues());
  EXPECT_EQ(b->ResolveBorderColor(), clRed);
  EXPECT_EQ(b->ResolveBorderStyle(), Border::cbsSingle);
  EXPECT_EQ(b->ResolveEdges(), (TuiBorders{bLeft, bBottom}));
  EXPECT_FALSE(b->ResolveHotTrack());
  EXPECT_TRUE(b->ResolveShadow());
  EXPECT_EQ(b->ResolveColor(), clYellow);
  EXPECT_EQ(b->ResolveTextColor(), clNavy);
  EXPECT_EQ(b->ResolveFont()->GetHeight(), -21);
  EXPECT_EQ(b->ResolveLookAndFeel()->GetKind(), lfOffice11);

  b->ResetToDefaults();
  EXPECT_TRUE(b->ReadAssignedValues().Empty());
  EXPECT_TRUE(b->ResolveLookAndFeel()->GetAssignedValues().Empty());
  // The look-and-feel was reset as well, so the border follows the root's ultra-flat again and not
  // the Office 11 copied before.
  EXPECT_EQ(b->ResolveBorderStyle(), Border::cbsUltraFlat);
  EXPECT_EQ(b->ResolveColor(), clBtnFace);
  EXPECT_TRUE(b->ResolveHotTrack());
}

}  // namespace

// The filter framework: regions cut to the bitmap, the row table, copies of filters and lists, the
// stored "FilterItems", the editors the filters declare, and the filters unit.
#include <map>
#include <string>

using namespace std::string_literals;

#include "ChartTestSupport.h"
#include "FilterTestSupport.h"
#include "FormText.h"
#include "chart/filters/BitmapFilters.h"
#include "chart/canvas/PlotGradient.h"
#include "platform/rtl/PropInfo.h"

namespace {

// The changed pixels' bounds (inclusive), or an empty rectangle.
TRect Changed(TBitmap& Before, TBitmap& After) {
  // The bounds start inside out, so the first changed pixel sets all four. If nothing changed they
  // stay so: for 100 x 50 that is {100, 50, -1, -1}, the value the region cases below expect for
  // no change. Both bitmaps must have the same size, because one index serves both.
  TRect r{After.Width(), After.Height(), -1, -1};
  const TPixels a = PixelsOf(Before), b = PixelsOf(After);
  for (int y = 0; y < After.Height(); ++y)
    for (int x = 0; x < After.Width(); ++x) {
      // Offset of the pixel in the packed bytes, three to a pixel with no padding between rows: at
      // width 100, pixel 2 of row 1 starts at (100 + 2) * 3 = 306.
      const size_t i = (size_t(y) * After.Width() + x) * 3;
      if (std::equal(&a[i], &a[i] + 3, &b[i])) continue;
      r.left = std::min<int>(r.left, x), r.top = std::min<int>(r.top, y);
      r.right = std::max<int>(r.right, x), r.bottom = std::max<int>(r.bottom, y);
    }
  return r;
}

// The filters unit started for a test.
struct FiltersUnit {
  // The destructor ends the unit even when a failed ASSERT leaves the test early. Otherwise the
  // classes would stay registered and disturb the test that expects none before the unit starts.
  FiltersUnit() { PlotFiltersInitialization(); }
  ~FiltersUnit() { PlotFiltersFinalization(); }
};

}  // namespace

TEST_F(ChartCanvasTest, RegionsReachTheEdgeOnZeroAndAreCutToTheBitmap) {
  // A size counts from the given start, even one outside the bitmap: Left -5 with Width 12 ends at
  // column 7, and Top -7 with Height 10 at row 3. A negative width selects nothing. In the last
  // case Left + Width does not fit in 32 bits, and the sum must not wrap round to a column inside
  // the bitmap.
  struct {
    int Left, Top, Width, Height;
    TRect Expected;  // inclusive; empty for none
  } const cases[] = {
      {10, 10, 0, 0, {10, 10, 99, 49}},  {10, 10, 20, 0, {10, 10, 30, 49}}, {-5, -7, 12, 10, {0, 0, 7, 3}},
      {90, 40, 50, 50, {90, 40, 99, 49}}, {150, 10, 0, 0, {100, 50, -1, -1}}, {10, 60, 5, 0, {100, 50, -1, -1}},
      {-30, 0, 10, 0, {100, 50, -1, -1}}, {5, 5, -3, 2, {100, 50, -1, -1}},
      {2147483600, 5, 2147483600, 5, {100, 50, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Left << ", " << c.Top << ", " << c.Width << ", " << c.Height);
    TBitmap before, after;
    NoisePicture(before, 100, 50);
    after.Assign(&before);
    // Inverting changes every pixel it touches, since no byte equals 255 minus itself. The bounds
    // of the change are therefore exactly the region that was used.
    TInvertFilter f(nullptr);
    f.Region()->Left = c.Left, f.Region()->Top = c.Top, f.Region()->Width = c.Width, f.Region()->Height = c.Height;
    f.ApplyTo(&after);
    EXPECT_EQ(Changed(before, after), c.Expected);
  }
}

// Every filter, with regions partly and wholly outside the bitmap: nothing outside the cut
// rectangle changes (the address sanitizer watches the reads), and a region wholly outside does
// nothing at all.
TEST_F(ChartCanvasTest, EveryFilterStaysInsideItsRegion) {
  // FilterClasses is filled by the unit; without it the loop would have nothing to run over and
  // the test would pass idly.
  FiltersUnit unit;
  // Here a TRect only carries four numbers: its right and bottom hold the region's width and
  // height, not edges.
  const TRect regions[] = {{-4, -3, 9, 8}, {15, 9, 40, 40}, {30, 2, 0, 0}, {2, 30, 3, 0}, {-50, 0, 10, 10}};
  for (TFilterClass cls : FilterClasses()) {
    for (const TRect& g : regions) {
      SCOPED_TRACE(::testing::Message() << cls->Name << " " << g.left << ", " << g.top << ", " << g.right << ", " << g.bottom);
      TBitmap before, after;
      NoisePicture(before, 20, 12, 9);
      after.Assign(&before);
      std::unique_ptr<TPlotFilter> f(static_cast<TPlotFilter*>(cls->Create(nullptr)));
      // Settings that give these filters visible work. One that leaves the picture as it is would
      // pass the bounds without showing anything.
      if (auto* b = dynamic_cast<TBrightnessFilter*>(f.get())) b->Amount = 50;
      if (auto* c = dynamic_cast<TColorFilter*>(f.get())) c->Red = 99;
      if (auto* h = dynamic_cast<THueLumSatFilter*>(f.get())) h->Hue = 40;
      if (auto* r = dynamic_cast<TRotateFilter*>(f.get())) r->Angle = 33;
      if (auto* s = dynamic_cast<TResizeFilter*>(f.get())) s->Width = 9, s->Height = 9;
      f->Region()->Left = g.left, f->Region()->Top = g.top, f->Region()->Width = g.right, f->Region()->Height = g.bottom;
      f->ApplyTo(&after);
      // The last column and row the filter may touch, both included. Region {-4, -3, 9, 8} on 20 x
      // 12 pixels ends at column 5 and row 5, and its start is cut to 0, 0. Region {-50, 0, 10,
      // 10} ends at column -40, left of its cut start, and so counts as wholly outside.
      const int right = g.right ? std::min(19, g.left + g.right) : std::max(19, g.left);
      const int bottom = g.bottom ? std::min(11, g.top + g.bottom) : std::max(11, g.top);
      const TRect inside{std::max(0, int(g.left)), std::max(0, int(g.top)), right, bottom};
      if (inside.left > inside.right || inside.top > inside.bottom) {
        EXPECT_TRUE(SamePixels(before, after)) << "wholly outside";
        continue;
      }
      // The whole-bitmap filters (size and turn) may change everything.
      if (Is<TResizeFilter>(f.get()) || Is<TRotateFilter>(f.get()) || Is<TMirrorFilter>(f.get()) ||
          Is<TTileFilter>(f.get()))
        continue;
      // Taken only after the filters that can resize the bitmap are passed over, as Changed needs
      // two pictures of one size.
      const TRect changed = Changed(before, after);
      // A right edge of -1 means that no pixel changed, so there are no bounds to check.
      if (changed.right < 0) continue;
      EXPECT_GE(changed.left, inside.left);
      EXPECT_GE(changed.top, inside.top);
      EXPECT_LE(changed.right, inside.right);
      EXPECT_LE(changed.bottom, inside.bottom);
    }
  }
}

// The row table takes its stride from the bitmap: one-row and two-row bitmaps filter as any other.
TEST_F(ChartCanvasTest, RowTablesOfOneAndTwoRows) {
  // With a single row there is no second one to measure a distance from, so a stride taken as the
  // gap between rows 0 and 1 would fail here.
  TBitmap one;
  SetPixels(one, 3, 1, {0, 10, 20, 30, 40, 50, 60, 70, 255});
  ApplyFilterClass(TInvertFilter::StaticClass(), &one);
  EXPECT_EQ(PixelsOf(one), (TPixels{255, 245, 235, 225, 215, 205, 195, 185, 0}));
  TBitmap two;
  SetPixels(two, 2, 2, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
  ApplyFilterClass(TFlipFilter::StaticClass(), &two);
  EXPECT_EQ(PixelsOf(two), (TPixels{3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}));
  TPlotFilter f(nullptr);
  // Called directly, to see the table itself: one entry per row, each pointing at the bitmap's own
  // scan line, not at a copy.
  f.CalcLines(&two);
  ASSERT_EQ(f.Lines.size(), 2u);
  EXPECT_EQ(static_cast<void*>(f.Lines[1]), two.ScanLine(1));
  TBitmap empty;
  // The same filter held two rows a moment ago. An empty bitmap must clear them, or the table
  // would still point into the earlier bitmap.
  f.CalcLines(&empty);
  EXPECT_TRUE(f.Lines.empty());
  ApplyFilterClass(TInvertFilter::StaticClass(), &empty);
  // A class that is no filter is refused with an exception before it can be used as one.
  EXPECT_THROW(ApplyFilterClass(TPlotPicture::StaticClass(), &one), EInvalidCast);
}

TEST_F(ChartCanvasTest, CopiesOfFiltersAndListsKeepTheirOwnRegionsAndSettings) {
  // On the heap, so that the source can be destroyed below while its copy lives on.
  auto a = std::make_unique<TRotateFilter>(nullptr);
  a->Region()->Left = 4, a->Region()->Width = 9;
  a->Angle = 33.5, a->AutoSize = false, a->BackColor = clRed, a->Enabled = false;
  TRotateFilter b(nullptr);
  b.Assign(a.get());
  // RegionIfAny can answer null, while Region() gives an object to write to even on a new filter.
  // The checks for a region's presence therefore have to use RegionIfAny.
  ASSERT_NE(b.RegionIfAny(), nullptr);
  EXPECT_NE(b.RegionIfAny(), a->RegionIfAny());
  EXPECT_EQ(b.Region()->Left, 4);
  EXPECT_EQ(b.Region()->Width, 9);
  EXPECT_EQ(b.Angle, 33.5);
  EXPECT_FALSE(b.AutoSize);
  EXPECT_EQ(b.BackColor, clRed);
  EXPECT_FALSE(b.Enabled);
  a.reset();
  EXPECT_EQ(b.Region()->Left, 4) << "freeing the source keeps the copy's region";
  TPlotFilter plain(nullptr);
  b.Assign(&plain);
  EXPECT_EQ(b.RegionIfAny(), nullptr) << "a source without a region takes the copy's away";
  // A picture's Assign and the Filters setter copy the list item by item, class and settings.
  TPlotPicture p, q;
  static_cast<TBlurFilter*>(p.Filters()->Add(TBlurFilter::StaticClass()))->Steps = 4;
  static_cast<TMosaicFilter*>(p.Filters()->Add(TMosaicFilter::StaticClass()))->Percent = false;
  // The target already holds a filter of its own. The count of 2 after Assign shows that the list
  // is replaced, not added to.
  q.Filters()->Add(TInvertFilter::StaticClass());
  q.Assign(&p);
  ASSERT_EQ(q.Filters()->Count(), 2);
  EXPECT_EQ(static_cast<TBlurFilter*>(q.Filters()->Item(0))->Steps, 4);
  EXPECT_EQ(q.Filters()->Item(1)->ClassType(), TMosaicFilter::StaticClass());
  EXPECT_FALSE(static_cast<TMosaicFilter*>(q.Filters()->Item(1))->Percent);
  // Amount was not set on the source, so the copy must show the default of 8 next to the changed
  // Percent.
  EXPECT_EQ(static_cast<TMosaicFilter*>(q.Filters()->Item(1))->Amount, 8);
  // A setter that cleared its list before copying would empty the source here, as both are the
  // same object.
  q.SetFilters(q.Filters());
  EXPECT_EQ(q.Filters()->Count(), 2) << "a list given itself stays";
  q.SetFilters(nullptr);
  EXPECT_EQ(q.FiltersIfAny(), nullptr);
  TPlotPicture none;
  p.Assign(&none);
  EXPECT_EQ(p.FiltersIfAny(), nullptr);
}

// ---- the stored list ----

namespace {
// Streaming starts from a component, so this one exists to publish a picture. Its property name
// becomes the first part of the stored "Picture.FilterItems".
class TPictureHolder : public TComponent {
  DECLARE_METACLASS(TPictureHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TPictureHolder(TComponent* AOwner) : TComponent(AOwner) {}
  // Present from construction on and owned by the holder, so reading fills an existing picture.
  std::unique_ptr<TPlotPicture> Picture = std::make_unique<TPlotPicture>();
};

// The stored form contains zero bytes, so the string is built from the stream's size and not from
// a terminated text.
std::string Binary(TComponent* C) {
  TMemoryStream bin;
  WriteComponent(&bin, C);
  return std::string(static_cast<const char*>(bin.Memory()), size_t(bin.Size()));
}

void ReadBinary(TComponent* C, const std::string& S) {
  TMemoryStream bin;
  bin.WriteBuffer(S.data(), Integer(S.size()));
  // Writing leaves the position at the end; without going back there would be nothing to read.
  bin.SetPosition(0);
  ReadComponent(&bin, C);
}

// A stored name: one byte for the length, then the characters. It is meant for names of up to 255
// characters, as the length is cut to one byte.
std::string Short(const std::string& S) { return char(S.size()) + S; }
}  // namespace

DEFINE_METACLASS(TPictureHolder)
BEGIN_PUBLISHED_TABLE(TPictureHolder)
  Prop("Picture", &Self::Picture),
END_PUBLISHED_TABLE

TEST_F(ChartCanvasTest, FilterListsAreStoredWithTheirClassNamesAndReadBack) {
  // Needed for reading as well as for writing: the stored class names are looked up among the
  // registered classes.
  FiltersUnit unit;
  TPictureHolder h(nullptr);
  h.SetName("H");
  // Asking for the list is enough to create it, so this covers a list that exists but is empty.
  h.Picture->Filters();
  EXPECT_EQ(Binary(&h).find("FilterItems"), std::string::npos) << "an empty list is not stored";
  auto* blur = static_cast<TBlurFilter*>(h.Picture->Filters()->Add(TBlurFilter::StaticClass()));
  blur->Amount = 3;
  auto* rotate = static_cast<TRotateFilter*>(h.Picture->Filters()->Add(TRotateFilter::StaticClass()));
  rotate->Angle = 30, rotate->BackColor = clNone, rotate->Enabled = false;
  rotate->Region()->Top = 7;
  h.Picture->Filters()->Add(TMirrorFilter::StaticClass());
  const std::string bytes = Binary(&h);
  // The property, the collection marker, then per item a list opened by "ItemClass" and the name.
  const std::string head = Short("Picture.FilterItems") + "\x0E\x01" + Short("ItemClass") + "\x06" + Short("TBlurFilter") +
                           Short("Amount") + "\x02\x03" + "\x00\x01"s + Short("ItemClass") + "\x06" + Short("TRotateFilter");
  // Only settings that differ from their defaults are stored: the first item has Amount but no
  // Steps, and the mirror has nothing but its class name. A zero byte ends each item and another
  // ends the collection. The pieces with a zero byte need the s suffix, since a plain literal
  // would be cut off at it.
  const size_t at = bytes.find(head);
  ASSERT_NE(at, std::string::npos) << ::testing::PrintToString(bytes);
  const std::string tail = "\x01"s + Short("ItemClass") + "\x06" + Short("TMirrorFilter") + "\x00\x00"s;
  EXPECT_NE(bytes.find(tail, at), std::string::npos) << "the last item and the closing end of list";
  TPictureHolder back(nullptr);
  // A filter already in the list must go when the stored list is read; if it stayed, the count
  // would be 4.
  back.Picture->Filters()->Add(TInvertFilter::StaticClass());
  ReadBinary(&back, bytes);
  TFilterItems* list = back.Picture->Filters();
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Item(0)->ClassType(), TBlurFilter::StaticClass());
  EXPECT_EQ(static_cast<TBlurFilter*>(list->Item(0))->Amount, 3);
  auto* r = dynamic_cast<TRotateFilter*>(list->Item(1));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Angle, 30);
  EXPECT_EQ(r->BackColor, clNone);
  EXPECT_FALSE(r->Enabled);
  EXPECT_EQ(r->Region()->Top, 7);
  EXPECT_EQ(list->Item(2)->ClassType(), TMirrorFilter::StaticClass());
  // Writing the result again gives the same bytes, which also covers the properties not checked
  // one by one.
  EXPECT_EQ(Binary(&back), bytes);
  // The text form carries the list too.
  TPictureHolder fromText(nullptr);
  Read(&fromText, Text(&h));
  EXPECT_EQ(Binary(&fromText), bytes);
  // Item indexes of 8, 16 and 32 bits before an item are read and dropped.
  for (const std::string& index : {"\x02\x05"s, "\x03\x05\x00"s, "\x04\x05\x00\x00\x00"s}) {
    std::string indexed = bytes;
    // Steps over the property name, its length byte included, and the one-byte collection marker.
    // This is the place just before the first item, where an index may stand.
    const size_t item = at + Short("Picture.FilterItems").size() + 1;
    indexed.insert(item, index);
    TPictureHolder i(nullptr);
    ReadBinary(&i, indexed);
    EXPECT_EQ(i.Picture->Filters()->Count(), 3);
    // Had an index been kept or taken for part of the item, these bytes would differ from the
    // original.
    EXPECT_EQ(Binary(&i), bytes);
  }
}

TEST_F(ChartCanvasTest, AStoredListNamingNoFilterClassFails) {
  FiltersUnit unit;
  TPictureHolder h(nullptr);
  h.SetName("H");
  h.Picture->Filters()->Add(TInvertFilter::StaticClass());
  h.Picture->Filters()->Add(TFlipFilter::StaticClass());
  const std::string bytes = Binary(&h);
  // Puts another class name into the stored bytes. The length byte is replaced together with the
  // name (hence size + 1), so a longer name such as TPictureHolder still leaves a readable stream.
  // From must occur in the bytes, otherwise replace throws.
  auto renamed = [&](const std::string& From, const std::string& To) {
    std::string s = bytes;
    s.replace(s.find(Short(From)), From.size() + 1, Short(To));
    return s;
  };
  {
    TPictureHolder back(nullptr);
    EXPECT_THROW(ReadBinary(&back, renamed("TFlipFilter", "TFlopFilter")), EClassNotFound);
    EXPECT_EQ(back.Picture->Filters()->Count(), 1) << "the items before it stay";
  }
  // Registered for this part only, so that the name is found and the reading fails because the
  // class is no filter. That is a different error from the one for an unknown name.
  RegisterClass(TPictureHolder::StaticClass());
  {
    TPictureHolder back(nullptr);
    EXPECT_THROW(ReadBinary(&back, renamed("TFlipFilter", "TPictureHolder")), EReadError);
  }
  // The registry is shared by the whole process, so the class is taken out again.
  UnRegisterClass(TPictureHolder::StaticClass());
  TPictureHolder again(nullptr);
  // The unchanged bytes still read in full after both failures.
  ReadBinary(&again, bytes);
  EXPECT_EQ(again.Picture->Filters()->Count(), 2);
}

// ---- editors and descriptions ----

namespace {
// Stands in for an editor control and keeps what the filter declared. SetRange overwrites the
// range given at creation, so Min and Max show the latest one, and OnClick lets a test play the
// user's click.
struct TRecordedItem : TFilterEditorItem {
  std::string Kind, Prop, Caption;
  int Min = 0, Max = 0;
  std::function<void()> OnClick;
  void SetRange(int AMin, int AMax) override { Min = AMin, Max = AMax; }
};

struct TRecordingBuilder : TFilterEditorBuilder {
  // Held by pointer, so the items handed out to a filter keep their addresses while the vector
  // grows. A click handler may still use them later, so the builder has to live as long as clicks
  // are played.
  std::vector<std::unique_ptr<TRecordedItem>> Items;
  TFilterEditorItem* Add(const char* Kind, const AnsiString& P, const AnsiString& C, int Min = 0, int Max = 0,
                         std::function<void()> Click = nullptr) {
    auto i = std::make_unique<TRecordedItem>();
    i->Kind = Kind, i->Prop = P, i->Caption = C, i->Min = Min, i->Max = Max, i->OnClick = std::move(Click);
    Items.push_back(std::move(i));
    return Items.back().get();
  }
  TFilterEditorItem* AddInteger(const AnsiString& P, const AnsiString& C, int Min, int Max) override { return Add("integer", P, C, Min, Max); }
  TFilterEditorItem* AddScroll(const AnsiString& P, const AnsiString& C, int Min, int Max) override { return Add("scroll", P, C, Min, Max); }
  TFilterEditorItem* AddCheckBox(const AnsiString& P, const AnsiString& C, std::function<void()> Click) override {
    return Add("check", P, C, 0, 0, std::move(Click));
  }
  TFilterEditorItem* AddColor(const AnsiString& P, const AnsiString& C) override { return Add("colour", P, C); }
  TFilterEditorItem* AddChoice(const AnsiString& P, const AnsiString& C) override { return Add("choice", P, C); }
  std::string Summary() const {
    std::string s;
    // Written in the order of the calls, which makes the order of the controls part of the check.
    // Kinds without a range show 0..0.
    for (const auto& i : Items) s += i->Kind + " " + i->Prop + " " + i->Caption + " " + std::to_string(i->Min) + ".." + std::to_string(i->Max) + "; ";
    return s;
  }
};
}  // namespace

TEST_F(ChartCanvasTest, EveryFilterDescribesItselfAndDeclaresItsEditor) {
  FiltersUnit unit;
  // For each class its description, then the summary of its editor. Property and caption can
  // differ, as in "NumCols Columns".
  const std::map<std::string, std::pair<std::string, std::string>> expected = {
      {"TInvertFilter", {"Invert", ""}},
      {"TGrayScaleFilter", {"Gray scale", "choice Method Method 0..0; "}},
      {"TMosaicFilter", {"Mosaic", "scroll Amount Amount 0..100; check Percent Percent 0..0; "}},
      {"TFlipFilter", {"Flip", ""}},
      {"TReverseFilter", {"Reverse", ""}},
      {"TBrightnessFilter", {"Brightness", "scroll Amount Amount -100..100; check Percent Percent 0..0; "}},
      {"TContrastFilter", {"Contrast", "scroll Amount Amount -100..100; check Percent Percent 0..0; "}},
      {"TColorFilter", {"Color", "scroll Red Red -255..255; scroll Green Green -255..255; scroll Blue Blue -255..255; "}},
      {"THueLumSatFilter", {"Hue,Lum,Sat", "scroll Hue Hue -255..255; scroll Luminance Luminance -255..255; scroll Saturation Saturation -255..255; "}},
      {"TBlurFilter", {"Blur", "scroll Steps Steps 1..20; scroll Amount Amount 0..50; "}},
      {"TSharpenFilter", {"Sharpen", ""}},
      {"TGammaCorrectionFilter", {"Gamma correction", "scroll Amount Amount 0..100; check Percent Percent 0..0; "}},
      {"TEmbossFilter", {"Emboss", ""}},
      {"TSoftenFilter", {"Antialias", ""}},
      {"TCropFilter", {"Crop", "integer Width Width 0..10000; integer Height Height 0..10000; integer Left Left 0..10000; integer Top Top 0..10000; check Smooth Smooth 0..0; "}},
      {"TResizeFilter", {"Resize", "integer Width Width 0..10000; integer Height Height 0..10000; "}},
      {"TRotateFilter", {"Rotate", "scroll Angle Angle 0..360; colour BackColor Back 0..0; check AutoSize Autosize 0..0; "}},
      {"TMirrorFilter", {"Mirror", "choice Direction Direction 0..0; "}},
      {"TTileFilter", {"Tile", "integer NumCols Columns 1..1000; integer NumRows Rows 1..1000; "}},
      {"TBevelFilter", {"Bevel", "scroll Bright Bright 1..255; scroll Size Size 1..1000; "}},
      {"TZoomFilter", {"Zoom", "scroll Percent Percent 0..100; check Smooth Smooth 0..0; "}},
  };
  // Together with the lookup of each class below, the count makes a new filter fail here until it
  // has an entry in the table.
  ASSERT_EQ(FilterClasses().size(), 21u);
  for (TFilterClass cls : FilterClasses()) {
    SCOPED_TRACE(cls->Name);
    std::unique_ptr<TPlotFilter> f(static_cast<TPlotFilter*>(cls->Create(nullptr)));
    TRecordingBuilder editor;
    int changes = 0;
    // CreateEditor also stores the callback in OnChanged. Calling that once must reach the counter
    // exactly once.
    f->CreateEditor(editor, [&](TObject*) { ++changes; });
    ASSERT_TRUE(f->OnChanged);
    f->OnChanged(f.get());
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(expected.count(cls->Name), 1u);
    EXPECT_EQ(f->Description(), expected.at(cls->Name).first);
    EXPECT_EQ(editor.Summary(), expected.at(cls->Name).second);
    // An editor names its properties as text, so a misspelt name would compile; this looks each
    // one up among the published properties of the class.
    for (const auto& item : editor.Items) EXPECT_NE(GetPropInfo(cls, item->Prop), nullptr) << item->Prop;
    EXPECT_EQ(f->RegionInEditor, cls != TMirrorFilter::StaticClass());
  }
  // Clicking "Percent" switches the amount's range.
  TBrightnessFilter b(nullptr);
  TRecordingBuilder editor;
  b.CreateEditor(editor, nullptr);
  // The recorded check box does not write the property itself, so the test sets it first and then
  // clicks. The handler reads Percent and gives the scroll bar, item 0, its new range: -100..100
  // becomes -255..255.
  b.Percent = false;
  editor.Items[1]->OnClick();
  EXPECT_EQ(editor.Items[0]->Min, -255);
  EXPECT_EQ(editor.Items[0]->Max, 255);
  TMosaicFilter m(nullptr);
  TRecordingBuilder mosaic;
  m.CreateEditor(mosaic, nullptr);
  m.Percent = false;
  mosaic.Items[1]->OnClick();
  // Unlike brightness, the mosaic's amount has no negative side, so only its upper end moves, from
  // 100 to 255.
  EXPECT_EQ(mosaic.Items[0]->Min, 0);
  EXPECT_EQ(mosaic.Items[0]->Max, 255);
}

// ---- the unit ----

TEST_F(ChartCanvasTest, TheFiltersUnitRegistersTheClassesAndTurnsGradients) {
  // Holds only if every test before this one in the process has ended its unit.
  EXPECT_EQ(GetClass("TMirrorFilter"), nullptr);
  {
    FiltersUnit unit;
    const char* order[] = {"TInvertFilter", "TGrayScaleFilter", "TMosaicFilter", "TFlipFilter", "TReverseFilter",
                           "TBrightnessFilter", "TContrastFilter", "TColorFilter", "THueLumSatFilter", "TBlurFilter",
                           "TSharpenFilter", "TGammaCorrectionFilter", "TEmbossFilter", "TSoftenFilter", "TCropFilter",
                           "TResizeFilter", "TRotateFilter", "TMirrorFilter", "TTileFilter", "TBevelFilter", "TZoomFilter"};
    ASSERT_EQ(FilterClasses().size(), std::size(order));
    // The list keeps the order of registration, and each name must also lead to the same class
    // through the general registry.
    for (size_t i = 0; i < std::size(order); ++i) {
      EXPECT_STREQ(FilterClasses()[i]->Name, order[i]);
      EXPECT_EQ(GetClass(order[i]), FilterClasses()[i]);
    }
    // A second registration of a listed class must not add another entry.
    RegisterFilters({TInvertFilter::StaticClass()});
    EXPECT_EQ(FilterClasses().size(), 21u) << "a class is listed once";
    EXPECT_EQ(RotateGradientProc, &TurnGradientBitmap);
    // A gradient at 90 degrees on 100 x 50: its 52 x 102 bitmap is turned clockwise, so the start
    // colour (at the bottom) comes to the left and the end colour to the right.
    BitmapCanvas c(120, 60);
    TPlotGradient g;
    g.SetStartColor(clRed);
    g.SetEndColor(clBlue);
    g.SetAngle(90);
    // No outline, so the pixels near the edges show the gradient alone.
    c.canvas.Pen->SetStyle(psClear);
    g.Draw(&c.canvas, TRect{10, 5, 110, 55});
    EXPECT_EQ(c.At(5, 30), RGB(255, 255, 255)) << "clipped to the rectangle";
    // Just inside the rectangle's left and right edges, 10 and 110. The limits leave room for the
    // few steps of the blend up to there.
    const COLORREF left = c.At(12, 30), right = c.At(107, 30);
    EXPECT_GT(GetRValue(left), 240);
    EXPECT_LT(GetBValue(left), 15);
    EXPECT_GT(GetBValue(right), 240);
    EXPECT_LT(GetRValue(right), 15);
    // The colour may change only from left to right, so the middle column must have one colour
    // from top to bottom.
    for (int y = 7; y < 53; ++y) EXPECT_EQ(c.At(60, y), c.At(60, 7)) << "columns are even";
  }
  // Ending the unit takes back all it set up: the gradient hook, the registered classes and the
  // list.
  EXPECT_EQ(RotateGradientProc, nullptr);
  EXPECT_EQ(GetClass("TMirrorFilter"), nullptr);
  EXPECT_TRUE(FilterClasses().empty());
}

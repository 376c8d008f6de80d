// The main window as built from its description, and the edge cases of its commands.
#include "MainWindowFixture.h"

#include "chart/series/BarSeries.h"
#include "chart/chart/Chart.h"
#include "chart/series/SeriesMarks.h"
#include "image/io/TIEImageIO.h"
#include "image/proc/TIEImageProc.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/Edit.h"
#include "platform/forms/FileDialogs.h"
#include "platform/forms/ImgList.h"
#include "platform/forms/Menus.h"
#include "platform/forms/PageControl.h"
#include "platform/rtl/CodePage.h"

namespace {
}  // namespace

// Nothing is opened or clicked here, so the checks see the form as the fixture leaves it. EXPECT
// is used wherever the test can go on, so one run lists all the differences; ASSERT guards the
// pointers that are dereferenced right after it.
TEST_F(MainWindowTest, BuiltFromItsDescription) {
  // Literals in this source are UTF-8 while the form keeps its text in the ANSI code page, so
  // Russian text is converted before it is compared; plain ASCII such as the font name needs no
  // conversion.
  EXPECT_EQ(Form->Caption(), Utf8ToAnsi("ВЕЛТ: Вирельность"));
  EXPECT_EQ(Application->MainForm(), Form);
  EXPECT_EQ(Form->GetFormStyle(), fsMDIForm);
  EXPECT_TRUE(Form->KeyPreview);
  EXPECT_EQ(Form->GetPosition(), poMainFormCenter);
  EXPECT_EQ(Form->Font()->GetName(), "Tahoma");
  // A negative height gives the character height in pixels without the internal leading: 8 points
  // at 96 dots per inch is 8 * 96 / 72 = 10.67, rounded to 11.
  EXPECT_EQ(Form->Font()->GetHeight(), -11);

  // Every component in the order of the description, of its class.
  const std::vector<std::pair<const char*, const char*>> order = {
      {"Label6", "TLabel"}, {"MainToolbarPanel", "TPanel"}, {"MainButtonsPanel", "TPanel"},
      {"BOpen", "TBitBtn"}, {"BStart", "TBitBtn"}, {"BitBtn1", "TBitBtn"},
      {"PageControl1", "TPageControl"}, {"TabSheet1", "TTabSheet"}, {"StatusLabel", "TLabel"},
      {"ProgressBar1", "TProgressBar"}, {"Pages", "TPageControl"}, {"SrcPage", "TTabSheet"},
      {"SrcImage", "TIEImageView"}, {"DstPage", "TTabSheet"}, {"DstImage", "TIEImageVect"},
      {"ResPage", "TTabSheet"}, {"Panel1", "TPanel"}, {"LevelChart", "TChart"},
      {"LevelBar", "TBarSeries"}, {"KorvexChart", "TChart"}, {"KorvexBar", "TBarSeries"}, {"uiSplitter2", "TuiSplitter"}, {"Panel2", "TPanel"},
      {"Memo1", "TMemo"}, {"GroupBox1", "TGroupBox"}, {"MuchValue", "TEdit"}, {"StekValue", "TEdit"},
      {"BApply", "TBitBtn"}, {"uiSplitter1", "TuiSplitter"}, {"SmallList", "TImageList"},
      {"LargeList", "TImageList"}, {"IO1", "TIEImageIO"}, {"DstProc", "TIEImageProc"},
      {"AppEvents", "TApplicationEvents"}, {"PageImages", "TImageList"}, {"LargeListD", "TImageList"},
      {"SmallListD", "TImageList"}, {"PopupMenu1", "TPopupMenu"}, {"N1001", "TMenuItem"},
      {"N1", "TMenuItem"}, {"N2", "TMenuItem"}, {"N3", "TMenuItem"}, {"N6", "TMenuItem"},
      {"N5", "TMenuItem"}, {"N7", "TMenuItem"}, {"SrcProc", "TIEImageProc"}, {"PopupMenu2", "TPopupMenu"},
      {"N4", "TMenuItem"}, {"EMF1", "TMenuItem"}, {"PopupMenu3", "TPopupMenu"}, {"MenuItem1", "TMenuItem"},
      {"MenuItem2", "TMenuItem"}, {"XPManifest1", "TXPManifest"}, {"OpenImageDialog", "TOpenDialog"}};
  std::vector<std::pair<AnsiString, AnsiString>> made;
  // Components are listed in the order they were added to their owner, so this loop recovers the
  // creation order, non-visual components included.
  for (Integer i = 0; i < Form->ComponentCount(); ++i) {
    TComponent* c = Form->Components(i);
    made.emplace_back(c->Name(), c->ClassName());
  }
  // The literals are turned into AnsiString first, because pairs of const char* would be compared
  // by address and not by content. Comparing whole lists makes a missing, extra, renamed or
  // swapped component fail; a component added to the form needs its entry at the same place in the
  // list.
  std::vector<std::pair<AnsiString, AnsiString>> want;
  for (const auto& [name, cls] : order) want.emplace_back(name, cls);
  EXPECT_EQ(made, want);

  // Buttons, hints (short|long) and the state before any open.
  const std::vector<std::tuple<TBitBtn*, const char*, const char*, TRect>> buttons = {
      {Form->BOpen, "Открыть", "Открыть|Открыть файл изображения", Bounds(0, 0, 75, 56)},
      {Form->BStart, "Измерить", "Измерить|Выполнить измерение вирельности", Bounds(81, 0, 75, 56)},
      {Form->BitBtn1, "Сохранить", "Сохранить|Сохранить результаты измерений", Bounds(162, 0, 75, 56)}};
  for (const auto& [button, caption, hint, bounds] : buttons) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(button->Caption(), Utf8ToAnsi(caption));
    EXPECT_EQ(button->GetHint(), Utf8ToAnsi(hint));
    const TRect r = button->BoundsRect();
    // The rectangles are unpacked into vectors so that they can be compared and printed on
    // failure. Bounds takes a width and a height, not a right and bottom edge: Bounds(81, 0, 75,
    // 56) gives left 81, top 0, right 156, bottom 56.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{bounds.left, bounds.top, bounds.right, bounds.bottom}));
    EXPECT_EQ(button->GetLayout(), blGlyphTop);
  }
  EXPECT_TRUE(Form->BOpen->GetEnabled());
  EXPECT_FALSE(Form->BStart->GetEnabled());
  EXPECT_EQ(Form->ImageFileName, "");
  EXPECT_FALSE(Form->AbortFlag);
  EXPECT_EQ(Form->Pages->ActivePageIndex(), 0);
  EXPECT_EQ(Form->BApply->Caption(), Utf8ToAnsi("Применить"));
  EXPECT_EQ(Form->MuchValue->GetText(), "30");
  EXPECT_EQ(Form->StekValue->GetText(), "70");

  // The pop-up menus: captions, shortcuts and handlers bound by name.
  struct TItem {
    const char* Name;
    const char* Caption;
    TShortCut Key;
  };
  const std::vector<TItem> items = {
      // F4, F3, Ctrl+C
      {"N1001", "Масштаб 100%", 0x73}, {"N1", "Масштаб по размеру окна", 0x72}, {"N2", "-", 0},
      {"N3", "Копировать", TShortCut(scCtrl + 'C')}, {"N6", "-", 0}, {"N5", "Сохранить объекты", 0},
      {"N7", "Загрузить объекы", 0}, {"N4", "Копировать как BMP", 0}, {"EMF1", "Копировать как EMF", 0},
      {"MenuItem1", "Копировать как BMP", 0}, {"MenuItem2", "Копировать как EMF", 0}};
  for (const TItem& i : items) {
    SCOPED_TRACE(i.Name);
    auto* item = dynamic_cast<TMenuItem*>(Form->FindComponent(i.Name));
    // A wrong name or a component of another class both give null here, and the test ends before
    // the pointer is used.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), Utf8ToAnsi(i.Caption));
    EXPECT_EQ(item->ShortCut(), i.Key);
    // A caption that begins with '-' marks a separator, which must have no handler, as with N2 and
    // N6; the other items in the table must have one, or choosing them would do nothing.
    EXPECT_EQ(static_cast<bool>(item->OnClick), i.Caption[0] != '-');
  }
  EXPECT_EQ(Form->SrcImage->GetPopupMenu(), Form->PopupMenu1);
  EXPECT_EQ(Form->DstImage->GetPopupMenu(), Form->PopupMenu1);
  EXPECT_EQ(Form->LevelChart->GetPopupMenu(), Form->PopupMenu2);
  EXPECT_EQ(Form->KorvexChart->GetPopupMenu(), Form->PopupMenu3);

  // The components set up by the description and by FormCreate.
  EXPECT_EQ(Form->IO1->AttachedIEImage(), Form->SrcImage);
  EXPECT_TRUE(static_cast<bool>(Form->IO1->OnProgress));
  EXPECT_TRUE(static_cast<bool>(Form->IO1->OnFinishWork));
  // Both processors must carry the same settings; what differs is the view each is attached to,
  // checked after the loop.
  for (TIEImageProc* proc : {Form->DstProc, Form->SrcProc}) {
    EXPECT_FALSE(proc->AutoUndo);
    EXPECT_EQ(proc->UndoLimit, 10);
    EXPECT_EQ(proc->MsgLanguage, msRussian);
    EXPECT_EQ(proc->GetBackground(), clWhite);
  }
  EXPECT_EQ(Form->DstProc->GetAttachedIEImage(), Form->DstImage);
  EXPECT_EQ(Form->SrcProc->GetAttachedIEImage(), Form->SrcImage);
  EXPECT_EQ(Form->DstImage->GetMouseInteractVt(), vmSelectObject);
  EXPECT_TRUE(static_cast<bool>(Form->DstImage->OnObjectDblClick));
  EXPECT_EQ(Form->DstImage->GripSize, 4);
  EXPECT_EQ(Form->DstImage->GripBrushColor, clWhite);
  EXPECT_EQ(Form->SrcImage->GetBackgroundStyle(), iebsPhotoLike);
  EXPECT_EQ(Form->SrcImage->GetSelectionOptions(), TIESelectionOptions{});
  EXPECT_EQ(Form->DstImage->GetSelectionOptions(), TIESelectionOptions{iesoCanScroll});
  EXPECT_FALSE(Form->SrcImage->GetAutoCursors());
  EXPECT_TRUE(Form->SrcImage->IsEmpty());
  // The filter is a run of description|patterns pairs, seven here, and is compared as one string,
  // so the order of the pairs and each separator count, including the semicolon that ends the
  // first pattern list.
  EXPECT_EQ(Form->OpenImageDialog->Filter(),
            Utf8ToAnsi("Файлы изображений|*.tif;*.gif;*.jpg;*.bmp;*.png;*.jpeg;*.tiff;*.jpe;|Tagged Image Format "
               "(TIF)|*.tif;*.tiff|Graphic Interchange Format (GIF)|*.gif|JPEG Image (JPG)|*.jpg;*.jpeg;*.jpe|"
               "Windows Bitmap (BMP)|*.bmp;*.dib;*.rle|Portable Network Graphics (PNG)|*.png|Все файлы|*.*"));
  // Options are a set: their order does not matter, but an extra option fails as surely as an
  // absent one.
  EXPECT_EQ(Form->OpenImageDialog->Options(),
            (TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing}));
  // The title is a list of lines, and its Text ends every line with a line break, hence the \r\n
  // after a single line.
  EXPECT_EQ(Form->KorvexChart->Title()->Text()->Text(), Utf8ToAnsi("Распределение вирельности\r\n"));
  // The two bar series: the brightness histogram green, stacked, full width, no marks, not in the
  // legend; the distribution grey at 90 % with its value marks.
  auto* level = dynamic_cast<TBarSeries*>(Form->LevelBar);
  auto* korvex = dynamic_cast<TBarSeries*>(Form->KorvexBar);
  // The getters below belong to the bar series class, so a series of another class stops the test
  // here.
  ASSERT_NE(level, nullptr);
  ASSERT_NE(korvex, nullptr);
  EXPECT_EQ(level->ParentChart(), static_cast<TCustomAxisPanel*>(Form->LevelChart));
  EXPECT_EQ(korvex->ParentChart(), static_cast<TCustomAxisPanel*>(Form->KorvexChart));
  EXPECT_EQ(level->SeriesColor(), clGreen);
  EXPECT_EQ(level->GetMultiBar(), mbStacked);
  EXPECT_EQ(level->GetBarWidthPercent(), 100);
  EXPECT_FALSE(level->GetShowInLegend());
  EXPECT_FALSE(level->Marks()->GetVisible());
  EXPECT_EQ(korvex->SeriesColor(), clGray);
  EXPECT_EQ(korvex->GetBarWidthPercent(), 90);
  EXPECT_TRUE(korvex->Marks()->GetVisible());
  Render("MainEmpty");
}

// The window as it first shows: maximized, glyphs on the buttons and tabs, the report kept 8 pixels
// below the classification box, the progress bar and the two main buttons double-buffered.
TEST_F(MainWindowTest, ShowsMaximizedWithGlyphsAndTheReportMargin) {
  // The form's own property and the state of its window are checked separately, since one could
  // change without the other.
  EXPECT_EQ(Form->GetWindowState(), wsMaximized);
  EXPECT_TRUE(IsZoomed(Form->Handle()));
  // Leaves 16 pixels for the frame: on a screen 1024 wide the client area must be at least 1008.
  EXPECT_GE(Form->ClientWidth(), Screen->Width() - 16);

  // Index 2 is ResPage, after SrcPage and DstPage. Messages are pumped so that the page is up
  // before its controls are measured.
  Form->Pages->SetActivePageIndex(2);
  Application->ProcessMessages();
  Render("MainResultsPage");
  EXPECT_GT(Form->Panel2->ClientHeight(), 500);
  // The report must fill what the box leaves of Panel2. With the box at top 0 and 100 high, the
  // report starts at 108, spans the full width and ends at the panel's lower edge.
  EXPECT_EQ(Form->Memo1->GetTop(), Form->GroupBox1->GetTop() + Form->GroupBox1->GetHeight() + 8);
  EXPECT_EQ(Form->Memo1->GetLeft(), 0);
  EXPECT_EQ(Form->Memo1->GetWidth(), Form->Panel2->ClientWidth());
  EXPECT_EQ(Form->Memo1->GetTop() + Form->Memo1->GetHeight(), Form->Panel2->ClientHeight());
  // Back to the first page, so that the pixel counts below look at the window as it first shows.
  Form->Pages->SetActivePageIndex(0);
  Application->ProcessMessages();

  const std::vector<std::tuple<const char*, int, int>> lists = {
      {"SmallList", 16, 4}, {"LargeList", 24, 4}, {"LargeListD", 24, 4}, {"SmallListD", 16, 4}, {"PageImages", 16, 4}};
  for (const auto& [name, size, count] : lists) {
    SCOPED_TRACE(name);
    auto* list = dynamic_cast<TImageList*>(Form->FindComponent(name));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetWidth(), size);
    EXPECT_EQ(list->GetHeight(), size);
    EXPECT_EQ(list->Count(), count);
  }
  EXPECT_EQ(Form->Pages->GetImages(), Form->FindComponent("PageImages"));
  // The indexes point into PageImages, whose four pictures make 0 to 3 the valid range.
  EXPECT_EQ(Form->SrcPage->GetImageIndex(), 0);
  EXPECT_EQ(Form->DstPage->GetImageIndex(), 2);
  EXPECT_EQ(Form->ResPage->GetImageIndex(), 3);
  for (TBitBtn* button : {Form->BOpen, Form->BStart, Form->BitBtn1})
    EXPECT_EQ(button->Glyph()->Width(), 24) << button->Name();
  EXPECT_EQ(Form->BApply->Glyph()->Width(), 16);

  // Drawn: the folder on "Открыть" above its caption, the kernel on "Измерить" greyed while it is
  // disabled, the photograph's sky on the first tab.
  auto count = [&](TControl* c, COLORREF colour) {
    // The surface starts at the window's outer corner, frame included, so the control's screen
    // position is taken relative to that corner. With the window at (-4, -4), a control at screen
    // point (10, 30) starts at (14, 34) on the surface.
    RECT window;
    GetWindowRect(Form->Handle(), &window);
    const TPoint origin = c->ClientToScreen(TPoint{0, 0});
    const TPoint at{origin.x - window.left, origin.y - window.top};
    int n = 0;
    TSurfaceView view;
    // Returning -1 fails the checks for "more than" and the check for exactly 0 alike, so an
    // absent surface can't pass for an absent colour.
    if (!Host().Surface(Form->Handle(), view)) return -1;
    // COLORREF keeps red in its lowest byte and the surface keeps blue there, so the colour is
    // rebuilt before comparing: RGB(255, 224, 112) is 0x70E0FF and is looked for as 0xFFE070. The
    // mask drops the pixel's top byte. Stride counts pixels, not bytes, and the control must lie
    // wholly within the window.
    for (int y = at.y; y < at.y + c->GetHeight(); ++y)
      for (int x = at.x; x < at.x + c->GetWidth(); ++x)
        n += (view.Pixels[y * view.Stride + x] & 0xFFFFFFu) == static_cast<uint32_t>((GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
    return n;
  };
  EXPECT_GT(count(Form->BOpen, RGB(255, 224, 112)), 100);
  EXPECT_EQ(count(Form->BStart, RGB(255, 0, 0)), 0);
  // clBtnShadow names a system colour, so ColorToRGB has to resolve it before its bytes can be
  // matched. Together with the zero count of red, this tells a greyed glyph from one not drawn at
  // all.
  EXPECT_GT(count(Form->BStart, ColorToRGB(clBtnShadow)), 50);
  EXPECT_GT(count(Form->Pages, RGB(160, 208, 255)), 20);
  // Enabled by hand, with no image opened; the repaint comes through the message queue, so the red
  // can be counted only after pumping.
  Form->BStart->SetEnabled(true);
  Application->ProcessMessages();
  EXPECT_GT(count(Form->BStart, RGB(255, 0, 0)), 50);

  // The casts give the list a single element type, since the progress bar and the buttons are of
  // different classes.
  for (TWinControl* c : {static_cast<TWinControl*>(Form->ProgressBar1), static_cast<TWinControl*>(Form->BOpen),
                         static_cast<TWinControl*>(Form->BStart)})
    EXPECT_TRUE(c->GetDoubleBuffered()) << c->Name();
  // The third button is the counterexample: double buffering is set for chosen controls, not for
  // the whole toolbar.
  EXPECT_FALSE(Form->BitBtn1->GetDoubleBuffered());
  Render("MainFirstShown");
}

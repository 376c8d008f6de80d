/*
 * Runs the dialog in which a user picks a file format's page, sets its options and sees the
 * outcome in a second image view. Loaded ties the form's components to fields, FormActivate
 * chooses the visible pages and starts the first preview, and a page change loads and shows the
 * settings again. Edits gather in Settings and reach FParams only through WriteToParams, for the
 * active page alone. Ready and PreviewsEnabled mark how far the setup has come, so the order of
 * steps in FormActivate matters. The caller supplies FParams and the page set beforehand.
 */
#include "image/dialogs/TfIOPreviews.h"

#include "image/dialogs/TIOPreviewsJob.h"
#include "image/dialogs/TIOPreviewsTiff.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/core/IESettings.h"
#include "image/model/core/IEWordTable.h"
#include "image/model/viewsupport/IEDrawRoutines.h"
#include "image/params/TIOParamsVals.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ColorDialog.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/GroupBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Panel.h"
#include "platform/forms/ProgressBar.h"
#include "platform/forms/TrackBar.h"
#include "platform/forms/UpDown.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TfIOPreviews)

BEGIN_MESSAGE_TABLE(TfIOPreviews)
  MESSAGE_HANDLER(IEM_PREVIEWSIZEPROGRESS, &TfIOPreviews::IEMPreviewSizeProgress)
  MESSAGE_HANDLER(IEM_PREVIEWSIZEDONE, &TfIOPreviews::IEMPreviewSizeDone)
END_MESSAGE_TABLE

TfIOPreviews::TfIOPreviews(TComponent* AOwner) : TForm(AOwner) {}

// BeforeDestruction is called here while the object is still a TfIOPreviews; from the base
// destructor, virtual calls would no longer reach this class. The callback is cleared before the
// job is freed, so it cannot be called during the teardown.
TfIOPreviews::~TfIOPreviews() {
  BeforeDestruction();
  FAfterPreview = nullptr;
  ShowWaitCursor(false);
  FJob.reset();
}

// Ties handler names, as text, to the methods. A handler that is renamed or added needs its entry
// here as well, because the compiler does not check the text against the form's description.
BEGIN_PUBLISHED_TABLE(TfIOPreviews)
PUBLISHED_METHODS
  Method("FormCreate", &Self::FormCreate),
  Method("FormActivate", &Self::FormActivate),
  Method("FormDestroy", &Self::FormDestroy),
  Method("FormResize", &Self::FormResize),
  Method("PageControl1Change", &Self::PageControl1Change),
  Method("PageControl1Changing", &Self::PageControl1Changing),
  Method("IEImage1ViewChange", &Self::IEImage1ViewChange),
  Method("IEImage1Progress", &Self::IEImage1Progress),
  Method("Button1Click", &Self::Button1Click),
  Method("Button3Click", &Self::Button3Click),
  Method("Button4Click", &Self::Button4Click),
  Method("SpeedButton1Click", &Self::SpeedButton1Click),
  Method("Edit22Change", &Self::Edit22Change),
  Method("TrackBar13Change", &Self::TrackBar13Change),
  Method("JPEG1Change", &Self::JPEG1Change),
  Method("Edit16Change", &Self::Edit16Change),
  Method("TrackBar2Change", &Self::TrackBar2Change),
  Method("ComboBox2Change", &Self::ComboBox2Change),
  Method("ComboBox3Change", &Self::ComboBox3Change),
  Method("ComboBox4Change", &Self::ComboBox4Change),
  Method("TIFF1Change", &Self::TIFF1Change),
  Method("ComboBox16Change", &Self::ComboBox16Change),
  Method("ComboBox17Change", &Self::ComboBox17Change),
  Method("GIF1Change", &Self::GIF1Change),
  Method("GIF2Change", &Self::GIF2Change),
  Method("BMP1Change", &Self::BMP1Change),
  Method("PCX1Change", &Self::PCX1Change),
  Method("PNG1Change", &Self::PNG1Change),
  Method("TGA1Change", &Self::TGA1Change),
  Method("Edit15Change", &Self::Edit15Change),
  Method("TrackBar1Change", &Self::TrackBar1Change),
  Method("J20001Change", &Self::J20001Change),
  Method("Panel1Click", &Self::Panel1Click),
  Method("Panel3Click", &Self::Panel3Click),
  Method("Panel4Click", &Self::Panel4Click),
  Method("Panel5Click", &Self::Panel5Click),
END_PUBLISHED_TABLE

namespace {
template <class T>
void Bind(TForm& Form, T*& Field, const AnsiString& Name) {
  // The cast gives null both for a missing component and for one of another type, so either stops
  // the loading with the component's name instead of leaving a null field for later.
  Field = dynamic_cast<T*>(Form.FindComponent(Name));
  if (Field == nullptr) throw EComponentError(Form.ClassName() + ": the description has no " + Name);
}

// Page names in the order of TIOPreviewsPage, and the bit of Pages each belongs to.
constexpr const char* PageNames[] = {"JPEG1", "JPEG2", "TIFF1", "TIFF2", "GIF1", "GIF2",
                                     "BMP1",  "PCX1",  "PNG1",  "TGA1",  "J20001"};
// This table, PageNames and the two below are parallel and indexed by TIOPreviewsPage, so a new
// page needs an entry in each. The full and simplified pages of a format share a bit: JPEG1 and
// JPEG2 are both 4. Bits 0 and 1 name no page: 1 asks for all pages, 2 for the page of the current
// file type.
constexpr Word PageBits[] = {1 << 2, 1 << 2, 1 << 3, 1 << 3, 1 << 4, 1 << 4, 1 << 5, 1 << 6, 1 << 7, 1 << 8, 1 << 9};
// JPEG, TIFF and GIF have a separate page for each mode; from BMP1 on, one page serves both and is
// true in both tables.
constexpr bool PageSimplified[] = {false, true, false, true, false, true, true, true, true, true, true};
constexpr bool PageFull[] = {true, false, true, false, true, false, true, true, true, true, true};

// The page bit of a file type, 0 for a type without a page.
Word FileTypeBit(TIEFileFormatCode Type) {
  switch (Type) {
    case ioTIFF: return 1 << 3;
    case ioGIF: return 1 << 4;
    case ioJPEG: return 1 << 2;
    case ioPCX: return 1 << 6;
    case ioBMP: return 1 << 5;
    case ioPNG: return 1 << 7;
    case ioTGA: return 1 << 8;
    // Both JPEG 2000 types share one page.
    case ioJP2:
    case ioJ2K: return 1 << 9;
    default: return 0;
  }
}
}  // namespace

// Runs once the base class has loaded the form. Each later method uses these fields without a null
// check, which holds because Bind throws when a component is absent.
void TfIOPreviews::Loaded() {
  TForm::Loaded();
  Bind(*this, Image1, "Image1");
  Bind(*this, Label1, "Label1");
  Bind(*this, Label2, "Label2");
  Bind(*this, IEImage1, "IEImage1");
  Bind(*this, IEImage2, "IEImage2");
  Bind(*this, ProgressBar1, "ProgressBar1");
  Bind(*this, Button1, "Button1");
  Bind(*this, Button2, "Button2");
  Bind(*this, Button3, "Button3");
  Bind(*this, Button4, "Button4");
  Bind(*this, chkLockPreview, "chkLockPreview");
  Bind(*this, ColorDialog1, "ColorDialog1");
  Bind(*this, PageControl1, "PageControl1");
  // Component names are put together from the page name: index 2 gives TabSheetTIFF1,
  // lblOriginalTIFF1, OriginalTIFF1 and so on.
  for (std::size_t i = 0; i < TabSheets.size(); ++i) {
    const AnsiString page = PageNames[i];
    Bind(*this, TabSheets[i], "TabSheet" + page);
    Bind(*this, SizeLabels[i].OriginalCaption, "lblOriginal" + page);
    Bind(*this, SizeLabels[i].Original, "Original" + page);
    Bind(*this, SizeLabels[i].CompressedCaption, "lblCompressed" + page);
    Bind(*this, SizeLabels[i].Compressed, "Compressed" + page);
  }
  TEdit** edits[] = {&Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,  &Edit9,
                     &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit22, &Edit23};
  // The edits' numbers jump from 16 to 22, so they are listed, in the same order as the fields
  // above. The combo and check boxes run without gaps and use the index plus one.
  const int editNumbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 22, 23};
  for (std::size_t i = 0; i < std::size(edits); ++i) Bind(*this, *edits[i], "Edit" + IntToStr(editNumbers[i]));
  TComboBox** combos[] = {&ComboBox1,  &ComboBox2,  &ComboBox3,  &ComboBox4,  &ComboBox5,  &ComboBox6,
                          &ComboBox7,  &ComboBox8,  &ComboBox9,  &ComboBox10, &ComboBox11, &ComboBox12,
                          &ComboBox13, &ComboBox14, &ComboBox15, &ComboBox16, &ComboBox17, &ComboBox18};
  for (std::size_t i = 0; i < std::size(combos); ++i) Bind(*this, *combos[i], "ComboBox" + IntToStr(Integer(i + 1)));
  TCheckBox** checks[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5, &CheckBox6};
  for (std::size_t i = 0; i < std::size(checks); ++i) Bind(*this, *checks[i], "CheckBox" + IntToStr(Integer(i + 1)));
  Bind(*this, TrackBar1, "TrackBar1");
  Bind(*this, TrackBar2, "TrackBar2");
  Bind(*this, TrackBar13, "TrackBar13");
  Bind(*this, UpDown1, "UpDown1");
  Bind(*this, UpDown2, "UpDown2");
  Bind(*this, UpDown11, "UpDown11");
  Bind(*this, Panel1, "Panel1");
  Bind(*this, Panel3, "Panel3");
  Bind(*this, Panel4, "Panel4");
  Bind(*this, Panel5, "Panel5");
  Bind(*this, GroupBoxPNG1, "GroupBoxPNG1");
}

// Bit 2 is resolved through FParams, which must therefore be set first. With PNG parameters, 2
// becomes 2 + 128 = 130 and the answer is true. With no parameters, or a type that has no page, it
// stays 2 and the answer is false: there is no page to show.
bool TfIOPreviews::SetPages(Word APages) {
  Pages = APages;
  if ((Pages & 2) != 0 && FParams != nullptr) Pages |= FileTypeBit(FParams->FileType);
  return Pages != 2;
}

void TfIOPreviews::SetLanguage(TMsgLanguage Language) {
  SetCaption(IEMsg(37, Language));
  Button1->SetCaption(IEMsg(3, Language));
  Button2->SetCaption(IEMsg(4, Language));
  Button3->SetCaption(IEMsg(0, Language));
  Button4->SetCaption(IEMsg(120, Language));
  chkLockPreview->SetCaption(IEMsg(5, Language));
  CancelCaption = "&" + IEMsg(4, Language);
  // The word table has no word for the unit of the sizes.
  switch (IEMsgRow(Language)) {
    case msGerman: FBytesUnit = " Bytes"; break;
    // The literal goes through Cp1251, unlike the plain ASCII units of the other languages.
    case msRussian: FBytesUnit = Cp1251(" байт"); break;
    default: FBytesUnit = " bytes"; break;
  }
  for (Integer i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    // The Tag of a component holds the number of its word in the table; zero or less means that
    // its caption is left alone.
    const Integer word = Integer(c->Tag());
    if (word <= 0) continue;
    // Labels get a colon after the word, except word 55.
    if (auto* label = dynamic_cast<TLabel*>(c)) label->SetCaption(IEMsg(Byte(word), Language) + (word == 55 ? "" : ":"));
    else if (auto* group = dynamic_cast<TGroupBox*>(c)) group->SetCaption(" " + IEMsg(Byte(word), Language) + " ");
    else if (auto* check = dynamic_cast<TCheckBox*>(c)) check->SetCaption(IEMsg(Byte(word), Language));
  }
}

void TfIOPreviews::FormCreate(TObject*) {
  // Stays false until FormActivate, after the components have been loaded and set up.
  Ready = false;
  DitherMethod = 1;
  for (TIEImageView* view : {IEImage1, IEImage2}) {
    TFont* font = view->GetIO()->PreviewFont();
    // A view without a preview font is passed over.
    if (font == nullptr) continue;
    font->SetName("MS Sans Serif");
    font->SetHeight(-11);
    font->SetColor(clWindowText);
    font->SetCharset(DEFAULT_CHARSET);
  }
  CancelCaption = "&Cancel";
  for (TTrackBar* track : {TrackBar1, TrackBar2, TrackBar13}) track->SetThumbLength(10);
  // Nothing has been changed yet, so there is nothing to apply.
  Button4->SetEnabled(false);
}

void TfIOPreviews::FormDestroy(TObject*) {}

void TfIOPreviews::FormActivate(TObject*) {
  if (PreviewsEnabled) return;  // activation comes again after the pickers close
  Ready = true;
  chkLockPreview->SetChecked(DefaultLockPreview);
  // The button asks for a preview by hand, which is only of use while the lock does not make
  // previews by itself.
  Button3->SetEnabled(!chkLockPreview->GetChecked());
  // Hidden while the tabs are sorted out, and shown again once the layout and the lists are ready.
  PageControl1->SetVisible(false);
  for (TTabSheet* sheet : TabSheets) sheet->SetTabVisible(false);
  // Stays null without parameters or for an unregistered type; then no page is preferred and the
  // first visible one opens.
  const TIEFormatRecord* record = FParams != nullptr ? FindFormatRecord(FParams->FileType) : nullptr;
  const Word recordPages = record != nullptr ? record->DialogPage : 0;
  for (std::size_t i = 0; i < TabSheets.size(); ++i) {
    // The mode decides first, then the page set: with Pages 130 in full mode only PNG1 is left,
    // while bit 0 lets through all pages of the mode.
    if (Simplified ? !PageSimplified[i] : !PageFull[i]) continue;
    if ((Pages & 1) == 0 && (Pages & PageBits[i]) == 0) continue;
    TabSheets[i]->SetTabVisible(true);
    if ((recordPages & PageBits[i]) != 0) PageControl1->SetActivePage(TabSheets[i]);
  }
  // The active page may be one that was just hidden, so the first visible tab takes its place.
  if (PageControl1->GetActivePage() == nullptr || !PageControl1->GetActivePage()->GetTabVisible())
    for (TTabSheet* sheet : TabSheets)
      if (sheet->GetTabVisible()) {
        PageControl1->SetActivePage(sheet);
        break;
      }
  if (Simplified) ApplySimplifiedLayout();
  // Comes before ShowSettings, since the compression is shown as a position in these lists.
  FillTIFFCompressions();
  for (TIEImageView* view : {IEImage1, IEImage2}) {
    view->SetBackgroundStyle(iebsChessboard);
    view->SetChessboardStyle(12, bsSolid);
  }
  PageControl1->SetVisible(true);
  LoadSettings();
  ShowSettings();
  IEImage1->Fit();
  // Lets waiting messages, such as paints, be handled before the preview work begins.
  Application->ProcessMessages();
  PageControl1Change(this);
  // Set once the setup is complete. From here on a further activation returns at the top, so the
  // user's page and edits are not reset.
  PreviewsEnabled = true;
  MakePreview();
}

// Closes the gaps on the pages that serve both modes: moves the size labels up and hides the
// options that the simplified mode does not offer.
void TfIOPreviews::ApplySimplifiedLayout() {
  using P = TIOPreviewsPage;
  for (P page : {P::BMP1, P::PCX1, P::PNG1, P::TGA1, P::J20001}) {
    const TSizeLabels& s = SizeLabels[std::size_t(page)];
    s.OriginalCaption->SetTop(61);
    s.CompressedCaption->SetTop(61);
    s.Original->SetTop(77);
    s.Compressed->SetTop(77);
  }
  // A distance in inches turned into pixels and cut to a whole number: 302 at 96 pixels per inch,
  // 377 at 120.
  chkLockPreview->SetTop(Integer(Screen->PixelsPerInch() * 3.1458333333333333333));
  const char* hidden[] = {"lblBackPNG1", "Panel1",      "GroupBoxPNG1", "lblBackTGA1",    "Panel5",    "lblNameTGA1",
                          "Edit13",      "lblDescTGA1", "Edit14",       "lblPhotoJ20001", "ComboBox15"};
  // Unlike Bind, a name that is not found is simply skipped.
  for (const char* name : hidden)
    if (auto* control = dynamic_cast<TControl*>(FindComponent(name))) control->SetVisible(false);
}

bool TfIOPreviews::HasTIFFLZW() const { return Settings.TIFF_LZWCompress != nullptr; }

Integer TfIOPreviews::TIFFCompressionToIndex(Byte Compression, bool HasLZW) {
  // The leading :: reaches the free function; without it the member would call itself without end.
  return ::TIFFCompressionToIndex(Compression, HasLZW);
}
Byte TfIOPreviews::IndexToTIFFCompression(Integer Index, bool HasLZW) {
  return ::IndexToTIFFCompression(Index, HasLZW);
}

void TfIOPreviews::FillTIFFCompressions() {
  // Asks FParams and not HasTIFFLZW, because FormActivate fills the lists before it loads
  // Settings, whose function pointer is not there yet.
  const bool lzw = FParams != nullptr && FParams->TIFF_LZWCompress != nullptr;
  TStrings* items = ComboBox2->Items();
  items->Clear();
  // The order must match TIFFCompressionToIndex and IndexToTIFFCompression, with LZW at position 5
  // only when it is present. Otherwise a chosen line would stand for another compression.
  for (const char* name : {"UNCOMPRESSED", "CCITT1D", "G3FAX1D", "G3FAX2D", "G4FAX"}) items->Add(name);
  if (lzw) items->Add("LZW");
  for (const char* name : {"JPEG", "PACKBITS", "ZIP"}) items->Add(name);
  // The second compression list is a copy, so one pair of conversions serves both.
  ComboBox16->Items()->Assign(items);
}

TIOPreviewsPage TfIOPreviews::ActivePageKind() const {
  // A sheet's place in TabSheets is its TIOPreviewsPage value. If no sheet matches, JPEG1 is the
  // answer.
  for (std::size_t i = 0; i < TabSheets.size(); ++i)
    if (TabSheets[i] == PageControl1->GetActivePage()) return TIOPreviewsPage(i);
  return TIOPreviewsPage::JPEG1;
}

void TfIOPreviews::FormResize(TObject*) {
  // Only styles 1 (stripes) and 2 (noise) are drawn to the size of the window; with the others a
  // resize leaves the picture alone.
  if (IEPreviewBackgroundStyle != 1 && IEPreviewBackgroundStyle != 2) return;
  TBitmap* bitmap = Image1->Picture()->Bitmap();
  if (IEPreviewBackgroundStyle == 1) IEDrawSampleStripes(bitmap, ClientWidth(), ClientHeight());
  else IEDrawSampleNoise(bitmap, ClientWidth(), ClientHeight());
  Image1->Invalidate();
}

void TfIOPreviews::IEImage1ViewChange(TObject*, Integer) {
  // The second view follows the first in zoom and position, so both show the same part of the
  // image. The lock spans both changes, so that they are shown together.
  IEImage2->LockUpdate();
  IEImage2->SetZoom(IEImage1->GetZoom());
  IEImage2->SetViewXY(IEImage1->GetViewX(), IEImage1->GetViewY());
  IEImage2->UnlockUpdate();
}

void TfIOPreviews::IEImage1Progress(TObject*, Integer Per) {
  // Maps one operation's percentage onto its share of the bar: with a divisor of 2 and an offset
  // of 50, 40 percent shows as 70. The divisor must not be zero.
  ProgressBar1->SetPosition(Per / ProgressDivisor + ProgressOffset);
}

// Ready is down from here until PageControl1Change, so it is false while the control switches
// pages.
void TfIOPreviews::PageControl1Changing(TObject*, bool&) { Ready = false; }

void TfIOPreviews::PageControl1Change(TObject*) {
  Ready = true;
  // The settings are loaded afresh on each page change, then put into the controls.
  LoadSettings();
  ShowSettings();
  // With the lock on, the new page gets its preview at once; otherwise only its size is shown and
  // the preview waits for Button3.
  if (chkLockPreview->GetChecked()) MakePreview();
  else ShowPageSize();
  Button4->SetEnabled(false);
}

void TfIOPreviews::SpeedButton1Click(TObject*) {
  if (chkLockPreview->GetChecked()) MakePreview();
  // The button is the opposite of the lock, as in FormActivate.
  Button3->SetEnabled(!chkLockPreview->GetChecked());
}

void TfIOPreviews::Button3Click(TObject*) { MakePreview(); }

// Writes the active page and then its file type, which WritePreviewsPage leaves alone; the two
// steps together make the parameters match the page. Without parameters it does nothing.
void TfIOPreviews::WriteToParams() {
  if (FParams == nullptr) return;
  const TIOPreviewsPage page = ActivePageKind();
  WritePreviewsPage(Settings, page, *FParams);
  FParams->FileType = PreviewsPageFileType(page);
}

void TfIOPreviews::Button1Click(TObject*) { WriteToParams(); }

void TfIOPreviews::Button4Click(TObject*) {
  WriteToParams();
  // What was set is now in the parameters, so there is nothing more to apply.
  Button4->SetEnabled(false);
}

// The pages' controls: the settings shown in them and read back by their change handlers.
#include <cmath>

#include "image/dialogs/TIOPreviewsTiff.h"
#include "image/dialogs/TfIOPreviews.h"
#include "image/model/core/IEUtils.h"
#include "image/params/TIOParamsVals.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/Panel.h"
#include "platform/forms/TrackBar.h"
#include "platform/rtl/NumberText.h"

namespace {
// Writes Value only where it differs and tells whether it did; the handlers pass that answer to
// Changed. T is deduced from both arguments, so they must have the same type: hence the Byte casts
// at many callers.
template <class T>
bool Store(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}
// Text that is not a whole number, an empty edit included, reads as Default, so a half-typed entry
// never raises an error.
Integer Number(const TEdit* Edit, Integer Default) { return StrToIntDef(Edit->GetText().c_str(), Default); }
void SetNumber(TEdit* Edit, Integer Value) {
  const AnsiString text = IntToStr(Value);
  // Text that already matches is left alone; writing it again would move the caret to the end
  // while the user edits in the middle.
  if (Edit->GetText() == text) return;
  Edit->SetText(text);
  // Typing goes on after the number, not before it.
  Edit->SetSelStart(Integer(text.size()));
}
void SetTrack(TTrackBar* Track, Integer Value) {
  if (Track->GetPosition() != Value) Track->SetPosition(Value);
}
// The edit shows its track bar's position unless it already reads as that: letters being typed
// stay as typed (they read as the default), a number the bar had to cut shows cut.
void ShowTrack(TEdit* Edit, const TTrackBar* Track, Integer Default) {
  // With a default of 50, "abc" reads as 50: while the bar stands at 50 the letters stay. Had the
  // bar stopped at 100 for a typed 250, the two would differ and the edit would be rewritten as
  // 100.
  if (Number(Edit, Default) != Track->GetPosition()) SetNumber(Edit, Track->GetPosition());
}
}  // namespace

// Fills Settings alone and touches no control; ShowSettings must follow for the page to show it.
// Without a parameter set, Settings keeps what it holds.
void TfIOPreviews::LoadSettings() {
  if (FParams != nullptr) LoadPreviewsSettings(*FParams, Settings);
}

// Fills the controls of the active page only, so it has to run again whenever another page becomes
// active. FSuspended makes the change handlers return at once meanwhile; otherwise the first
// control filled would have its handler read the others, still old, back into Settings.
void TfIOPreviews::ShowSettings() {
  const bool wasSuspended = FSuspended;
  FSuspended = true;
  TIOPreviewsSettings& s = Settings;
  const TIOPreviewsPage page = ActivePageKind();
  switch (page) {
    case TIOPreviewsPage::JPEG1:
      SetNumber(Edit22, s.JPEG_Quality);
      SetTrack(TrackBar13, s.JPEG_Quality);
      ComboBox1->SetItemIndex(s.JPEG_DCTMethod);
      SetNumber(Edit23, s.JPEG_Smoothing);
      CheckBox2->SetChecked(s.JPEG_OptimizeCoding);
      CheckBox3->SetChecked(s.JPEG_Progressive);
      ComboBox13->SetItemIndex(s.JPEG_ColorSpace);
      break;
    case TIOPreviewsPage::JPEG2:
      SetNumber(Edit16, s.JPEG_Quality);
      SetTrack(TrackBar2, s.JPEG_Quality);
      break;
    case TIOPreviewsPage::TIFF1:
      // The index depends on whether LZW is on offer, so reading it back in ComboBox2Change has to
      // pass the same HasTIFFLZW answer.
      ComboBox2->SetItemIndex(TIFFCompressionToIndex(s.TIFF_Compression, HasTIFFLZW()));
      SetNumber(Edit1, s.TIFF_ImageIndex);
      ComboBox3->SetItemIndex(s.TIFF_Photometric);
      // The index found for the settings is applied to them again before it is shown, so the
      // settings agree with the entry the box displays. Showing this page can therefore alter
      // Settings.
      SetTIFFFullColors(s, TIFFFullColorsIndex(s));
      ComboBox4->SetItemIndex(TIFFFullColorsIndex(s));
      SetNumber(Edit2, s.TIFF_XPos);
      SetNumber(Edit3, s.TIFF_YPos);
      Edit4->SetText(s.TIFF_DocumentName);
      Edit5->SetText(s.TIFF_ImageDescription);
      Edit6->SetText(s.TIFF_PageName);
      SetNumber(Edit7, s.TIFF_PageNumber);
      SetNumber(Edit8, s.TIFF_PageCount);
      break;
    case TIOPreviewsPage::TIFF2:
      // Runs before either index is taken, so that both boxes show the settings as this call
      // leaves them.
      TIFFSimplifiedForceColors(s);
      ComboBox16->SetItemIndex(TIFFCompressionToIndex(s.TIFF_Compression, HasTIFFLZW()));
      ComboBox17->SetItemIndex(TIFFSimplifiedColorsIndex(s));
      break;
    case TIOPreviewsPage::GIF1:
      SetNumber(Edit9, s.GIF_ImageIndex);
      // The list starts at 1 bit and its index at 0: 8 bits is entry 7. GIF1Change adds the 1
      // again.
      ComboBox5->SetItemIndex(s.GIF_BitsPerSample - 1);
      CheckBox4->SetChecked(s.GIF_FlagTranspColor);
      // The setting is an RGB triple and the panel wants a TColor; PickPanelColor converts the
      // other way when a colour is picked.
      Panel3->SetColor(IEColorSwapRB(s.GIF_TranspColor));
      CheckBox5->SetChecked(s.GIF_Interlaced);
      Panel4->SetColor(IEColorSwapRB(s.GIF_Background));
      SetNumber(Edit12, s.GIF_DelayTime);
      SetNumber(Edit10, s.GIF_XPos);
      SetNumber(Edit11, s.GIF_YPos);
      break;
    case TIOPreviewsPage::GIF2:
      ComboBox18->SetItemIndex(s.GIF_BitsPerSample - 1);
      break;
    case TIOPreviewsPage::BMP1:
      ComboBox6->SetItemIndex(s.BMP_Compression);
      ComboBox7->SetItemIndex(s.BMP_Colors);
      break;
    case TIOPreviewsPage::PCX1:
      ComboBox8->SetItemIndex(s.PCX_RLE ? 1 : 0);
      ComboBox9->SetItemIndex(s.PCX_Colors);
      break;
    case TIOPreviewsPage::PNG1:
      ComboBox10->SetItemIndex(s.PNG_Colors);
      Panel1->SetColor(IEColorSwapRB(s.PNG_Background));
      ComboBox11->SetItemIndex(s.PNG_Filter);
      CheckBox6->SetChecked(s.PNG_Interlaced);
      ComboBox12->SetItemIndex(s.PNG_CompressionLevel);
      break;
    case TIOPreviewsPage::TGA1:
      ComboBox14->SetItemIndex(s.TGA_Colors);
      Panel5->SetColor(IEColorSwapRB(s.TGA_KeyColor));
      CheckBox1->SetChecked(s.TGA_Compressed);
      Edit13->SetText(s.TGA_JobName);
      Edit14->SetText(s.TGA_ImageID);
      break;
    case TIOPreviewsPage::J20001:
      // The rate is shown in thousandths, with any remaining fraction cut off: 0.25 shows as 250,
      // 0.0625 as 62.
      SetNumber(Edit15, Integer(s.JP2_Rate * 1000));
      SetTrack(TrackBar1, Integer(s.JP2_Rate * 1000));
      ComboBox15->SetItemIndex(s.JP2_ColorSpace);
      break;
  }
  TIEBitmap* source = IEImage1->GetIEBitmap();
  // Size of the uncompressed pixels, row length times height. The cast comes before the product
  // because a row of 40000 bytes by 60000 rows is 2400000000, more than 32 signed bits hold.
  const Int64 bytes = source != nullptr ? Int64(source->GetRowLen()) * source->GetHeight() : 0;
  ShowSize(SizeLabels[std::size_t(page)].Original, bytes);
  // Puts back the former state instead of false, so a call made while already suspended does not
  // wake the handlers early.
  FSuspended = wasSuspended;
}

void TfIOPreviews::ShowSize(TLabel* Label, Int64 Bytes) { Label->SetCaption(IntToStr(Bytes) + FBytesUnit); }

// A size being written with the settings before the change would come stale: it starts again.
void TfIOPreviews::Changed(bool Differs) {
  // With the lock on, a change makes a new preview, whose job replaces one still running. With it
  // off, only a pending size is restarted; a preview already under way runs on.
  if (Differs && chkLockPreview->GetChecked()) {
    MakePreview();
    // MakePreview only starts the worker, so this paints the view as it stands; the new result
    // comes later, through IEMPreviewSizeDone.
    IEImage2->Repaint();
  } else if (Differs && PageSizePending()) {
    ShowPageSize();
  }
  // Reached even when nothing differs, so any handler run that passes its guard enables the
  // button.
  Button4->SetEnabled(true);
}

// Has to come first in each handler, before a control is read: it stops those that fire before the
// dialog is ready or while ShowSettings fills the page. Its bare return fits void functions only.
#define HANDLER_GUARD \
  if (!Ready || FSuspended) return

void TfIOPreviews::Edit22Change(TObject*) {
  HANDLER_GUARD;
  // The track bar keeps the value inside its range; its position is the setting.
  SetTrack(TrackBar13, Number(Edit22, 50));
  // Comes after SetTrack, since it compares the edit with the position the bar really took.
  ShowTrack(Edit22, TrackBar13, 50);
  Changed(Store(Settings.JPEG_Quality, TrackBar13->GetPosition()));
}
void TfIOPreviews::TrackBar13Change(TObject*) {
  HANDLER_GUARD;
  // Stores nothing itself: dragging the bar rewrites the edit, and the edit's own change handler
  // stores the quality.
  ShowTrack(Edit22, TrackBar13, 50);
}
void TfIOPreviews::JPEG1Change(TObject*) {
  HANDLER_GUARD;
  // No selection is index -1, which the cast alone would turn into 255; the maximum makes it 0
  // first.
  bool d = Store(Settings.JPEG_DCTMethod, Byte(std::max(0, ComboBox1->GetItemIndex())));
  // The |= operator evaluates its right side even when d is already true, so each field is stored.
  // A short-circuiting || would skip the rest after the first difference.
  d |= Store(Settings.JPEG_Smoothing, Number(Edit23, 0));
  d |= Store(Settings.JPEG_OptimizeCoding, CheckBox2->GetChecked());
  d |= Store(Settings.JPEG_Progressive, CheckBox3->GetChecked());
  d |= Store(Settings.JPEG_ColorSpace, Byte(std::max(0, ComboBox13->GetItemIndex())));
  Changed(d);
}
void TfIOPreviews::Edit16Change(TObject*) {
  HANDLER_GUARD;
  // The track bar keeps the value inside its range; its position is the setting.
  SetTrack(TrackBar2, Number(Edit16, 50));
  ShowTrack(Edit16, TrackBar2, 50);
  // The same setting as on the full JPEG page, so a quality chosen in one layout is there in the
  // other.
  Changed(Store(Settings.JPEG_Quality, TrackBar2->GetPosition()));
}
void TfIOPreviews::TrackBar2Change(TObject*) {
  HANDLER_GUARD;
  ShowTrack(Edit16, TrackBar2, 50);
}

void TfIOPreviews::ComboBox2Change(TObject*) {
  HANDLER_GUARD;
  Changed(Store(Settings.TIFF_Compression, IndexToTIFFCompression(ComboBox2->GetItemIndex(), HasTIFFLZW())));
}
void TfIOPreviews::ComboBox3Change(TObject*) {
  HANDLER_GUARD;
  const TIOPreviewsSettings before = Settings;
  Settings.TIFF_Photometric = Byte(std::max(0, ComboBox3->GetItemIndex()));
  TIFFPhotometricChanged(Settings);
  // The photometric choice may have changed the colour settings too, so the page is shown again.
  // This precedes Changed because a job started there copies Settings, which ShowSettings may
  // still adjust.
  ShowSettings();
  Changed(before.TIFF_Photometric != Settings.TIFF_Photometric);
}
void TfIOPreviews::ComboBox4Change(TObject*) {
  HANDLER_GUARD;
  const TIOPreviewsSettings before = Settings;
  TIFFColorsChanged(Settings, ComboBox4->GetItemIndex());
  ShowSettings();
  // A colour choice is spread over three fields; a difference in one of them is enough for a new
  // preview.
  Changed(before.TIFF_BitsPerSample != Settings.TIFF_BitsPerSample ||
          before.TIFF_SamplesPerPixel != Settings.TIFF_SamplesPerPixel ||
          before.TIFF_Photometric != Settings.TIFF_Photometric);
}
void TfIOPreviews::TIFF1Change(TObject*) {
  HANDLER_GUARD;
  TIOPreviewsSettings& s = Settings;
  bool d = Store(s.TIFF_ImageIndex, Number(Edit1, 0));
  d |= Store(s.TIFF_XPos, Number(Edit2, 0));
  d |= Store(s.TIFF_YPos, Number(Edit3, 0));
  d |= Store(s.TIFF_DocumentName, Edit4->GetText());
  d |= Store(s.TIFF_ImageDescription, Edit5->GetText());
  d |= Store(s.TIFF_PageName, Edit6->GetText());
  d |= Store(s.TIFF_PageNumber, Number(Edit7, 0));
  d |= Store(s.TIFF_PageCount, Number(Edit8, 0));
  Changed(d);
}
void TfIOPreviews::ComboBox16Change(TObject*) {
  HANDLER_GUARD;
  const TIOPreviewsSettings before = Settings;
  Settings.TIFF_Compression = IndexToTIFFCompression(ComboBox16->GetItemIndex(), HasTIFFLZW());
  TIFFSimplifiedCompressionChanged(Settings);
  ShowSettings();
  Changed(before.TIFF_Compression != Settings.TIFF_Compression);
}
void TfIOPreviews::ComboBox17Change(TObject*) {
  HANDLER_GUARD;
  const TIOPreviewsSettings before = Settings;
  TIFFSimplifiedColorsChanged(Settings, ComboBox17->GetItemIndex());
  ShowSettings();
  // Compression is compared as well, because the simplified colour choice can bring another one
  // with it.
  Changed(before.TIFF_BitsPerSample != Settings.TIFF_BitsPerSample ||
          before.TIFF_SamplesPerPixel != Settings.TIFF_SamplesPerPixel ||
          before.TIFF_Compression != Settings.TIFF_Compression);
}

void TfIOPreviews::GIF1Change(TObject*) {
  HANDLER_GUARD;
  TIOPreviewsSettings& s = Settings;
  bool d = Store(s.GIF_ImageIndex, Number(Edit9, 0));
  // No selection counts as the first entry, giving 1 bit; entry 7 gives 8.
  d |= Store(s.GIF_BitsPerSample, std::max(0, ComboBox5->GetItemIndex()) + 1);
  // The two panel colours are not read here: PickPanelColor stores them when a panel is clicked.
  d |= Store(s.GIF_FlagTranspColor, CheckBox4->GetChecked());
  d |= Store(s.GIF_Interlaced, CheckBox5->GetChecked());
  d |= Store(s.GIF_DelayTime, Number(Edit12, 0));
  d |= Store(s.GIF_XPos, Number(Edit10, 0));
  d |= Store(s.GIF_YPos, Number(Edit11, 0));
  Changed(d);
}
void TfIOPreviews::GIF2Change(TObject*) {
  HANDLER_GUARD;
  Changed(Store(Settings.GIF_BitsPerSample, std::max(0, ComboBox18->GetItemIndex()) + 1));
}
void TfIOPreviews::BMP1Change(TObject*) {
  HANDLER_GUARD;
  bool d = Store(Settings.BMP_Compression, Byte(std::max(0, ComboBox6->GetItemIndex())));
  d |= Store(Settings.BMP_Colors, ComboBox7->GetItemIndex());
  Changed(d);
}
void TfIOPreviews::PCX1Change(TObject*) {
  HANDLER_GUARD;
  // Only entry 1 means RLE; entry 0 and no selection both store false.
  bool d = Store(Settings.PCX_RLE, ComboBox8->GetItemIndex() == 1);
  d |= Store(Settings.PCX_Colors, ComboBox9->GetItemIndex());
  Changed(d);
}
void TfIOPreviews::PNG1Change(TObject*) {
  HANDLER_GUARD;
  TIOPreviewsSettings& s = Settings;
  bool d = Store(s.PNG_Colors, ComboBox10->GetItemIndex());
  d |= Store(s.PNG_Filter, Byte(std::max(0, ComboBox11->GetItemIndex())));
  d |= Store(s.PNG_Interlaced, CheckBox6->GetChecked());
  // The level is the list index itself, with no selection taken as 0.
  d |= Store(s.PNG_CompressionLevel, std::max(0, ComboBox12->GetItemIndex()));
  Changed(d);
}
void TfIOPreviews::TGA1Change(TObject*) {
  HANDLER_GUARD;
  TIOPreviewsSettings& s = Settings;
  bool d = Store(s.TGA_Colors, ComboBox14->GetItemIndex());
  d |= Store(s.TGA_Compressed, CheckBox1->GetChecked());
  d |= Store(s.TGA_JobName, Edit13->GetText());
  d |= Store(s.TGA_ImageID, Edit14->GetText());
  Changed(d);
}
void TfIOPreviews::Edit15Change(TObject*) {
  HANDLER_GUARD;
  // The track bar keeps the value inside its range; its position is the setting.
  SetTrack(TrackBar1, Number(Edit15, 1000));
  ShowTrack(Edit15, TrackBar1, 1000);
  // Position 250 stores 0.25; dividing by an integer 1000 would give 0. The exact comparison in
  // Store works here, as the same position always yields the same quotient.
  Changed(Store(Settings.JP2_Rate, TrackBar1->GetPosition() / 1000.0));
}
void TfIOPreviews::TrackBar1Change(TObject*) {
  HANDLER_GUARD;
  ShowTrack(Edit15, TrackBar1, 1000);
}
void TfIOPreviews::J20001Change(TObject*) {
  HANDLER_GUARD;
  Changed(Store(Settings.JP2_ColorSpace, Byte(std::max(0, ComboBox15->GetItemIndex()))));
}

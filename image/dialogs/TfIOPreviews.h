#pragma once
// The save-parameters preview dialog: the source image and a preview of the result side by side,
// one page per format and variant, the chosen settings written into the parameter set being edited
// by OK and Apply. Built from its embedded description; labels, group boxes and check boxes name
// the word of the library's word table they show in their Tag.
#include <array>
#include <functional>
#include <memory>

#include "image/dialogs/TIOPreviewsSettings.h"
#include "image/model/core/IEMsgLanguage.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/Startup.h"

class TIEImageView;
class TIOParamsVals;
class TLabel;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TTrackBar;
class TUpDown;
class TPanel;
class TPageControl;
class TTabSheet;
class TProgressBar;
class TGroupBox;
class TColorDialog;
class TImage;
class TIOPreviewsJob;
class TIOPreviewsSource;
struct TIOPreviewsOutcome;

class TfIOPreviews : public TForm {
  DECLARE_METACLASS(TfIOPreviews, TForm)
  DECLARE_PUBLISHED_TABLE
  DECLARE_MESSAGE_TABLE
 public:
  explicit TfIOPreviews(TComponent* AOwner);
  // OnDestroy runs its handler while this form is still whole, not from the base's destructor.
  // A size or preview still being made is cancelled and left to end on its own: closing never
  // waits.
  ~TfIOPreviews() override;

  // Bit 0 all pages, 1 the page of the edited set's FileType, 2 JPEG, 3 TIFF, 4 GIF, 5 BMP, 6 PCX,
  // 7 PNG, 8 TGA, 9 JPEG 2000. False when nothing but bit 1 remains: no page to show.
  bool SetPages(Word APages);
  void SetLanguage(TMsgLanguage Language);
  // The parameter set OK and Apply write into (borrowed).
  void SetParams(TIOParamsVals* AParams) { FParams = AParams; }
  TIOParamsVals* Params() const { return FParams; }

  void LoadSettings();
  void ShowSettings();
  // Starts the preview of the active page, made on a worker: the size and the result view follow
  // when it ends, the wait cursor showing meanwhile.
  void MakePreview();
  TIOPreviewsPage ActivePageKind() const;
  // The active page's size alone is being written on a worker; its labels show no figure meanwhile.
  bool PageSizePending() const;
  // A preview is being made on a worker.
  bool PreviewPending() const;
  static Integer TIFFCompressionToIndex(Byte Compression, bool HasLZW);
  static Byte IndexToTIFFCompression(Integer Index, bool HasLZW);
  bool HasTIFFLZW() const;

  TIOPreviewsSettings Settings;
  bool Ready = false;
  bool PreviewsEnabled = false;
  bool DefaultLockPreview = false;
  bool Simplified = false;
  Byte DitherMethod = 1;
  Word Pages = 0;
  AnsiString CancelCaption;

  // ---- components of the description
  TImage* Image1 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TIEImageView* IEImage1 = nullptr;
  TIEImageView* IEImage2 = nullptr;
  TProgressBar* ProgressBar1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TButton* Button3 = nullptr;
  TButton* Button4 = nullptr;
  TCheckBox* chkLockPreview = nullptr;
  TColorDialog* ColorDialog1 = nullptr;
  TPageControl* PageControl1 = nullptr;
  // In the order of TIOPreviewsPage.
  std::array<TTabSheet*, 11> TabSheets{};
  // Each page's "Original size" and "Compressed size" captions and values.
  struct TSizeLabels {
    TLabel* OriginalCaption = nullptr;
    TLabel* Original = nullptr;
    TLabel* CompressedCaption = nullptr;
    TLabel* Compressed = nullptr;
  };
  std::array<TSizeLabels, 11> SizeLabels{};
  TEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr,
        *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr,
        *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr, *Edit15 = nullptr, *Edit16 = nullptr,
        *Edit22 = nullptr, *Edit23 = nullptr;
  TComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr, *ComboBox4 = nullptr,
            *ComboBox5 = nullptr, *ComboBox6 = nullptr, *ComboBox7 = nullptr, *ComboBox8 = nullptr,
            *ComboBox9 = nullptr, *ComboBox10 = nullptr, *ComboBox11 = nullptr, *ComboBox12 = nullptr,
            *ComboBox13 = nullptr, *ComboBox14 = nullptr, *ComboBox15 = nullptr, *ComboBox16 = nullptr,
            *ComboBox17 = nullptr, *ComboBox18 = nullptr;
  TCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr,
            *CheckBox5 = nullptr, *CheckBox6 = nullptr;
  TTrackBar *TrackBar1 = nullptr, *TrackBar2 = nullptr, *TrackBar13 = nullptr;
  TUpDown *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown11 = nullptr;
  TPanel *Panel1 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr;
  TGroupBox* GroupBoxPNG1 = nullptr;

  // ---- handlers bound by the description
  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormResize(TObject* Sender);
  void PageControl1Change(TObject* Sender);
  void PageControl1Changing(TObject* Sender, bool& AllowChange);
  void IEImage1ViewChange(TObject* Sender, Integer Change);
  void IEImage1Progress(TObject* Sender, Integer Per);
  void Button1Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void Button4Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void Edit22Change(TObject* Sender);
  void TrackBar13Change(TObject* Sender);
  void JPEG1Change(TObject* Sender);
  void Edit16Change(TObject* Sender);
  void TrackBar2Change(TObject* Sender);
  void ComboBox2Change(TObject* Sender);
  void ComboBox3Change(TObject* Sender);
  void ComboBox4Change(TObject* Sender);
  void TIFF1Change(TObject* Sender);
  void ComboBox16Change(TObject* Sender);
  void ComboBox17Change(TObject* Sender);
  void GIF1Change(TObject* Sender);
  void GIF2Change(TObject* Sender);
  void BMP1Change(TObject* Sender);
  void PCX1Change(TObject* Sender);
  void PNG1Change(TObject* Sender);
  void TGA1Change(TObject* Sender);
  void Edit15Change(TObject* Sender);
  void TrackBar1Change(TObject* Sender);
  void J20001Change(TObject* Sender);
  void Panel1Click(TObject* Sender);
  void Panel3Click(TObject* Sender);
  void Panel4Click(TObject* Sender);
  void Panel5Click(TObject* Sender);

  // The last preview's progress: divisor and offset of the bar.
  Integer ProgressDivisor = 1;
  Integer ProgressOffset = 0;

 protected:
  void Loaded() override;

 private:
  void FillTIFFCompressions();
  void ApplySimplifiedLayout();
  // After a change handler stored a differing value: a preview with the lock on; Apply enabled.
  void Changed(bool Differs);
  void WriteToParams();
  // The active page's settings written into P, with what its save adds (JPEG 2000 8-bit RGB, GIF
  // one sample).
  void WritePageParams(TIOParamsVals& P);
  // The active page's compressed size without a preview: a page reached with the lock off shows
  // the size of its own format, not of the last preview's. It is written on a worker: the page
  // shows at once, without a figure until the size is known, and the dialog keeps its input.
  void ShowPageSize();
  // A job for the active page, its size alone or a preview, in place of the one before.
  void StartJob(bool WithResult);
  // A job being run is no longer wanted: nothing of it will show.
  void CancelJob();
  void ShowWaitCursor(bool Show);
  void IEMPreviewSizeProgress(TMessage& M);
  void IEMPreviewSizeDone(TMessage& M);
  // The preview's result in the result view, or the caption that says it cannot be shown.
  void ShowResult(TIOPreviewsPage Page, TIOPreviewsOutcome& Made);
  // Pick at once, or once the preview being made has come (a colour from the palette it makes).
  void WhenPreviewed(std::function<void()> Pick);
  void ShowSize(TLabel* Label, Int64 Bytes);
  void ShowCompressedSize(Int64 Bytes);
  void ShowCompressedCaption(const AnsiString& Text);
  // The colour panels: the picker on the result's palette, or the colour dialog without one.
  bool PickFromPalette(Integer Entries, TColor& Color);
  void PickPanelColor(TPanel* Panel, TIERGBTriple& Target, bool PaletteOnly, Integer Entries);
  TIOParamsVals* FParams = nullptr;
  bool FSuspended = false;
  // What follows the figures of the size labels, in the dialog's language.
  AnsiString FBytesUnit = " bytes";
  // The job of the active page (a cancelled one is left to its worker), and the copy of the
  // source image the jobs read, made at the first.
  std::unique_ptr<TIOPreviewsJob> FJob;
  std::shared_ptr<const TIOPreviewsSource> FSizeSource;
  Cardinal FSizeJobNumber = 0;
  std::function<void()> FAfterPreview;
  bool FWaitCursorShown = false;
  TCursor FSavedCursor = 0;
};

// Registers the dialog's class and description and installs it as the I/O component's
// save-parameters dialog.
extern const TUnitStep IOPreviewsUnit;

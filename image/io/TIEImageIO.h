#pragma once
// The component through which images enter and leave the program. It works on the current image of
// an attached view, on a TImage's bitmap, on an external TIEBitmap or on an image of its own, and owns
// the parameter set that describes the last image read or the next one written.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "image/codecs/pdf/PdfWriter.h"
#include "image/codecs/ps/PsWriter.h"
#include "image/io/TIEDirectShow.h"
#include "image/io/TIETWainParams.h"
#include "image/io/TIEWia.h"
#include "image/model/core/IEAbortFlag.h"
#include "image/params/IECodecTypes.h"
#include "image/model/core/IEMsgLanguage.h"
#include "platform/rtl/EnumInfo.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/viewbase/TIEView.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/Thread.h"

class TImage;
class TMetafile;
struct AviFile;
struct AviStream;
struct AviGetFrame;
class TStream;
class TFileStream;
struct TIEFormatRecord;
struct TIEFormatDescriptor;
class TIEIOThread;

enum TIOPreviewsParam { ioppDefaultLockPreview, ioppApplyButton };
DECLARE_ENUM_NAMES(TIOPreviewsParam, "ioppDefaultLockPreview", "ioppApplyButton")
using TIOPreviewsParams = Set<TIOPreviewsParam>;
enum TIEDialogsMeasureUnit : Byte { ieduInches, ieduCm, ieduSelectableDefInches, ieduSelectableDefCm };
DECLARE_ENUM_NAMES(TIEDialogsMeasureUnit, "ieduInches", "ieduCm", "ieduSelectableDefInches", "ieduSelectableDefCm")
using TIEPixelFormatSet = Set<TIEPixelFormat>;

using TIEDoPreviewsEvent = std::function<void(TObject* Sender, bool& Handled)>;
using TIEIOPreviewEvent = std::function<void(TObject* Sender, TObject* PreviewForm)>;
using TIEAcquireBitmapEvent = std::function<void(TObject* Sender, TIEBitmap* ABitmap, bool& Handled)>;

// Print-preview settings: printing is not part of this program; the component only holds them.
class TIOPrintPreviewParams : public TObject {
  DECLARE_METACLASS(TIOPrintPreviewParams, TObject)
};

class TIEImageIO;
// What the save-parameters dialog receives; the dialog itself lives with its own unit.
struct TIEPreviewsRequest {
  TIEImageIO* IO = nullptr;
  Word Pages = 0;
  bool LockPreview = false;
  bool ApplyButton = false;
  bool Simplified = true;
  // With Simplified: the page control's height and the dialog's size, from the screen resolution.
  Integer PageControlHeight = 0;
  Integer DialogSize = 0;
  Byte DitherMethod = 1;
  TMsgLanguage MsgLanguage = msSystem;
  TFont* PreviewFont = nullptr;
  TIEBitmap* Image = nullptr;
};
// Shows the dialog; True when it closed with OK. Unset until the dialog's unit installs it.
extern std::function<bool(TIEPreviewsRequest& Request)> IEShowPreviewsDialog;

// True for an address that LoadFromFile loads from the web: "http://" or "https://" in any case.
bool IsWebAddress(const AnsiString& FileName);

class TIEImageIO : public TComponent, public TIOParamsOwner {
  DECLARE_METACLASS(TIEImageIO, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TIEImageIO(TComponent* AOwner);
  ~TIEImageIO() override;

  // ---- attachment
  TIEView* AttachedIEImage() const { return FAttachedIEImage; }
  void SetAttachedIEImage(TIEView* View);
  TImage* AttachedTImage() const { return FAttachedTImage; }
  void SetAttachedTImage(TImage* Image);
  void SetAttachedIEBitmap(TIEBitmap* Bitmap);
  TIEBitmap* TargetImage() const { return FTargetImage; }
  bool OwnsTargetImage() const { return FOwnedImage != nullptr; }
  TBitmap* GetBitmap();
  TColor GetBackground() const;
  void SetBackground(TColor Color);

  TIOParamsVals& IOParams() { return *FIOParams; }
  TIETWainParams& ScannerParams() { return *FScannerParams; }
  TFont* PreviewFont() const { return FPreviewFont.get(); }
  void SetPreviewFont(TFont* Font);
  bool GetNativePixelFormat() const { return FIOParams ? FIOParams->NativePixelFormat : false; }
  void SetNativePixelFormat(bool Value) {
    if (FIOParams) FIOParams->NativePixelFormat = Value;
  }
  TIEDirectShow* GetDShowParams();
  void UpdateDShowNotifyWindow();
  // Made on first use; its progress reaches ProgressMethod and goes on while not Aborting.
  TIEWia* GetWIAParams();
  void SetDefaultDitherMethod(Byte Value);

  // ---- reporting
  virtual void DoProgress(TObject* Sender, Integer Percent);
  virtual void DoFinishWork();
  virtual void DoAcquireBitmap(TIEBitmap* ABitmap, bool& Handled);
  virtual void TakeAcquiredBitmap(TIEBitmap& Source, TIOParamsVals*& Params);
  virtual void ResetAcquireState() { AcquireState = 0; }
  virtual bool DoPreviews(Word Pages);
  // ---- workers (RunInWorker): a public load or save started with the flag on, on an image that is
  // not the component's own, returns at once and runs on a thread of its own.
  // True on a worker thread of this component.
  bool IsInWorker() const;
  // Returns once no worker runs; with Abort the running one is asked to stop (a web transfer
  // within a fraction of a second, even while no byte arrives or a name's lookup does not answer)
  // and those waiting for their turn end without starting. Waits asleep. Workers of one component
  // run one at a time, in the order they were started. The component's end stops its web
  // transfers and waits for the other workers.
  void WaitWorkers(bool Abort);
  Integer WorkerCount() const;
  // The workers' own book-keeping.
  void AddWorker(TIEIOThread* Worker);
  // Waits for the worker's turn; False when a cancel came first: the worker then makes no call.
  bool WorkerStarted(TIEIOThread* Worker);
  void RemoveWorker(TIEIOThread* Worker);

  // ---- the frames every per-format load and save runs
  bool MakeConsistentBitmap(TIEPixelFormatSet AllowedFormats);
  void AfterLoad();
  void FixDefaultDpi();
  void AdjustDpiBySize();
  // The load frame around Reader: the file variant opens FileName read-only.
  void LoadFromFileFrame(const AnsiString& FileName, TIEFileFormatCode Format, const TIEReaderProc& Reader);
  void LoadFromStreamFrame(TStream& Stream, TIEFileFormatCode Format, const TIEReaderProc& Reader);
  // The save frame around Writer; with WantsAlpha the writer receives the alpha channel as a mask.
  void SaveToFileFrame(const AnsiString& FileName, TIEFileFormatCode Format, const TIEWriterProc& Writer,
                       bool WantsAlpha = false);
  void SaveToStreamFrame(TStream& Stream, TIEFileFormatCode Format, const TIEWriterProc& Writer,
                         bool WantsAlpha = false);
  TIEIOProgressRec MakeProgressRec();

  // ---- parameter reads, general entry points and per-format members
  // Parameter reads fill IOParams from the image's header only. They never raise; FileType is 0
  // when the read failed; each ends with DoFinishWork.
  virtual void ParamsFromFile(const AnsiString& FileName);
  virtual void ParamsFromFileFormat(const AnsiString& FileName, TIEFileFormatCode Format);
  virtual void ParamsFromStream(TStream& Stream);
  virtual void ParamsFromStreamFormat(TStream& Stream, TIEFileFormatCode Format);
  // The extension chooses the format; web addresses and ".avi" files take their own roads.
  virtual void LoadFromFile(const AnsiString& FileName);
  virtual void LoadFromFileFormat(const AnsiString& FileName, TIEFileFormatCode Format);
  // The contents choose the format, the extension when they say nothing.
  virtual void LoadFromFileAuto(const AnsiString& FileName);
  virtual void LoadFromStream(TStream& Stream);
  virtual void LoadFromStreamFormat(TStream& Stream, TIEFileFormatCode Format);
  // The caller's memory is read in place; Format 0 detects it.
  virtual void LoadFromBuffer(const void* Buffer, Integer Size, TIEFileFormatCode Format);
  virtual void SaveToFile(const AnsiString& FileName);
  virtual void SaveToStream(TStream& Stream, TIEFileFormatCode Format);
  // An "http://" or "https://" address (a host string: a name of other letters than ASCII is UTF-8;
  // an IPv6 address in brackets): the answer's body, its format by contents. A user and password in
  // the address (http://user:password@host/) are not sent: the load goes on without them, and a
  // line in the debug log says so. WebProxy alone names a proxy ("host:port"), which alone is told
  // WebProxyUser and WebProxyPassword; the environment's proxy variables (http_proxy, no_proxy ...)
  // are ignored. Name lookups are bounded: 16 at most are out in the process at once, those of
  // loads stopped or ended during their lookup included (a lookup the name server does not answer
  // lasts until the system's resolver gives up, 10 s to 30 s), and a load whose name must be looked
  // up waits for its turn within the connect timeout (then TimedOut); a redirect to a name finding
  // none free fails (CannotConnect). An IP address or localhost is never looked up and never waits.
  // A transfer that fails sets Aborting with its reason (CannotConnect, Untrusted, TimedOut,
  // CutShort, TooLarge, Empty; Unsupported for a transfer coding other than chunked or identity),
  // writes one line to the debug log (the address without whatever may be its password) and reports
  // completion; one stopped through Aborting (the progress event, WaitWorkers) or by the component's
  // end loads nothing and reports no completion. The progress event comes as the body arrives, and
  // as headers arrive a line at a time. A body is read into memory whole, up to 1 GiB (a larger one
  // fails as TooLarge), and stays there while its image is decoded: a load may hold the body and the
  // image at once, 2 GiB for the largest.
  void LoadFromURL(const AnsiString& URL);

  // The TIFF loads answer the number of images in the file.
  Integer LoadFromFileTIFF(const AnsiString& FileName);
  Integer LoadFromStreamTIFF(TStream& Stream);
  void LoadFromFileJpeg(const AnsiString& FileName);
  void LoadFromStreamJpeg(TStream& Stream);
  void LoadFromFilePCX(const AnsiString& FileName);
  void LoadFromStreamPCX(TStream& Stream);
  void LoadFromFileDCX(const AnsiString& FileName);
  void LoadFromStreamDCX(TStream& Stream);
  void LoadFromFileBMP(const AnsiString& FileName);
  void LoadFromStreamBMP(TStream& Stream);
  void LoadFromFileICO(const AnsiString& FileName);
  void LoadFromStreamICO(TStream& Stream);
  void LoadFromFileCUR(const AnsiString& FileName);
  void LoadFromStreamCUR(TStream& Stream);
  void LoadFromFilePNG(const AnsiString& FileName);
  void LoadFromStreamPNG(TStream& Stream);
  void LoadFromFileTGA(const AnsiString& FileName);
  void LoadFromStreamTGA(TStream& Stream);
  void LoadFromFilePNM(const AnsiString& FileName);
  void LoadFromStreamPNM(TStream& Stream);
  void LoadFromFileWBMP(const AnsiString& FileName);
  void LoadFromStreamWBMP(TStream& Stream);
  void LoadFromFileJP2(const AnsiString& FileName);
  void LoadFromStreamJP2(TStream& Stream);
  void LoadFromFileJ2K(const AnsiString& FileName);
  void LoadFromStreamJ2K(TStream& Stream);
  void LoadFromFileRAW(const AnsiString& FileName);
  void LoadFromStreamRAW(TStream& Stream);
  void LoadFromFilePSD(const AnsiString& FileName);
  void LoadFromStreamPSD(TStream& Stream);
  // The caller sizes the image and sets its pixel format first.
  void LoadFromFileRawPixels(const AnsiString& FileName);
  void LoadFromStreamRawPixels(TStream& Stream);

  void SaveToFileTIFF(const AnsiString& FileName);
  void SaveToStreamTIFF(TStream& Stream);
  void SaveToFileGIF(const AnsiString& FileName);
  void SaveToStreamGIF(TStream& Stream);
  void SaveToFileJpeg(const AnsiString& FileName);
  void SaveToStreamJpeg(TStream& Stream);
  void SaveToFilePCX(const AnsiString& FileName);
  void SaveToStreamPCX(TStream& Stream);
  void SaveToFileDCX(const AnsiString& FileName);
  // Replaces what the stream held.
  void SaveToStreamDCX(TStream& Stream);
  void SaveToFileBMP(const AnsiString& FileName);
  void SaveToStreamBMP(TStream& Stream);
  void SaveToFileICO(const AnsiString& FileName);
  void SaveToStreamICO(TStream& Stream);
  void SaveToFilePNG(const AnsiString& FileName);
  void SaveToStreamPNG(TStream& Stream);
  void SaveToFileTGA(const AnsiString& FileName);
  void SaveToStreamTGA(TStream& Stream);
  void SaveToFilePNM(const AnsiString& FileName);
  void SaveToStreamPNM(TStream& Stream);
  void SaveToFileWBMP(const AnsiString& FileName);
  void SaveToStreamWBMP(TStream& Stream);
  void SaveToFileJP2(const AnsiString& FileName);
  void SaveToStreamJP2(TStream& Stream);
  void SaveToFileJ2K(const AnsiString& FileName);
  void SaveToStreamJ2K(TStream& Stream);
  void SaveToFilePS(const AnsiString& FileName);
  void SaveToStreamPS(TStream& Stream);
  void SaveToFilePDF(const AnsiString& FileName);
  void SaveToStreamPDF(TStream& Stream);
  void SaveToFilePSD(const AnsiString& FileName);
  void SaveToStreamPSD(TStream& Stream);

  // ---- multi-page documents in progress, each with the stream it goes to. None of the program's
  // operations begins one; an open one is ended (trailer, or the whole PDF file) when the component
  // goes, the PostScript one first. Setting one ends the one held before.
  void SetPostScriptDocument(TPsDocumentPtr Document, std::unique_ptr<TStream> Stream);
  void SetPdfDocument(TPdfDocumentPtr Document, std::unique_ptr<TStream> Stream);

  // ---- GIF: the frames of an animation composed up to GIF_ImageIndex; the result is the file's
  // frame count
  Integer LoadFromStreamGIF(TStream& Stream);
  Integer LoadFromFileGIF(const AnsiString& FileName);

  // ---- metafiles rendered into the image. Width and Height below 0 follow the metafile's ratio
  // (both: its own size); the larger side is at most 16000. WithAlpha: alpha 0 where the drawing
  // left the background. A size that comes out empty sets Aborting.
  void ImportMetafile(TMetafile& Metafile, Integer Width, Integer Height, bool WithAlpha);
  // A file that is not a metafile raises EInvalidGraphic after the finish report.
  void LoadFromFileMetafile(const AnsiString& FileName, Integer Width, Integer Height, bool WithAlpha);

  // ---- video files, frame by frame. The open answers the frame count (0 and Aborting set when the
  // file or its first video stream cannot be read); a load that takes no frame sets Aborting.
  Integer OpenAVIFile(const AnsiString& FileName);
  void LoadFromAVI(Integer Index);
  void CloseAVIFile();
  // Open, frame IOParams.ImageIndex, close: the ".avi" road of LoadFromFile.
  void LoadFromAVIFile(const AnsiString& FileName);

  // ---- a video file as a media graph (the AVI reader's first video stream); it stays open until
  // another one opens, CloseMediaFile or the component goes. Null, with Aborting set, when the file
  // cannot be read.
  TIEDirectShow* OpenMedia(const AnsiString& FileName);
  void CloseMediaFile();
  // The open media file, null when none.
  TIEDirectShow* OpenMediaFile() const { return FOpenMediaFile.get(); }

  // ---- the views' own files (vector objects 25, layers 26, layers and objects 27), read by the
  // attached view. No frame runs; Aborting is False only when a suitable view read the file.
  void LoadFromFileSpecial(const AnsiString& FileName, TIEFileFormatCode Code);
  void LoadFromStreamSpecial(TStream& Stream, TIEFileFormatCode Code);

  // ---- source text of the image: Kind 0 a constant declaration, 1 a C-style byte list, 2 Base64
  // (each of the image encoded in Format), 3 a character picture of an ie24RGB image. The file is
  // created or replaced; it stays empty, with Aborting set, when there is nothing to write.
  void SaveToFileAsSource(const AnsiString& FileName, TIEFileFormatCode Format, Integer Kind);

  // ---- settings
  TIEAbortFlag Aborting;
  // Why the last load stopped, beside Aborting (Kind None when it did not, or no reason was given).
  TIEAbortReason AbortReason;
  // Aborting cleared with its reason; Aborting set with a reason (the first one given stands).
  void ResetAbort() {
    Aborting = false;
    AbortReason = {};
  }
  void AbortWith(TIEAbortKind Kind, Int64 At = -1) {
    if (AbortReason.Kind == TIEAbortKind::None) AbortReason = TIEAbortReason{Kind, At};
    Aborting = true;
  }
  bool StreamHeaders = false;
  bool AutoAdjustDPI = false;
  bool FilteredAdjustDPI = false;
  bool SimplifiedParamsDialogs = true;
  bool ForwardBackground = false;
  bool RunInWorker = false;
  bool PrinterReset = true;
  Byte PrintSubsamplingFilter = 9;
  Byte DitherMethod = 1;
  Integer AcquireState = 0;
  TMsgLanguage MsgLanguage = msSystem;
  TIOPreviewsParams PreviewsParams;
  TIEDialogsMeasureUnit DialogsMeasureUnit = ieduInches;
  // The proxy of LoadFromURL ("host:port") and its user and password; empty: none, whatever the
  // environment names.
  AnsiString WebProxy, WebProxyUser, WebProxyPassword;
  TIEProgressEvent ProgressMethod;
  TIEProgressEvent OnProgress;
  TNotifyEvent OnFinishWork;
  TIEAcquireBitmapEvent OnAcquireBitmap;
  TIEIOPreviewEvent OnIOPreview;
  TIEDoPreviewsEvent OnDoPreviews;

  // TIOParamsOwner
  bool GetPlatformBitmapSize(Integer& Width, Integer& Height) override;
  void AttachedViewSetDpiX(Integer Value) override;
  void AttachedViewSetDpiY(Integer Value) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void LeaveView();
  void ClosePostScriptDocument();
  void FinishPdfDocument();
  void TakeOwnImage();
  void FreeOwnImage();
  void ViewBitmapChanged(TIEView* View, bool Destroying);
  // Makes the target image wrap the attached platform bitmap again, when there is one.
  void WrapTargetTBitmap(bool FreeOld);
  void RunLoad(TStream& Stream, const AnsiString& FileName, TIEFileFormatCode Format, const TIEReaderProc& Reader);
  void RunSave(TStream& Stream, TIEFileFormatCode Format, const TIEWriterProc& Writer, bool WantsAlpha);
  void TakeAdjustedImage(TIEBitmap& Result);
  // A load clears its flag and reason once, where it starts: the steps inside it (the format's
  // detection, a file road around a stream road, the frame) keep a cancel that came meanwhile.
  // Each step opens a scope; only the outermost clears.
  Integer FLoadDepth = 0;
  class TLoadScope {
   public:
    explicit TLoadScope(TIEImageIO& IO) : FIO(IO) {
      if (FIO.FLoadDepth++ == 0) FIO.ResetAbort();
    }
    TLoadScope(const TLoadScope&) = delete;
    TLoadScope& operator=(const TLoadScope&) = delete;
    ~TLoadScope() { --FIO.FLoadDepth; }

   private:
    TIEImageIO& FIO;
  };
  // ---- hand-over to a worker: True when the call was handed over and the caller returns.
  bool HandsOver() const;
  bool HandOver(const AnsiString& FileName, void (TIEImageIO::*Method)(const AnsiString&));
  bool HandOver(TStream& Stream, void (TIEImageIO::*Method)(TStream&));
  bool HandOver(const AnsiString& FileName, Integer (TIEImageIO::*Method)(const AnsiString&));
  bool HandOver(TStream& Stream, Integer (TIEImageIO::*Method)(TStream&));
  bool HandOver(const AnsiString& FileName, TIEFileFormatCode Format,
                void (TIEImageIO::*Method)(const AnsiString&, TIEFileFormatCode));
  bool HandOver(TStream& Stream, TIEFileFormatCode Format, void (TIEImageIO::*Method)(TStream&, TIEFileFormatCode));
  // The view's window when a worker may post to it: the view has a parent and a window already.
  HWND WorkerViewWindow() const;
  // ---- helpers of the per-format members and entry points
  // A load or save that cannot start (no codec, no record): Aborting set, and the finish report
  // when Finish.
  void Fail(bool Finish);
  // The work of the per-format members, as the format's descriptor says. The loads answer the
  // image count of a multi-image reader. StreamMember: the stream member's work (with the stream
  // header), not a file member's.
  Integer LoadFileOfFormat(const AnsiString& FileName, const TIEFormatDescriptor& Format);
  Integer LoadStreamOfFormat(TStream& Stream, const TIEFormatDescriptor& Format, bool StreamMember);
  void SaveFileOfFormat(const AnsiString& FileName, const TIEFormatDescriptor& Format);
  // The file save of a codec that creates the file itself (GIF).
  void SaveToFileByCodec(const AnsiString& FileName, const TIEFormatDescriptor& Format);
  void SaveStreamOfFormat(TStream& Stream, const TIEFormatDescriptor& Format, bool StreamMember);
  // The format's codec with its steps around it (AfterRead, BeforeWrite); empty without a codec.
  TIEReaderProc MemberReader(const TIEFormatDescriptor& Format, Int64 DataLength, Integer* ImageCount,
                             bool WholeFile = false);
  TIEWriterProc MemberWriter(const TIEFormatDescriptor& Format);
  // Opens the file before any report (an exception reaches the caller), runs the stream member's
  // work and names the file afterwards. Without a codec the file is not even opened (created).
  void LoadFileViaStream(const AnsiString& FileName, const TIEFormatDescriptor& Format,
                         const std::function<void(TStream&)>& StreamWork);
  void SaveFileViaStream(const AnsiString& FileName, const TIEFormatDescriptor& Format,
                         const std::function<void(TStream&)>& StreamWork);
  // The parameter read shared by the file and stream forms.
  void ReadParams(TStream& Stream, TIEFileFormatCode Format);
  // Opens a file to read; one that cannot be opened sets Aborting with the reason CannotOpen and the
  // system's error number before the exception goes on to the caller.
  std::unique_ptr<TFileStream> OpenToRead(const AnsiString& FileName);
  // The stream load of Format's record: its member, or the handler of a registered format.
  void LoadStreamByRecord(TStream& Stream, TIEFileFormatCode Format, bool ByCode);
  // The file load of a registered format's record through its read handler.
  void LoadFileByHandler(const AnsiString& FileName, const TIEFormatRecord& Record);

  // The open video file, its first video stream and the stream's frame reader.
  AviFile* FAviFile = nullptr;
  AviStream* FAviStream = nullptr;
  AviGetFrame* FAviFrames = nullptr;
  DWORD FAviLength = 0, FAviRate = 0, FAviScale = 0;
  TBitmap* FTargetTBitmap = nullptr;
  TIEBitmap* FTargetImage = nullptr;
  std::unique_ptr<TIEBitmap> FOwnedImage;  // set while TargetImage is the component's own
  TIEView* FAttachedIEImage = nullptr;
  TIEBitmapChangeHandle FViewChangeHandle = IENoBitmapChangeHandle;
  TImage* FAttachedTImage = nullptr;
  TColor FOwnBackground = 0;
  std::unique_ptr<TIETWainParams> FScannerParams;
  std::unique_ptr<TFont> FPreviewFont;
  std::unique_ptr<TIOPrintPreviewParams> FPrintPreview;
  std::unique_ptr<TIEDirectShow> FDShowParams;
  std::unique_ptr<TIEWia> FWiaParams;
  std::unique_ptr<TIEDirectShow> FOpenMediaFile;
  std::unique_ptr<TIOParamsVals> FIOParams;
  TPsDocumentPtr FPostScriptDocument;
  std::unique_ptr<TStream> FPostScriptStream;
  TPdfDocumentPtr FPdfDocument;
  std::unique_ptr<TStream> FPdfStream;
  struct TWorkerEntry {
    TIEIOThread* Thread;
    std::thread::id Id;
    bool Cancelled = false;  // by a WaitWorkers with Abort
  };
  std::vector<TWorkerEntry> FWorkers;
  mutable TCriticalSection FWorkersLock;
  // Told under FWorkersLock whenever a worker leaves FWorkers.
  std::condition_variable_any FWorkersChanged;
  // Set while LoadFromBuffer runs: the caller's memory does not outlive the call.
  bool FNoHandOver = false;
  // Set when the component starts to go: its web transfers stop, read by their workers.
  std::atomic<bool> FClosing{false};
};

#pragma once
// The main window "ВЕЛТ: Вирельность": the source image and the result view with the kernel
// outlines, the report with the classification limits, the brightness and distribution charts,
// the status line and progress bar of the long routines. Built from its embedded description;
// everything the operator does starts in one of its handlers.
#include <functional>
#include <memory>

#include "app/measure/Measurement.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Messages.h"
#include "platform/rtl/Startup.h"

class TLabel;
class TPanel;
class TBitBtn;
class TPageControl;
class TTabSheet;
class TProgressBar;
class TMemo;
class TGroupBox;
class TEdit;
class TImageList;
class TPopupMenu;
class TMenuItem;
class TXPManifest;
class TOpenDialog;
class TIEImageView;
class TIEImageVect;
class TIEImageIO;
class TIEImageProc;
class TChart;
class TChartSeries;
class TuiSplitter;
class TSaveFileStream;

class TForm1 : public TForm {
  DECLARE_METACLASS(TForm1, TForm)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TForm1(TComponent* AOwner) : TForm(AOwner) {}

  // The form's components, found by name once the description is read (owned by the form).
  TLabel* Label6 = nullptr;
  TPanel* MainToolbarPanel = nullptr;
  TPanel* MainButtonsPanel = nullptr;
  TBitBtn* BOpen = nullptr;
  TBitBtn* BStart = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TLabel* StatusLabel = nullptr;
  TProgressBar* ProgressBar1 = nullptr;
  TPageControl* Pages = nullptr;
  TTabSheet* SrcPage = nullptr;
  TIEImageView* SrcImage = nullptr;
  TTabSheet* DstPage = nullptr;
  TIEImageVect* DstImage = nullptr;
  TTabSheet* ResPage = nullptr;
  TPanel* Panel1 = nullptr;
  TChart* LevelChart = nullptr;
  TChartSeries* LevelBar = nullptr;   // nullptr while the description holds no bar series
  TChart* KorvexChart = nullptr;
  TChartSeries* KorvexBar = nullptr;
  TuiSplitter* uiSplitter2 = nullptr;
  TPanel* Panel2 = nullptr;
  TMemo* Memo1 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TEdit* MuchValue = nullptr;
  TEdit* StekValue = nullptr;
  TBitBtn* BApply = nullptr;
  TuiSplitter* uiSplitter1 = nullptr;
  TIEImageIO* IO1 = nullptr;
  TIEImageProc* DstProc = nullptr;
  TApplicationEvents* AppEvents = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* N1001 = nullptr;
  TMenuItem* N1 = nullptr;
  TMenuItem* N3 = nullptr;
  TMenuItem* N5 = nullptr;
  TMenuItem* N7 = nullptr;
  TIEImageProc* SrcProc = nullptr;
  TPopupMenu* PopupMenu2 = nullptr;
  TPopupMenu* PopupMenu3 = nullptr;
  TOpenDialog* OpenImageDialog = nullptr;

  // The file last opened successfully (host file name); empty until then.
  AnsiString ImageFileName;
  // Makes the stream "Сохранить объекты" writes the file through; unset, the save stream of the
  // file itself. A test stands a disk that fails in for it.
  std::function<std::unique_ptr<TSaveFileStream>(const AnsiString& FileName)> MakeOutlinesStream;
  // A request to stop the running long routine: Esc and closing raise it, the idle step clears it.
  // Only an Esc that nothing else takes is the window's: one that closes a menu, or that a dialog
  // or an edit takes, stops nothing.
  bool AbortFlag = false;

  // ---- the conventions of the long routines
  void SetStatus(const AnsiString& Text);
  void BusyBegin();
  void BusyEnd();
  void SaveUndo(const AnsiString& Caption);
  // True between BusyBegin and BusyEnd: the commands that would touch the views in use do nothing.
  bool Busy() const { return FBusy; }
  // A close was asked for while a routine ran: it stops as soon as it safely can, and the window
  // closes once it has returned. Nothing is asked or shown meanwhile.
  bool Closing() const { return FCloseWhenIdle; }
  // The status the program ends with: 1 once a failure went to standard error because nobody was
  // there to read its box (the program was asked to end), else 0.
  int ExitStatus() const { return FFailureUnread ? 1 : 0; }

  // ---- the roads
  void OpenImage(const AnsiString& FileName);
  void WriteReport();
  void AddKernelOutlines(const TKernels& Kernels);
  // The last measurement: thresholds, chart points, report lines (its kernels moved to the unit's
  // lists, KernelLists()).
  const TMeasurement& LastMeasurement() const { return FResults; }

  // ---- event handlers, bound by name
  void FormCreate(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void IO1Progress(TObject* Sender, Integer Percent);
  void DstProcProgress(TObject* Sender, Integer Percent);
  void IO1FinishWork(TObject* Sender);
  void DstProcFinishWork(TObject* Sender);
  void SrcImageFinishWork(TObject* Sender);
  void AppEventsHint(TObject* Sender);
  void AppEventsIdle(TObject* Sender, bool& Done);
  // Esc raises the stop requests of the I/O component and of the window. It hears only the Esc
  // that reaches the window as a dialog key, not every key the application sees: bound to the
  // application's shortcut test it would also hear the Esc that closes the image's menu while a
  // routine runs, or that a dialog or an edit takes, and stop the routine.
  void AppEventsShortCut(TWMKey& Msg, bool& Handled);
  // What escaped a command, shown as the message loop shows it, memory that ran out in the
  // operator's words.
  void AppEventsException(TObject* Sender, Exception& E);
  // The mouse wheel over either view scrolls it, with Ctrl zooms it, whichever control has the focus.
  void AppEventsMessage(MSG& Msg, bool& Handled);
  void BOpenImageClick(TObject* Sender);
  void Button2Click(TObject* Sender);
  void BApplyClick(TObject* Sender);
  void SrcImageViewChange(TObject* Sender, Integer Change);
  void DstImageViewChange(TObject* Sender, Integer Change);
  void DstImageObjectDblClick(TObject* Sender, Integer hobj);
  void N1001Click(TObject* Sender);
  void N1Click(TObject* Sender);
  void N3Click(TObject* Sender);
  void N4Click(TObject* Sender);
  void EMF1Click(TObject* Sender);
  void MenuItem1Click(TObject* Sender);
  void MenuItem2Click(TObject* Sender);
  void N5Click(TObject* Sender);
  void N7Click(TObject* Sender);

 protected:
  void Loaded() override;

 private:
  void FinishFinishWork();
  // The dialog keys that the focused control leaves to the window: Esc stops the running routine
  // (AppEventsShortCut), Ctrl+Tab (with Shift backwards) turns the pages wherever the focus is.
  void CMDialogKey(TMessage& M);
  // Greys what waits for a running routine and offers it again afterwards.
  void UpdateCommands();
  // Gives the shown page's view the focus when no control of the window has it.
  void FocusShownImage();
  // The brightness chart gives way when the results panel gets lower, so that the distribution
  // chart below keeps its least height inside the page (its splitter cannot push it lower either),
  // and takes back the height the operator gave it when there is room again.
  void FitLevelChart();
  // Likewise the report's panel beside the charts, which keep their least width: room for ten bars
  // with their marks side by side and the brightness axis to its end. The smallest window holds
  // both the report at its described width, where all its values show, and the charts at theirs.
  void FitReportPanel();
  // The measurement with the dialog's settings, in the busy state; true when Esc stopped a step.
  bool Measure();
  // Empties the results and the result page (its image, outlines and undo list), the charts and
  // the report: for a new image, and after a measurement that failed part way.
  void DropResults();
  // The report's lines in the memo, below a mark when they come from a stopped measurement.
  void ShowReport(const std::vector<AnsiString>& Lines);
  // The objects file beside the opened image.
  AnsiString ObjectsFileName() const;
  // Saves the outlines as FileName; what failed, told as FileFailed tells it, or an empty text.
  AnsiString SaveOutlines(const AnsiString& FileName);
  // Loads the outlines from FileName; what failed, or an empty text.
  AnsiString LoadOutlines(const AnsiString& FileName);
  // What (a message's start, up to the quote before the name) failed on FileName, and why.
  static AnsiString FileFailureText(const AnsiString& What, const AnsiString& FileName, const Exception& E);
  // A copy command: Copy puts a copy on the clipboard, false when it could not. Memory that ran out
  // goes on to the application's handler, which says so; any other failure (the clipboard held by
  // another copy, nothing it could take) is told in the program's words, not the platform's.
  void CopyToClipboard(const std::function<bool()>& Copy);
  // An error message under Caption; once a close is asked for, nobody is there to answer a box,
  // and the text goes to standard error instead, as it does when a request to end the program
  // closes the box; the program then ends with a failed status (ExitStatus).
  void TellFailure(const AnsiString& Text, const AnsiString& Caption);
  void ViewChanged(TIEImageView* From, TIEImageView* To);
  // Fills a chart's bar series with the points of a measurement and its title with the data's.
  void ShowChart(TChart* Chart, TChartSeries* Series, const TChartData& Data);

  friend class TMainFormHost;
  bool FBusy = false;
  // BusyEnd did not get through (memory still short on the way out of a failure): done again when the
  // failure is told, so that the commands come back.
  bool FBusyEndUnfinished = false;
  // So did DropResults: a result page left half dropped is dropped whole then.
  bool FDropUnfinished = false;
  bool FCloseWhenIdle = false;  // a close asked for while busy, done once the routine returns (Closing)
  bool FFailureUnread = false;  // a failure was told on standard error only (ExitStatus)
  TMeasurement FResults;
  // The opened file's resolution, from the header read when it was opened: the measurement takes it
  // from here instead of reading the file again.
  Integer FImageDpiX = 0;
  Integer FLevelChartHeight = 0;  // the brightness chart's height as described or dragged
  Integer FReportWidth = 0;       // the report panel's width as described or dragged
};

// The application's message box: the platform's message dialog centred on the main form with the
// dialog border, no border icons and Caption; an error sounds the default beep first. Its buttons
// are OK alone unless a question asks for others. EndAsked, when given, tells whether a request to
// end the program closed the box rather than its user.
Integer ShowMessageDialog(const AnsiString& Msg, const AnsiString& Caption, TMsgDlgType DlgType,
                          TMsgDlgButtons Buttons = TMsgDlgButtons{mbOK}, TMsgDlgBtn DefaultButton = mbOK,
                          bool* EndAsked = nullptr);

// The measured kernels of the last measurement, entry i of both lists describing kernel i: the
// report and the outlines read them. Emptied by every measurement, every open and at program end.
TKernels& KernelLists();

// Registers the main window's class and the classes its description names, with its description.
extern const TUnitStep MainFormUnit;

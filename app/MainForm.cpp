#include "app/MainForm.h"

#include <algorithm>
#include <cstdio>

#include "app/AppResources.h"
#include "app/BindComponent.h"
#include "app/Form8.h"
#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"
#include "controls/framework/splitter/Splitter.h"
#include "image/io/TIEImageIO.h"
#include "image/proc/TIEImageProc.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/Edit.h"
#include "platform/forms/FileDialogs.h"
#include "platform/forms/GroupBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menus.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Panel.h"
#include "platform/forms/ProgressBar.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropInfo.h"
#include "platform/ui/SystemMetrics.h"


DEFINE_METACLASS(TForm1)

BEGIN_MESSAGE_TABLE(TForm1)
  MESSAGE_HANDLER(CM_DIALOGKEY, &TForm1::CMDialogKey)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TForm1)
PUBLISHED_METHODS
  Method("FormCreate", &Self::FormCreate),
  Method("FormCloseQuery", &Self::FormCloseQuery),
  Method("IO1Progress", &Self::IO1Progress),
  Method("DstProcProgress", &Self::DstProcProgress),
  Method("IO1FinishWork", &Self::IO1FinishWork),
  Method("DstProcFinishWork", &Self::DstProcFinishWork),
  Method("SrcImageFinishWork", &Self::SrcImageFinishWork),
  Method("AppEventsHint", &Self::AppEventsHint),
  Method("AppEventsIdle", &Self::AppEventsIdle),
  Method("AppEventsShortCut", &Self::AppEventsShortCut),
  Method("AppEventsException", &Self::AppEventsException),
  Method("AppEventsMessage", &Self::AppEventsMessage),
  Method("BOpenImageClick", &Self::BOpenImageClick),
  Method("Button2Click", &Self::Button2Click),
  Method("BApplyClick", &Self::BApplyClick),
  Method("SrcImageViewChange", &Self::SrcImageViewChange),
  Method("DstImageViewChange", &Self::DstImageViewChange),
  Method("DstImageObjectDblClick", &Self::DstImageObjectDblClick),
  Method("N1001Click", &Self::N1001Click),
  Method("N1Click", &Self::N1Click),
  Method("N3Click", &Self::N3Click),
  Method("N4Click", &Self::N4Click),
  Method("EMF1Click", &Self::EMF1Click),
  Method("MenuItem1Click", &Self::MenuItem1Click),
  Method("MenuItem2Click", &Self::MenuItem2Click),
  Method("N5Click", &Self::N5Click),
  Method("N7Click", &Self::N7Click),
END_PUBLISHED_TABLE

TKernels& KernelLists() {
  static TKernels lists;
  return lists;
}

void TForm1::Loaded() {
  TForm::Loaded();
  BindComponent(*this, Label6, "Label6");
  BindComponent(*this, MainToolbarPanel, "MainToolbarPanel");
  BindComponent(*this, MainButtonsPanel, "MainButtonsPanel");
  BindComponent(*this, BOpen, "BOpen");
  BindComponent(*this, BStart, "BStart");
  BindComponent(*this, BitBtn1, "BitBtn1");
  BindComponent(*this, PageControl1, "PageControl1");
  BindComponent(*this, TabSheet1, "TabSheet1");
  BindComponent(*this, StatusLabel, "StatusLabel");
  BindComponent(*this, ProgressBar1, "ProgressBar1");
  BindComponent(*this, Pages, "Pages");
  BindComponent(*this, SrcPage, "SrcPage");
  BindComponent(*this, SrcImage, "SrcImage");
  BindComponent(*this, DstPage, "DstPage");
  BindComponent(*this, DstImage, "DstImage");
  BindComponent(*this, ResPage, "ResPage");
  BindComponent(*this, Panel1, "Panel1");
  BindComponent(*this, LevelChart, "LevelChart");
  BindComponent(*this, KorvexChart, "KorvexChart");
  // The bar series join the description once the chart library has them.
  LevelBar = dynamic_cast<TChartSeries*>(FindComponent("LevelBar"));
  KorvexBar = dynamic_cast<TChartSeries*>(FindComponent("KorvexBar"));
  BindComponent(*this, uiSplitter2, "uiSplitter2");
  BindComponent(*this, Panel2, "Panel2");
  BindComponent(*this, Memo1, "Memo1");
  BindComponent(*this, GroupBox1, "GroupBox1");
  BindComponent(*this, MuchValue, "MuchValue");
  BindComponent(*this, StekValue, "StekValue");
  BindComponent(*this, BApply, "BApply");
  BindComponent(*this, uiSplitter1, "uiSplitter1");
  BindComponent(*this, IO1, "IO1");
  BindComponent(*this, DstProc, "DstProc");
  BindComponent(*this, AppEvents, "AppEvents");
  BindComponent(*this, PopupMenu1, "PopupMenu1");
  BindComponent(*this, N1001, "N1001");
  BindComponent(*this, N1, "N1");
  BindComponent(*this, N3, "N3");
  BindComponent(*this, N5, "N5");
  BindComponent(*this, N7, "N7");
  BindComponent(*this, SrcProc, "SrcProc");
  BindComponent(*this, PopupMenu2, "PopupMenu2");
  BindComponent(*this, PopupMenu3, "PopupMenu3");
  BindComponent(*this, OpenImageDialog, "OpenImageDialog");
  FLevelChartHeight = LevelChart->GetHeight();
  FReportWidth = Panel2->GetWidth();
  Panel1->OnResize = [this](TObject*) { FitLevelChart(); };
  ResPage->OnResize = [this](TObject*) { FitReportPanel(); };
  uiSplitter2->OnMoved = [this](TObject*) { FLevelChartHeight = LevelChart->GetHeight(); };
  uiSplitter1->OnMoved = [this](TObject*) { FReportWidth = Panel2->GetWidth(); };
}

namespace {
// A pane that a splitter sizes, at the size the operator gave it (Kept) where there is room: its
// largest size is what Space leaves once the splitter and the neighbouring pane's least size are
// taken out, so that the neighbour never reaches past the page; its own least size stands.
// Vertical: heights, else widths.
void FitPane(TControl& Pane, TControl& Splitter, TControl& Neighbour, Integer Space, Integer Kept, bool Vertical) {
  TSizeConstraints& pane = *Pane.Constraints();
  const Integer least = Vertical ? pane.GetMinHeight() : pane.GetMinWidth();
  const Integer room = std::max(least, Space - (Vertical ? Splitter.GetHeight() : Splitter.GetWidth()) -
                                           (Vertical ? Neighbour.Constraints()->GetMinHeight()
                                                     : Neighbour.Constraints()->GetMinWidth()));
  if (Vertical) pane.SetMaxHeight(room);
  else pane.SetMaxWidth(room);
  const Integer size = std::clamp(Kept, least, room);
  if (Vertical && Pane.GetHeight() != size) Pane.SetHeight(size);
  if (!Vertical && Pane.GetWidth() != size) Pane.SetWidth(size);
}
}  // namespace

void TForm1::FitLevelChart() {
  FitPane(*LevelChart, *uiSplitter2, *KorvexChart, Panel1->ClientHeight(), FLevelChartHeight, true);
}

void TForm1::FitReportPanel() { FitPane(*Panel2, *uiSplitter1, *Panel1, ResPage->ClientWidth(), FReportWidth, false); }

void TForm1::FormCreate(TObject*) {
  SrcImage->Blank();
  SrcImage->SetAutoCursors(false);
  DstImage->Blank();
  DstImage->SetAutoCursors(false);
  DstImage->SetMouseInteractVt(vmSelectObject);
  DstImage->GripSize = 4;
  DstImage->GripBrushColor = clWhite;
  DstImage->SetSelColor1(clWhite);
  DstImage->SetSelColor2(clWhite);
  Pages->SetActivePageIndex(0);
  AbortFlag = false;
  ProgressBar1->SetDoubleBuffered(true);
  BOpen->SetDoubleBuffered(true);
  BStart->SetDoubleBuffered(true);
}

// ---- the conventions of the long routines

Integer ShowMessageDialog(const AnsiString& Msg, const AnsiString& Caption, TMsgDlgType DlgType,
                          TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton, bool* EndAsked) {
  TForm* dialog = CreateMessageDialog(Msg, DlgType, Buttons, DefaultButton);
  bool quit = false;
  // A request to end the program is still pending while it closes the box.
  dialog->OnClose = [&quit](TObject*, TCloseAction&) { quit = Application->QuitPending(); };
  dialog->SetPosition(poMainFormCenter);
  dialog->SetCaption(Caption);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetBorderIcons(TBorderIcons{});
  if (DlgType == mtError) MessageBeep(0);
  Integer result = mrNone;
  try {
    result = dialog->ShowModal();
  } catch (...) {
    delete dialog;
    throw;
  }
  delete dialog;
  if (EndAsked != nullptr) *EndAsked = quit || Application->Terminated();
  return result;
}

void TForm1::SetStatus(const AnsiString& Text) {
  StatusLabel->SetCaption(Text);
  Application->ProcessMessages();
}

void TForm1::BusyBegin() {
  FBusy = true;
  ProgressBar1->SetPosition(0);
  StatusLabel->SetCaption("");
  Screen->SetCursor(crHourGlass);
  UpdateCommands();
}

void TForm1::BusyEnd() {
  FBusyEndUnfinished = true;
  FBusy = false;
  ProgressBar1->SetPosition(0);
  StatusLabel->SetCaption("");
  Screen->SetCursor(crDefault);
  UpdateCommands();
  FocusShownImage();
  FBusyEndUnfinished = false;
  // A close asked for during the routine happens now that its views are free; Closing holds until
  // then, so that the rest of the command asks and shows nothing.
  if (FCloseWhenIdle) PostMessage(Handle(), WM_CLOSE, 0, 0);
}

void TForm1::TellFailure(const AnsiString& Text, const AnsiString& Caption) {
  bool unread = FCloseWhenIdle;
  if (!unread) ShowMessageDialog(Text, Caption, mtError, TMsgDlgButtons{mbOK}, mbOK, &unread);
  if (!unread) return;
  // Whoever ends the program (a logout, a service manager, a script) learns of the failure.
  std::fprintf(stderr, "vlet: %s\n", AnsiToUtf8(Text).c_str());
  FFailureUnread = true;
}

// The commands that do nothing while a routine runs say so by their look. The zoom commands work
// meanwhile and stay.
void TForm1::UpdateCommands() {
  const bool idle = !FBusy;
  BOpen->SetEnabled(idle);
  // "Измерить" is offered while the source view holds an opened image to measure.
  BStart->SetEnabled(idle && !ImageFileName.empty() && !SrcImage->IsEmpty());
  BApply->SetEnabled(idle);
  for (TMenuItem* item : {N3, N5, N7}) item->SetEnabled(idle);
  for (TPopupMenu* menu : {PopupMenu2, PopupMenu3})
    for (Integer i = 0; i < menu->Items()->Count(); ++i) menu->Items()->Items(i)->SetEnabled(idle);
}

// Greying the command that started the routine took the focus from it, and nothing has it then:
// the view of the page shown takes it, so that its keys (zoom, copy) act without a click first.
void TForm1::FocusShownImage() {
  if (Screen->ActiveForm() != this) return;
  const HWND focus = GetFocus();
  if (focus != nullptr && focus != Handle() && IsChild(Handle(), focus)) return;
  TIEImageView* view = nullptr;
  if (Pages->ActivePageIndex() == 0) view = SrcImage;
  else if (Pages->ActivePageIndex() == 1) view = DstImage;
  if (view != nullptr && view->CanFocus()) view->SetFocus();
}

void TForm1::SaveUndo(const AnsiString& Caption) {
  SetStatus("Сохранение данных для отмены преобразования..."_cp1251);
  DstProc->SaveUndoWithCaption(Caption, ieuImage);
}

void TForm1::IO1Progress(TObject*, Integer Percent) {
  ProgressBar1->SetPosition(Percent);
  Application->ProcessMessages();
}

void TForm1::DstProcProgress(TObject*, Integer Percent) {
  Application->ProcessMessages();
  ProgressBar1->SetPosition(Percent);
}

void TForm1::FinishFinishWork() {
  ProgressBar1->SetPosition(0);
  Application->ProcessMessages();
}
void TForm1::IO1FinishWork(TObject*) { FinishFinishWork(); }
void TForm1::DstProcFinishWork(TObject*) { FinishFinishWork(); }
void TForm1::SrcImageFinishWork(TObject*) { FinishFinishWork(); }

// The long part of a hint "short|long"; a hint without a bar is both. While a routine runs the
// status line names its step.
void TForm1::AppEventsHint(TObject*) {
  if (FBusy) return;
  const AnsiString hint = Application->Hint();
  const auto bar = hint.find('|');
  StatusLabel->SetCaption(bar == AnsiString::npos ? hint : hint.substr(bar + 1));
}

void TForm1::AppEventsIdle(TObject*, bool& Done) {
  AbortFlag = false;
  Done = true;
}

void TForm1::AppEventsException(TObject*, Exception& E) {
  // What met memory still short on the way out of the failure is finished first, memory being back
  // by now, so that the box stands over a window as it will stay.
  if (FDropUnfinished) {
    try {
      DropResults();
    } catch (...) {
    }
  }
  if (FBusyEndUnfinished) {
    try {
      BusyEnd();
    } catch (...) {
    }
  }
  AnsiString text = dynamic_cast<EOutOfMemory*>(&E) != nullptr ? "Недостаточно памяти для этой операции."_cp1251
                                                               : E.Message();
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  // Told as the program's other failures are: on standard error, and a failed status, when the box
  // is closed by a request to end the program or nobody is there to read it.
  TellFailure(text, Application->Title());
}

void TForm1::AppEventsShortCut(TWMKey& Msg, bool&) {
  if (Msg.CharCode == 27) {
    IO1->Aborting = true;
    AbortFlag = true;
  }
}

void TForm1::CMDialogKey(TMessage& M) {
  if (M.WParam == VK_ESCAPE) {
    TWMKey key{WM_KEYDOWN, Word(M.WParam), M.LParam, 0};
    bool handled = false;
    AppEventsShortCut(key, handled);
  } else if (M.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
    Pages->SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
    M.Result = 1;
    return;
  }
  Inherited(TForm1::StaticClass(), M);
}

void TForm1::AppEventsMessage(MSG& Msg, bool& Handled) {
  if (Msg.message != WM_MOUSEWHEEL || !IsWindowEnabled(Handle())) return;
  // The desktop sends the wheel to the focused control; the operator means the view under the
  // pointer.
  const HWND under = WindowFromPoint(POINT{GET_X_LPARAM(Msg.lParam), GET_Y_LPARAM(Msg.lParam)});
  TIEImageView* view = nullptr;
  for (TIEImageView* v : {SrcImage, static_cast<TIEImageView*>(DstImage)})
    if (v->HandleAllocated() && v->Handle() == under) view = v;
  if (view == nullptr) return;
  const bool ctrl = (GET_KEYSTATE_WPARAM(Msg.wParam) & MK_CONTROL) != 0;
  view->MouseWheelParams()->Action = ctrl ? TIEMouseWheelParams::iemwZoom : TIEMouseWheelParams::iemwScroll;
  view->Perform(WM_MOUSEWHEEL, Msg.wParam, Msg.lParam);
  Handled = true;
}

// ---- closing

void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
  AbortFlag = true;
  if (FBusy) {
    // The running routine still uses the views: a load or a measurement stops at its next test of
    // its flag and skips what is left, a save or load of outlines runs to its end, so that the file
    // or the view is whole; the window closes once the routine has returned.
    IO1->Aborting = true;
    FCloseWhenIdle = true;
    CanClose = false;
    return;
  }
  FCloseWhenIdle = false;
  SetStatus("Удаление данных операций отмены преобразований..."_cp1251);
  DstProc->ClearRedoList();
  DstProc->ClearUndoList();
  SetStatus("Закрытие изображение и освобождение памяти..."_cp1251);
  SrcImage->Deselect();
  SrcImage->Blank();
  DstImage->Blank();
  Screen->SetCursor(crHourGlass);
  Application->ProcessMessages();
  Screen->SetCursor(crDefault);
}

namespace {
void InitMainFormUnit() {
  EnsureAppResources();
  RegisterClass(TForm1::StaticClass());
}
void DoneMainFormUnit() {
  UnRegisterClass(TForm1::StaticClass());
  KernelLists().Clear();
}
}  // namespace

const TUnitStep MainFormUnit{"app: main window", &InitMainFormUnit, &DoneMainFormUnit};

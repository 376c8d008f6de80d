#pragma once
// The single, lazily made object that turns the locale's format settings into the formats and
// edit masks the editors use, and tells its listeners when the locale or the clock changes (a
// hidden window receives WM_WININICHANGE "intl" and WM_TIMECHANGE while any listener is there).
#include <vector>

#include "controls/editors/formats/DateTimeFormatInfo.h"
#include "platform/forms/Messages.h"
#include "platform/ui/WinUser.h"

class IuiFormatControllerListener {
 public:
  virtual ~IuiFormatControllerListener() = default;
  virtual void FormatChanged() = 0;
};

// Listeners that also care for the system clock.
class IuiFormatControllerListener2 {
 public:
  virtual ~IuiFormatControllerListener2() = default;
  virtual void TimeChanged() = 0;
};

class TuiFormatController {
 public:
  TuiFormatController();
  virtual ~TuiFormatController();
  TuiFormatController(const TuiFormatController&) = delete;
  TuiFormatController& operator=(const TuiFormatController&) = delete;

  void AddFormatListener(IuiFormatControllerListener* AListener);
  void RemoveFormatListener(IuiFormatControllerListener* AListener);
  // Recomputes every value from the process format settings.
  void Refresh();

  const AnsiString& CurrencyFormat() const { return FCurrencyFormat; }
  const AnsiString& DateEditFormat() const { return FDateEditFormat; }
  const AnsiString& DateEditMask() const { return FDateEditMask; }
  const TuiDateTimeFormatInfo& DateFormatInfo() const { return FDateFormatInfo; }
  const TuiDateTimeFormatInfo& DateTimeFormatInfo() const { return FDateTimeFormatInfo; }
  const TuiDateTimeFormatInfo& TimeFormatInfo() const { return FTimeFormatInfo; }
  const AnsiString& MaskedDateEditFormat() const { return FMaskedDateEditFormat; }
  const AnsiString& MaskedDateTimeEditFormat() const { return FMaskedDateTimeEditFormat; }
  const AnsiString& RegExprDateEditMask() const { return FRegExprDateEditMask; }
  const AnsiString& RegExprDateTimeEditMask() const { return FRegExprDateTimeEditMask; }
  const AnsiString& StandardDateEditMask() const { return FStandardDateEditMask; }
  const AnsiString& StandardDateTimeEditMask() const { return FStandardDateTimeEditMask; }
  // 0 Sunday ... 6 Saturday.
  Byte FirstDayOfWeek() const { return FFirstDayOfWeek; }
  HWND NotifyWindow() const { return FWindow; }

 protected:
  virtual void WndProc(TMessage& AMessage);

 private:
  AnsiString FCurrencyFormat;
  AnsiString FDateEditFormat;
  AnsiString FDateEditMask;
  TuiDateTimeFormatInfo FDateFormatInfo;
  TuiDateTimeFormatInfo FDateTimeFormatInfo;
  AnsiString FMaskedDateEditFormat;
  AnsiString FMaskedDateTimeEditFormat;
  AnsiString FRegExprDateEditMask;
  AnsiString FRegExprDateTimeEditMask;
  AnsiString FStandardDateEditMask;
  AnsiString FStandardDateTimeEditMask;
  Byte FFirstDayOfWeek = 0;
  TuiDateTimeFormatInfo FTimeFormatInfo;
  std::vector<IuiFormatControllerListener*> FListeners;
  HWND FWindow = nullptr;
};

// The global controller, made on first request.
TuiFormatController* uiFormatController();
// The locale's first day of the week, 0 Sunday ... 6 Saturday.
Byte uiGetFirstDayOfWeek();

// The formats unit's shut-down step: the date words released, the controller freed if made.
void DoneFormatsUnit();

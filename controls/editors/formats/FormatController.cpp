/*
 * Derives the editors' formats and masks from the process format settings and does so again when
 * the system reports a locale change. Refresh parses the locale formats into item lists first,
 * since the masks are built from them. The hidden window exists only while there are listeners;
 * its WndProc replaces the settings, calls Refresh and only then notifies, so listeners read
 * values that are already new. The first controller made becomes the global one, and its
 * destructor clears that pointer.
 */
#include "controls/editors/formats/FormatController.h"

#include <algorithm>
#include <cstring>

#include "controls/editors/formats/DateWords.h"
#include "controls/editors/formats/FormatMasks.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/LocaleInfo.h"
#include "platform/rtl/NumberText.h"

namespace {
TuiFormatController* gController = nullptr;
}  // namespace

TuiFormatController* uiFormatController() {
  if (gController == nullptr) new TuiFormatController;  // becomes the global one
  return gController;
}

Byte uiGetFirstDayOfWeek() {
  Integer d = 0;
  if (!TryStrToInt(uiReadLocaleText(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, "0"), d)) d = 0;
  // The locale counts from Monday as 0, so the value moves up by one: 0 gives 1 (Monday), 5 gives
  // 6 (Saturday), and 6 (Sunday) wraps to 0.
  return static_cast<Byte>(d + 1 > 6 || d < 0 ? 0 : d + 1);
}

void DoneFormatsUnit() {
  ReleaseDateWords();
  // The destructor resets gController, so a second call deletes null, which does nothing.
  delete gController;
}

TuiFormatController::TuiFormatController() {
  if (gController == nullptr) gController = this;
  Refresh();
}

TuiFormatController::~TuiFormatController() {
  if (FWindow != nullptr) DeallocateHWnd(FWindow);
  if (gController == this) gController = nullptr;
}

void TuiFormatController::Refresh() {
  const TFormatSettings& fs = FormatSettings();
  FCurrencyFormat = CurrencyDisplayFormat(fs);
  FFirstDayOfWeek = uiGetFirstDayOfWeek();
  GetDateTimeFormatInfo(fs.ShortDateFormat, FDateFormatInfo);
  GetDateTimeFormatInfo(fs.LongTimeFormat, FTimeFormatInfo);
  GetDateTimeFormatInfo(fs.ShortDateFormat + " " + fs.LongTimeFormat, FDateTimeFormatInfo);
  FDateEditMask = StandardMaskFromInfo(FDateFormatInfo, TuiMaskVariant::Date);
  FStandardDateEditMask = FDateEditMask;
  // The bare date expression is kept in a local because ExtendWithDateWords changes its argument
  // in place and the date-time mask needs it without the words.
  const AnsiString date = RegExprMaskFromInfo(FDateFormatInfo, TuiMaskVariant::Date);
  FRegExprDateEditMask = date;
  ExtendWithDateWords(FRegExprDateEditMask, false);
  // The time part is optional, so a date alone matches too; the words are added afterwards to
  // stand as an alternative to the whole expression.
  FRegExprDateTimeEditMask = date + " ' '(" + RegExprMaskFromInfo(FTimeFormatInfo, TuiMaskVariant::Time) + ")?";
  ExtendWithDateWords(FRegExprDateTimeEditMask, true);
  FStandardDateTimeEditMask = StandardMaskFromInfo(FDateTimeFormatInfo, TuiMaskVariant::DateTime);
  FMaskedDateEditFormat = DisplayFormatFromInfo(FDateFormatInfo);
  FMaskedDateTimeEditFormat = DisplayFormatFromInfo(FDateTimeFormatInfo);
  FDateEditFormat = ::DateEditFormat(fs.ShortDateFormat);
}

void TuiFormatController::AddFormatListener(IuiFormatControllerListener* AListener) {
  // A listener is held once however often it is added, so one removal is enough.
  if (AListener == nullptr || std::find(FListeners.begin(), FListeners.end(), AListener) != FListeners.end()) return;
  if (FListeners.empty()) FWindow = AllocateHWnd([this](TMessage& M) { WndProc(M); });
  FListeners.push_back(AListener);
}

void TuiFormatController::RemoveFormatListener(IuiFormatControllerListener* AListener) {
  auto it = std::find(FListeners.begin(), FListeners.end(), AListener);
  if (it == FListeners.end()) return;
  FListeners.erase(it);
  if (FListeners.empty() && FWindow != nullptr) {
    DeallocateHWnd(FWindow);
    FWindow = nullptr;
  }
}

void TuiFormatController::WndProc(TMessage& AMessage) {
  // Exceptions reach the application's handler through the utility window.
  if (AMessage.Msg == WM_WININICHANGE && AMessage.WParam == 0 && AMessage.LParam != 0 &&
      std::strcmp(reinterpret_cast<const char*>(AMessage.LParam), "intl") == 0 &&
      (Application == nullptr || Application->UpdateFormatSettings)) {
    // The process settings must be replaced before Refresh, which reads them.
    SetFormatSettings(GetLocaleFormatSettings(""));
    Refresh();
    // By index: a listener may remove itself.
    for (std::size_t i = 0; i < FListeners.size(); ++i) FListeners[i]->FormatChanged();
    AMessage.Result = 0;
    return;
  }
  if (AMessage.Msg == WM_TIMECHANGE) {
    // Only listeners that also implement the second interface hear of a clock change; the two
    // interfaces are unrelated, so the cast has to look at the object's dynamic type.
    for (std::size_t i = 0; i < FListeners.size(); ++i)
      if (auto* listener = dynamic_cast<IuiFormatControllerListener2*>(FListeners[i])) listener->TimeChanged();
    AMessage.Result = 0;
    return;
  }
  AMessage.Result = DefWindowProc(FWindow, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}

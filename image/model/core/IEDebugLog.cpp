/*
 * Appends one time-stamped line per call, opening the file anew each time and dropping the message
 * if that fails.
 */
#include "image/model/core/IEDebugLog.h"

#include <fstream>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatSettings.h"

AnsiString IEDebugLogFileName;

void WriteDebugLog(const AnsiString& Msg) {
  if (IEDebugLogFileName.empty()) return;
  std::ofstream log(IEDebugLogFileName, std::ios::app | std::ios::binary);
  if (!log) return;
  // Read once, so date and time cannot straddle midnight.
  const TDateTime now = Now();
  const TFormatSettings& fs = FormatSettings();
  log << FormatDateTime(fs.ShortDateFormat, now) << " " << FormatDateTime(fs.LongTimeFormat, now) << " : " << Msg
      << "\n";
  log.flush();
}

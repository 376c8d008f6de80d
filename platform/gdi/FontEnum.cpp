// The face families offered to choose from.
#include <algorithm>
#include <cstring>
#include <set>

#include "platform/gdi/FontFace.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/gdi/TextLayout.h"

namespace {
std::string Lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

int EnumFontFamiliesA(HDC, const char* family, FONTENUMPROCA proc, LPARAM data) {
  if (proc == nullptr) return 0;
  std::vector<std::string> names = gdi::ClassicFaceNames();
  // Dialog aliases name no face of their own.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& n) { return Lower(n).rfind("ms shell dlg", 0) == 0; }),
              names.end());
  std::set<std::string> seen;
  for (const std::string& n : names) seen.insert(Lower(n));
  for (const std::string& n : gdi::InstalledFamilies())
    if (seen.insert(Lower(n)).second) names.push_back(n);

  int answer = 0;
  for (const std::string& name : names) {
    if (family != nullptr && Lower(name) != Lower(family)) continue;
    LOGFONTA lf{};
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    // The metrics are those of the face the name realizes as, at the size above.
    TEXTMETRICA tm{};
    gdi::FillTextMetrics(*gdi::RealizeFont(lf), tm);
    lf.lfPitchAndFamily = tm.tmPitchAndFamily & 0xF0;
    lf.lfPitchAndFamily |= (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH;
    lf.lfCharSet = tm.tmCharSet;
    answer = proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
    if (answer == 0) break;
  }
  return answer;
}

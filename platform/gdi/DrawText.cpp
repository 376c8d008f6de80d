// Text laid out in a rectangle: lines, word breaks, tabs, '&' prefixes, ellipses, alignment and
// the calculated rectangle. Works in UTF-16; CP1251 text keeps one unit per byte, so a modified
// string maps back byte for byte.
#include <algorithm>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/TextLayout.h"
#include "platform/rtl/CodePage.h"

using namespace gdi;

namespace {

// Splits a string into lines, shortens those that are too wide, and then either measures the
// result or draws it. The four entry points convert to UTF-16 and call DrawTextCore, which strips
// prefixes, wraps paragraphs into Line entries and places them in the rectangle. Layout does the
// measuring, and the same advances serve wrapping, alignment and drawing, so the steps agree on
// widths. The plain calls clear DT_MODIFYSTRING, while the Ex forms can write the text back to the
// caller's buffer.
struct Line {
  std::u16string text;
  int prefix = -1;  // the character underlined for its '&' prefix
};

struct Layout {
  DC& dc;
  FontFace& face;
  UINT fmt;
  // Must be at least 1, because Advances divides by it.
  int tabWidth;

  // Advances with tabs expanded to the next stop from the line's start.
  std::vector<int> Advances(const std::u16string& s) const {
    std::vector<int> adv = TextAdvances(dc, face, s, nullptr);
    if (!(fmt & DT_EXPANDTABS)) return adv;
    int pos = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      // With stops every 40 pixels, a tab at 50 advances 30 to reach 80; a tab exactly on a stop
      // moves a full 40 to the next one.
      if (s[i] == u'\t') adv[i] = (pos / tabWidth + 1) * tabWidth - pos;
      pos += adv[i];
    }
    return adv;
  }
  int Width(const std::u16string& s) const {
    int w = 0;
    for (int a : Advances(s)) w += a;
    return w;
  }
  // Characters from the start whose advances fit in width.
  size_t Fit(const std::u16string& s, int width) const {
    std::vector<int> adv = Advances(s);
    int pos = 0;
    size_t k = 0;
    while (k < s.size() && pos + adv[k] <= width) pos += adv[k++];
    return k;
  }

  void Ellipsize(Line& line, int width) const {
    std::u16string& s = line.text;
    if (Width(s) <= width) return;
    const std::u16string dots = u"...";
    if (fmt & DT_PATH_ELLIPSIS) {
      size_t slash = s.find_last_of(u"\\/");
      if (slash != std::u16string::npos && slash > 0) {
        std::u16string tail = s.substr(slash);
        // Drops characters before the last separator one at a time: "docs/old/a.txt" is tried as
        // "docs/ol.../a.txt", then "docs/o.../a.txt". If even the dots and the tail are too wide,
        // that string goes on to the cut at the end below.
        for (size_t k = slash; k-- > 0;) {
          std::u16string t = s.substr(0, k) + dots + tail;
          if (Width(t) <= width || k == 0) {
            s = t;
            line.prefix = -1;
            if (Width(s) <= width) return;
            break;
          }
        }
      }
    }
    // Room for the dots is reserved first. When they alone exceed the width, nothing but the dots
    // remains.
    size_t k = Fit(s, std::max(0, width - Width(dots)));
    if (fmt & DT_WORD_ELLIPSIS) {
      // Moves back to a space only if the cut falls inside a word: "open file" cut at 7 becomes
      // "open...".
      size_t space = s.rfind(u' ', k);
      if (space != std::u16string::npos && space > 0 && k < s.size() && s[k] != u' ') k = space;
    }
    while (k > 0 && s[k - 1] == u' ') --k;
    s = s.substr(0, k) + dots;
    // The underlined character was cut away, so its index would now point into the dots.
    if (line.prefix >= int(k)) line.prefix = -1;
  }
};

// Removes '&' prefixes ("&&" stays one '&'); returns the underlined position in the result.
int StripPrefixes(std::u16string& s) {
  std::u16string out;
  // A later prefix overwrites an earlier one: "S&ave &As" gives "Save As" with position 5. A lone
  // '&' at the end is dropped.
  int at = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != u'&') at = int(out.size());
    } else if (s[i] == u'&') {
      continue;
    }
    out += s[i];
  }
  s = std::move(out);
  return at;
}

// Always returns at least one line, even for empty text, and a trailing line break adds an empty
// one. In single-line mode the break characters stay in the text.
std::vector<Line> Paragraphs(const std::u16string& text, bool single) {
  std::vector<Line> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (!single && (c == u'\r' || c == u'\n')) {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out.emplace_back();
      continue;
    }
    out.back().text += c;
  }
  return out;
}

int DrawTextCore(HDC h, std::u16string& text, RECT* rc, UINT fmt, DRAWTEXTPARAMS* params) {
  DC* dc = DCOf(h);
  if (!dc || !rc) return 0;
  FontFace& face = *FaceOf(*dc);
  TEXTMETRICA tm;
  FillTextMetrics(face, tm);
  int lineH = tm.tmHeight + ((fmt & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  int tabChars = (fmt & DT_TABSTOP) ? int((fmt >> 8) & 0xFF) : params && params->iTabLength > 0 ? params->iTabLength : 8;
  // With DT_TABSTOP these bits carry the tab count, yet they are also flags: a count of 4 would
  // read as DT_CALCRECT in the tests below.
  if (fmt & DT_TABSTOP) fmt &= ~0xFF00u;
  Layout lay{*dc, face, fmt, std::max(1, tabChars * tm.tmAveCharWidth)};
  int lm = params ? params->iLeftMargin : 0, rm = params ? params->iRightMargin : 0;
  int left = rc->left + lm, right = rc->right - rm, width = right - left;
  bool single = fmt & DT_SINGLELINE;
  bool ellipsis = fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);

  std::vector<Line> lines;
  for (Line& para : Paragraphs(text, single)) {
    if (!(fmt & DT_NOPREFIX)) para.prefix = StripPrefixes(para.text);
    if (!(fmt & DT_WORDBREAK) || single || lay.Width(para.text) <= width) {
      lines.push_back(para);
      continue;
    }
    // Break at the last space that lets the line fit; a word longer than the line breaks inside.
    std::u16string rest = para.text;
    // Counts the paragraph's characters already consumed, to turn its prefix position into one
    // within a line. If "one two" breaks after "one", offset becomes 4 and position 4 becomes 0 on
    // the second line.
    int offset = 0;
    while (true) {
      if (lay.Width(rest) <= width) {
        lines.push_back({rest, para.prefix >= offset ? para.prefix - offset : -1});
        break;
      }
      // Taking at least one character guarantees progress when the width is less than a single
      // character.
      size_t k = std::max<size_t>(1, lay.Fit(rest, width));
      size_t cut = k;
      if (rest[k] != u' ') {
        size_t space = rest.rfind(u' ', k);
        if (space != std::u16string::npos && space > 0) cut = space;
      }
      std::u16string head = rest.substr(0, cut);
      while (!head.empty() && head.back() == u' ') head.pop_back();
      int p = para.prefix - offset;
      lines.push_back({head, p >= 0 && p < int(head.size()) ? p : -1});
      // Spaces at the break belong to neither line; if only spaces were left, no empty line
      // follows.
      size_t next = cut;
      while (next < rest.size() && rest[next] == u' ') ++next;
      offset += int(next);
      rest = rest.substr(next);
      if (rest.empty()) break;
    }
  }

  int visible = int(lines.size());
  if (!single && (fmt & DT_EDITCONTROL) && !(fmt & DT_CALCRECT)) {
    // An edit control shows no partly visible last line.
    visible = std::max(1, std::min(visible, (rc->bottom - rc->top) / std::max(1, lineH)));
  }
  if (ellipsis) {
    // Without wrapping each line is shortened by itself; with wrapping only the last visible line
    // can be.
    if (single || !(fmt & DT_WORDBREAK)) {
      for (Line& l : lines) lay.Ellipsize(l, width);
    } else if (visible < int(lines.size()) || lay.Width(lines[size_t(visible - 1)].text) > width) {
      Line& last = lines[size_t(visible - 1)];
      // The hidden next line is joined on so that the text overflows and gets its dots.
      if (visible < int(lines.size())) last.text += u" " + lines[size_t(visible)].text;
      lay.Ellipsize(last, width);
    }
    lines.resize(size_t(visible));
  }
  if ((fmt & DT_MODIFYSTRING) && ellipsis && lines.size() == 1) text = lines[0].text;

  int maxW = 0;
  for (int i = 0; i < visible; ++i) maxW = std::max(maxW, lay.Width(lines[size_t(i)].text));
  int total = lineH * visible;
  int y0 = rc->top;
  // A 16-pixel line in a rectangle 40 high starts 12 below the top.
  if (single && (fmt & DT_VCENTER)) y0 = rc->top + (rc->bottom - rc->top - lineH) / 2;
  else if (single && (fmt & DT_BOTTOM)) y0 = rc->bottom - lineH;
  if (params) params->uiLengthDrawn = UINT(text.size());

  if (fmt & DT_CALCRECT) {
    rc->right = rc->left + lm + maxW + rm;
    rc->bottom = rc->top + total;
    return total;
  }

  // x and y below are the left top corner of each line, so the DC's own alignment is set aside.
  // Leaving before it is put back after the loop would change the caller's DC.
  UINT align = dc->s.textAlign;
  dc->s.textAlign = TA_LEFT | TA_TOP;
  UINT options = (fmt & DT_NOCLIP) ? 0u : UINT(ETO_CLIPPED);
  for (int i = 0; i < visible; ++i) {
    Line& l = lines[size_t(i)];
    std::vector<int> adv = lay.Advances(l.text);
    int w = 0;
    for (int a : adv) w += a;
    int x = (fmt & DT_RIGHT) ? right - w : (fmt & DT_CENTER) ? left + (width - w) / 2 : left;
    int y = y0 + i * lineH;
    std::u16string shown = l.text;
    // The tab's width is already in adv, so a space is drawn in its place with that advance.
    std::replace(shown.begin(), shown.end(), u'\t', u' ');
    if (!(fmt & DT_PREFIXONLY)) DrawTextRun(*dc, x, y, options, rc, shown, adv.data());
    // The underline is one pixel high, just below the baseline, and as wide as the character's
    // advance.
    if (l.prefix >= 0 && l.prefix < int(adv.size()) && !(fmt & DT_HIDEPREFIX)) {
      int px = x;
      for (int k = 0; k < l.prefix; ++k) px += adv[size_t(k)];
      HBRUSH b = CreateSolidBrush(dc->s.textColor);
      RECT u{px, y + tm.tmAscent + 1, px + adv[size_t(l.prefix)], y + tm.tmAscent + 2};
      FillRect(h, &u, b);
      DeleteObject(b);
    }
  }
  dc->s.textAlign = align;
  // For a centred or bottom line the result runs from the rectangle's top to the text's bottom: 12
  // + 16 = 28 in the case above.
  return (single && (fmt & (DT_VCENTER | DT_BOTTOM))) ? y0 + total - rc->top : total;
}

std::u16string WideOf(const WCHAR* s, int n) {
  if (!s) return {};
  if (n < 0) {
    n = 0;
    while (s[n]) ++n;
  }
  return std::u16string(s, size_t(n));
}

std::u16string WideOfAnsi(const char* s, int n) {
  if (!s) return {};
  return Widen(s, n < 0 ? int(std::strlen(s)) : n);
}

}  // namespace

int DrawTextW(HDC h, const WCHAR* s, int n, RECT* rect, UINT format) {
  std::u16string t = WideOf(s, n);
  return DrawTextCore(h, t, rect, format & ~DT_MODIFYSTRING, nullptr);
}

int DrawTextA(HDC h, const char* s, int n, RECT* rect, UINT format) {
  std::u16string t = WideOfAnsi(s, n);
  return DrawTextCore(h, t, rect, format & ~DT_MODIFYSTRING, nullptr);
}

int DrawTextExW(HDC h, WCHAR* s, int n, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  std::u16string t = WideOf(s, n);
  int r = DrawTextCore(h, t, rect, format, params);
  // The text is copied back even if nothing was shortened, so the buffer needs room for it and the
  // closing zero.
  if ((format & DT_MODIFYSTRING) && s) {
    std::copy(t.begin(), t.end(), s);
    s[t.size()] = 0;
  }
  return r;
}

int DrawTextExA(HDC h, char* s, int n, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  std::u16string t = WideOfAnsi(s, n);
  int r = DrawTextCore(h, t, rect, format, params);
  if ((format & DT_MODIFYSTRING) && s) {
    AnsiString a = WideToAnsi(t);
    std::memcpy(s, a.data(), a.size());
    s[a.size()] = 0;
  }
  return r;
}

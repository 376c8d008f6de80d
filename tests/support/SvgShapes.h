#pragma once
// The shapes of an SVG file as emf2svg-conv writes them: element, colour (fill, else stroke) and the
// bounds of the geometry, for tests that check where an independent reader puts what was recorded.
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

// A named namespace, not an unnamed one: a test header's class may hold a Shape, and a type of the
// includer's own would make that class differ from one file to the next.
namespace svg_shapes {

struct Shape {
  std::string tag;
  COLORREF color = 0;
  double l = 1e9, t = 1e9, r = -1e9, b = -1e9;  // geometry bounds
  std::string text, clip;
  bool arc = false;
  void Add(double x, double y) { l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y); }
};

inline COLORREF ParseColor(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') return CLR_INVALID;
  unsigned v = unsigned(std::stoul(s.substr(1), nullptr, 16));
  return RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF);
}

// M/L take a point, A takes seven numbers ending with a point, Z none. A move counts only when
// something is drawn from it.
inline void PathPoints(const std::string& d, Shape& s) {
  std::regex token(R"([MLAZmlaz]|-?[0-9.]+)");
  std::vector<std::string> t;
  for (auto it = std::sregex_iterator(d.begin(), d.end(), token); it != std::sregex_iterator(); ++it) t.push_back(it->str());
  char cmd = 'M';
  std::optional<std::pair<double, double>> moved;
  for (size_t i = 0; i < t.size();) {
    if (std::isalpha(static_cast<unsigned char>(t[i][0]))) {
      cmd = t[i++][0];
      continue;
    }
    size_t n = cmd == 'A' ? 7 : 2;
    if (i + n > t.size()) break;
    double x = std::stod(t[i + n - 2]), y = std::stod(t[i + n - 1]);
    i += n;
    if (cmd == 'M') {
      moved = {x, y};
      continue;
    }
    if (moved) s.Add(moved->first, moved->second), moved.reset();
    s.arc |= cmd == 'A';
    s.Add(x, y);
  }
}

inline std::vector<Shape> ParseSvg(const std::string& svg, std::map<std::string, Shape>& clips) {
  std::vector<Shape> out;
  // The SVG keeps the file's logical coordinates (its outer group only moves the bounds to the
  // corner), the same as the played canvas, whose frame starts at 0.
  std::regex element(R"re(<(clipPath id="([^"]+)"><path|rect|ellipse|path|text|image)\b([^>]*)>(<!\[CDATA\[([^\]]*)\]\]>)?)re");
  std::regex attr(R"re(([a-z:-]+)="([^"]*)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
    Shape s;
    std::string head = (*it)[1];
    s.tag = head.rfind("clipPath", 0) == 0 ? "clip" : head;
    std::map<std::string, std::string> a;
    std::string body = (*it)[3];
    for (auto at = std::sregex_iterator(body.begin(), body.end(), attr); at != std::sregex_iterator(); ++at)
      a[(*at)[1]] = (*at)[2];
    auto num = [&](const char* k) { return a.count(k) ? std::stod(a[k]) : 0.0; };
    if (s.tag == "rect" || s.tag == "image") {
      s.Add(num("x"), num("y"));
      s.Add(num("x") + num("width"), num("y") + num("height"));
    } else if (s.tag == "ellipse") {
      s.Add(num("cx") - num("rx"), num("cy") - num("ry"));
      s.Add(num("cx") + num("rx"), num("cy") + num("ry"));
    } else if (s.tag == "text") {
      s.Add(num("x"), num("y"));
      s.text = (*it)[5];
    } else {
      PathPoints(a["d"], s);
    }
    std::string fill = a.count("fill") ? a["fill"] : "none";
    s.color = ParseColor(fill != "none" ? fill : a["stroke"]);
    if (a.count("clip-path")) s.clip = std::regex_replace(a["clip-path"], std::regex(R"(url\(#(.*)\))"), "$1");
    if (s.tag == "clip") clips[(*it)[2]] = s;
    else out.push_back(s);
  }
  return out;
}

}  // namespace svg_shapes

#pragma once
// Python's regex module as the oracle of the mask model tests: the texts an editor showed are
// collected with what the editor claimed of them, and one Python run checks them all. The
// pattern is translated from the mask syntax: quoted texts are literals, blanks outside quotes
// only separate, \d is a digit, a group does not capture; letters match in either case.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/rtl/Types.h"
#include "support/ScratchDir.h"

class TPythonMaskOracle {
 public:
  // AText must be a text the pattern can still complete; when AComplete is 0 or 1 it is also
  // the editor's answer to whether AText is a full match. ATrace names the keys that led there.
  void Add(const AnsiString& APattern, const AnsiString& AText, int AComplete, const AnsiString& ATrace) {
    FCases << APattern << '\t' << AText << '\t' << AComplete << '\t' << ATrace << '\n';
    ++FCount;
  }

  int Count() const { return FCount; }

  // "CHECKED <count>" when Python agrees on every text, else the first mismatches.
  std::string Run() const {
    // A folder of its own: the model tests run side by side.
    const TScratchDir dir;
    const std::string script = dir / "mask_oracle.py", cases = dir / "mask_oracle_cases.txt";
    std::ofstream(script) << kScript;
    std::ofstream(cases, std::ios::binary) << FCases.str();
    FILE* pipe = popen(("python3 " + script + " " + cases + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return "python3 did not start";
    std::string report;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) report += buffer;
    pclose(pipe);
    return report;
  }

  std::string Expected() const { return "CHECKED " + std::to_string(FCount) + "\n"; }

 private:
  static constexpr const char* kScript = R"PY(
import sys, regex

def translate(p):
    out, i = [], 0
    while i < len(p):
        c = p[i]
        if c == "'":
            j = p.index("'", i + 1)
            out.append(regex.escape(p[i + 1:j]))
            i = j + 1
        elif c.isspace():
            i += 1
        elif c == "\\":
            n = p[i + 1]
            if n.isdigit():
                raise ValueError("back-references are not translated: " + p)
            out.append("[0-9]" if n == "d" else regex.escape(n))
            i += 2
        elif c in "[{":
            j = p.index("]" if c == "[" else "}", i + 1)
            out.append(p[i:j + 1])
            i = j + 1
        elif c == "(":
            out.append("(?:")
            i += 1
        elif c in ")|?*+.":
            out.append(c)
            i += 1
        else:
            out.append(regex.escape(c))
            i += 1
    return "".join(out)

compiled, bad, lines = {}, 0, 0
for line in open(sys.argv[1], encoding="cp1251", newline="\n"):
    pattern, text, complete, trace = line.rstrip("\n").split("\t")
    lines += 1
    if pattern not in compiled:
        compiled[pattern] = regex.compile(translate(pattern), regex.DOTALL | regex.IGNORECASE)
    p = compiled[pattern]
    partial = p.fullmatch(text, partial=True) is not None
    full = "1" if p.fullmatch(text) is not None else "0"
    if not partial or (complete != "-1" and complete != full):
        bad += 1
        if bad <= 10:
            print("MISMATCH", repr(pattern), repr(trace), "->", repr(text), "partial", partial,
                  "complete", complete, "python", full)
print("CHECKED", lines)
)PY";

  std::ostringstream FCases;
  int FCount = 0;
};

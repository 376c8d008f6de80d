#pragma once
// Runs a python3 snippet as an independent oracle: the snippet reads the bytes of sys.argv[1] and
// writes its answer to sys.argv[2].
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

inline std::vector<unsigned char> RunPython(const std::string& Script, const std::vector<unsigned char>& Input) {
  RequireTools({"python3"});
  TScratchDir dir;
  const std::string in = dir / "oracle.in", out = dir / "oracle.out", py = dir / "oracle.py";
  WriteFile(in, Input);
  std::ofstream(py) << "import sys, zlib\n"
                       "data = open(sys.argv[1], 'rb').read()\n"
                    << Script << "\n";
  const int rc = ShStatus("python3 '" + py + "' '" + in + "' '" + out + "'");
  EXPECT_EQ(rc, 0) << "python3 failed: " << Script;
  return rc == 0 ? ReadFile(out) : std::vector<unsigned char>();
}

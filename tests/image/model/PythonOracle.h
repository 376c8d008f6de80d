#pragma once
// Runs a python3 snippet as an independent oracle: the snippet reads the bytes of sys.argv[1] and
// writes its answer to sys.argv[2].
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<unsigned char> RunPython(const std::string& Script, const std::vector<unsigned char>& Input) {
  namespace fs = std::filesystem;
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path();
  const std::string stem = "vlet-oracle-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  const fs::path in = dir / (stem + ".in"), out = dir / (stem + ".out"), py = dir / (stem + ".py");
  {
    std::ofstream f(in, std::ios::binary);
    f.write(reinterpret_cast<const char*>(Input.data()), std::streamsize(Input.size()));
    std::ofstream s(py);
    s << "import sys, zlib\n"
         "data = open(sys.argv[1], 'rb').read()\n"
      << Script << "\n";
  }
  const std::string cmd = "python3 '" + py.string() + "' '" + in.string() + "' '" + out.string() + "'";
  const int rc = std::system(cmd.c_str());
  std::vector<unsigned char> result;
  if (rc == 0) {
    std::ifstream f(out, std::ios::binary);
    result.assign(std::istreambuf_iterator<char>(f), {});
  }
  fs::remove(in);
  fs::remove(out);
  fs::remove(py);
  EXPECT_EQ(rc, 0) << "python3 failed: " << Script;
  return result;
}

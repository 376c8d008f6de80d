#pragma once
// Windows metafiles built record by record for the tests: parameter words as the file format
// lays them out, with or without the placeable header.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct WmfBuilder {
  std::vector<std::uint8_t> records;
  std::uint16_t objects = 8;

  static void Put16(std::vector<std::uint8_t>& b, int v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(unsigned(v) >> 8));
  }
  static void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, int(v & 0xFFFF));
    Put16(b, int(v >> 16));
  }
  // A record of parameter words.
  WmfBuilder& Rec(int Function, std::initializer_list<int> Words) {
    return RecBytes(Function, [&] {
      std::vector<std::uint8_t> p;
      for (int w : Words) Put16(p, w);
      return p;
    }());
  }
  // A record of parameter bytes (padded to a whole word).
  WmfBuilder& RecBytes(int Function, std::vector<std::uint8_t> Params) {
    if (Params.size() % 2) Params.push_back(0);
    Put32(records, std::uint32_t(3 + Params.size() / 2));
    Put16(records, Function);
    records.insert(records.end(), Params.begin(), Params.end());
    return *this;
  }
  // Parameters: a COLORREF first, then words.
  WmfBuilder& RecColor(int Function, std::uint32_t Color, std::initializer_list<int> Before,
                       std::initializer_list<int> After) {
    std::vector<std::uint8_t> p;
    for (int w : Before) Put16(p, w);
    Put32(p, Color);
    for (int w : After) Put16(p, w);
    return RecBytes(Function, p);
  }
  WmfBuilder& Text(int X, int Y, const std::string& S) {
    std::vector<std::uint8_t> p;
    Put16(p, int(S.size()));
    p.insert(p.end(), S.begin(), S.end());
    if (p.size() % 2) p.push_back(0);
    Put16(p, Y);
    Put16(p, X);
    return RecBytes(0x0521, p);
  }
  WmfBuilder& Font(int Height, const std::string& Face) {
    std::vector<std::uint8_t> p;
    for (int w : {Height, 0, 0, 0, 400}) Put16(p, w);
    for (int i = 0; i < 8; ++i) p.push_back(0);
    p.insert(p.end(), Face.begin(), Face.end());
    p.push_back(0);
    return RecBytes(0x02FB, p);
  }

  // In words; other players refuse a file whose records are larger than its header says.
  std::uint32_t LargestRecord() const {
    std::uint32_t largest = 3;
    for (std::size_t at = 0; at + 4 <= records.size();) {
      const std::uint32_t size = records[at] | records[at + 1] << 8 | records[at + 2] << 16 | records[at + 3] << 24;
      if (size < 3) break;  // a damaged record a test wrote on purpose
      largest = std::max(largest, size);
      at += std::size_t(size) * 2;
    }
    return largest;
  }

  // The whole file; a placeable one gets Box (left, top, right, bottom) and Inch.
  std::vector<std::uint8_t> Build(bool Placeable = false, std::initializer_list<int> Box = {}, int Inch = 0,
                                  bool WithEof = true) const {
    std::vector<std::uint8_t> f;
    if (Placeable) {
      Put32(f, 0x9AC6CDD7);
      Put16(f, 0);
      for (int v : Box) Put16(f, v);
      Put16(f, Inch);
      Put32(f, 0);
      std::uint16_t sum = 0;
      for (std::size_t i = 0; i < f.size(); i += 2) sum ^= std::uint16_t(f[i] | f[i + 1] << 8);
      Put16(f, sum);
    }
    const std::size_t words = 9 + records.size() / 2 + (WithEof ? 3 : 0);
    for (int w : {1, 9, 0x300}) Put16(f, w);
    Put32(f, std::uint32_t(words));
    Put16(f, objects);
    Put32(f, LargestRecord());
    Put16(f, 0);
    f.insert(f.end(), records.begin(), records.end());
    if (WithEof) {
      Put32(f, 3);
      Put16(f, 0);
    }
    return f;
  }
};

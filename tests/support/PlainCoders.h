#pragma once
// Run-length and ASCII85 coders written plainly from their rules, byte by byte: the yardstick the
// library's fast coders must match byte for byte.
#include <algorithm>
#include <cstdint>
#include <vector>

// Runs of 2..128 equal bytes as (257 - n, byte); else a literal that takes bytes while each differs
// from the next one (at most 128) as (n - 1, bytes); then 128.
inline std::vector<std::uint8_t> PlainPackBits(const std::vector<std::uint8_t>& In) {
  std::vector<std::uint8_t> out;
  const std::size_t size = In.size();
  for (std::size_t i = 0; i < size;) {
    std::size_t run = 1;
    while (i + run < size && run < 128 && In[i + run] == In[i]) ++run;
    if (run >= 2) {
      out.push_back(std::uint8_t(257 - run));
      out.push_back(In[i]);
      i += run;
      continue;
    }
    std::size_t n = 1;
    while (n < 128 && i + n < size && In[i + n] != In[i + n - 1]) ++n;
    out.push_back(std::uint8_t(n - 1));
    out.insert(out.end(), In.begin() + std::ptrdiff_t(i), In.begin() + std::ptrdiff_t(i + n));
    i += n;
  }
  out.push_back(128);
  return out;
}

// Groups of four bytes (the last one shorter) as five base-85 digits plus 33 (one per byte plus one
// for a short group), "z" for four zero bytes, CR LF once a line passes 74 characters, then "~>"
// and CR LF.
inline std::vector<std::uint8_t> PlainASCII85(const std::vector<std::uint8_t>& In) {
  std::vector<std::uint8_t> out;
  std::size_t line = 0;
  for (std::size_t i = 0; i < In.size(); i += 4) {
    const std::size_t count = std::min<std::size_t>(4, In.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = v << 8 | (k < count ? In[i + k] : 0);
    std::size_t group = count + 1;
    if (count == 4 && v == 0) {
      out.push_back('z');
      group = 1;
    } else {
      std::uint8_t digits[5];
      for (int k = 4; k >= 0; --k, v /= 85) digits[k] = std::uint8_t(v % 85 + 33);
      out.insert(out.end(), digits, digits + group);
    }
    line += group;
    if (line > 74) {
      out.push_back(13);
      out.push_back(10);
      line = 0;
    }
  }
  for (const std::uint8_t b : {std::uint8_t('~'), std::uint8_t('>'), std::uint8_t(13), std::uint8_t(10)}) out.push_back(b);
  return out;
}

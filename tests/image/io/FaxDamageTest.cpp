// Fax TIFFs with one byte of their coded data replaced, loaded through the I/O component: Group 3
// one-dimensional and two-dimensional files of tiffcp and the same rows as modified Huffman (python
// takes them from between tiffcp's ends of line). libtiff's decoding of each copy (tiffinfo -D) is
// the oracle: where it warns (a bad code word, a premature end of line, a line length mismatch),
// the load fails as damaged; where it is silent and decodes the page as it was, the copy opens
// with its pixels. Where it is silent and decodes other pixels (it skips what stands before an end
// of line), the copy may fail, or open with the pixels it decodes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "EveryReaderFixture.h"
#include "image/codecs/IECodecIO.h"
#include "image/io/TIEImageIO.h"
#include "support/FileBytes.h"
#include "support/ImagePixels.h"

namespace {

// tiffcp's G3 one-dimensional file (little-endian, no fill) rewritten as modified Huffman: each
// row's codes between its ends of line, padded to a byte, in a file of the same size and strips.
const char* const G3ToModifiedHuffman = R"(
import struct, sys
d = open(sys.argv[1], 'rb').read()
ifd = struct.unpack('<I', d[4:8])[0]
tags = {}
for i in range(struct.unpack('<H', d[ifd:ifd + 2])[0]):
    tag, typ, cnt, val = struct.unpack('<HHII', d[ifd + 2 + 12 * i:ifd + 14 + 12 * i])
    size = 2 if typ == 3 else 4
    at = ifd + 10 + 12 * i if cnt * size <= 4 else val
    tags[tag] = [struct.unpack('<H' if size == 2 else '<I', d[at + size * k:at + size * (k + 1)])[0] for k in range(cnt)]
strips = []
for off, cnt in zip(tags[273], tags[279]):
    bits = ''.join(format(b, '08b') for b in d[off:off + cnt])
    rows, zeros, start = [], 0, None
    for i, b in enumerate(bits):
        if b == '1' and zeros >= 11:
            if start is not None: rows.append(bits[start:i - 11])
            start = i + 1
        zeros = zeros + 1 if b == '0' else 0
    rows.append(bits[start:])
    strips.append(b''.join(bytes(int((r + '0' * (-len(r) % 8))[k:k + 8], 2) for k in range(0, len(r), 8)) for r in rows))
offsets = [8 + sum(len(s) for s in strips[:k]) for k in range(len(strips))]
entries = [(256, 3, tags[256]), (257, 3, tags[257]), (258, 3, [1]), (259, 3, [2]), (262, 3, tags[262]),
           (273, 4, offsets), (277, 3, [1]), (278, 3, tags[278]), (279, 4, [len(s) for s in strips])]
ifd_at = 8 + sum(len(s) for s in strips)
extra_at = ifd_at + 2 + 12 * len(entries) + 4
ifd_bytes, extra = struct.pack('<H', len(entries)), b''
for tag, typ, vals in entries:
    packed = b''.join(struct.pack('<H' if typ == 3 else '<I', v) for v in vals)
    if len(packed) <= 4:
        ifd_bytes += struct.pack('<HHI', tag, typ, len(vals)) + packed + b'\0' * (4 - len(packed))
    else:
        ifd_bytes += struct.pack('<HHII', tag, typ, len(vals), extra_at + len(extra))
        extra += packed
open(sys.argv[2], 'wb').write(b'II*\0' + struct.pack('<I', ifd_at) + b''.join(strips) + ifd_bytes + b'\0' * 4 + extra)
)";

class FaxDamageTest : public TEveryReaderTest {};

TEST_F(FaxDamageTest, CopiesFailWhereLibtiffWarns) {
  RequireTools({"convert", "tiffcp", "tiffinfo", "python3"});
  ASSERT_TRUE(Corpus.Run("convert -size 1728x400 -seed 4 plasma: -colorspace gray -threshold 50% -depth 1 page.tif && "
                         "tiffcp -c g3:1d page.tif g3.tif && tiffcp -c g3:2d page.tif g3-2d.tif"));
  ASSERT_TRUE(Corpus.Run("python3 - g3.tif mh.tif <<'EOF'\n" + std::string(G3ToModifiedHuffman) + "EOF\n"));
  const TBytes page = MagickRGB(Corpus.Path("page.tif"));
  std::mt19937 pick(5);
  for (const char* kind : {"g3.tif", "g3-2d.tif", "mh.tif"}) {
    SCOPED_TRACE(kind);
    // libtiff reads the whole file as the page.
    EXPECT_EQ(ShOutput("tiffinfo -D '" + Corpus.Path(kind) + "' 2>&1 >/dev/null"), "");
    ASSERT_TRUE(SameRGB(page, MagickRGB(Corpus.Path(kind)), 1728));
    const TBytes whole = Corpus.ReadFile(kind);
    // The coded data lie between the header and the directory.
    const Cardinal directory = IEGetLE32(&whole[4]);
    constexpr int Copies = 24;
    for (int copy = 0; copy < Copies; ++copy) {
      TBytes data = whole;
      const Cardinal at = 8 + pick() % (directory - 8);
      data[at] = Byte(data[at] + 1 + pick() % 255);
      Corpus.WriteFile(std::to_string(copy) + kind, data);
    }
    const std::string said = ShOutput("cd '" + Corpus.Dir() + "' && for i in $(seq 0 " + std::to_string(Copies - 1) +
                                      "); do echo \"=$i\"; tiffinfo -D ${i}" + kind + " 2>&1 >/dev/null; done; true");
    int warned = 0;
    for (int copy = 0; copy < Copies; ++copy) {
      const std::string file = Corpus.Path(std::to_string(copy) + kind);
      const std::size_t at = said.find("=" + std::to_string(copy) + "\n");
      ASSERT_NE(at, std::string::npos);
      const std::size_t start = said.find('\n', at) + 1, next = said.find("\n=", start - 1);
      const std::string warnings = said.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
      SCOPED_TRACE("copy " + std::to_string(copy) + ": " + warnings);
      TIEImageIO io(nullptr);
      io.LoadFromFile(file);
      if (!warnings.empty()) {
        ++warned;
        EXPECT_TRUE(io.Aborting);
        EXPECT_EQ(int(io.AbortReason.Kind), int(TIEAbortKind::BadData));
        continue;
      }
      const TBytes theirs = MagickRGB(file);
      if (theirs == page || !io.Aborting) {
        ASSERT_FALSE(io.Aborting);
        EXPECT_TRUE(SameRGB(theirs, ImageRGB(*io.TargetImage()), 1728));
      } else {
        EXPECT_EQ(int(io.AbortReason.Kind), int(TIEAbortKind::BadData));
      }
    }
    // Most copies are damaged where a decoder sees it.
    EXPECT_GT(warned, Copies / 2);
  }
}

}  // namespace

#pragma once
// The GIF files of the GIF benchmarks, written once by our writer: a picture of runs and noise in
// 256 colours (the LZW coder's work is that of a scanned photograph reduced to a palette).
#include <string>
#include <vector>

#include "platform/rtl/Types.h"

const std::vector<Byte>& BenchGifData(Integer Width, Integer Height);
// The same bytes as a file in the temporary folder, for the programs measured against.
const std::string& BenchGifFile(Integer Width, Integer Height);
// Offset of the image data (the code-size byte): after header, table, control extension and descriptor.
inline size_t BenchGifImageDataOffset() { return 13 + 768 + 8 + 10; }

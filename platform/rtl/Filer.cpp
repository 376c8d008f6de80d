/*
 * Sets up the buffer that streaming classes share and names value-type tags for display.
 */
#include "platform/rtl/Filer.h"

#include <algorithm>

DEFINE_METACLASS(TFiler)

TFiler::TFiler(TStream* Stream, Integer BufSize)
    : FStream(Stream), FBuffer(static_cast<std::size_t>(std::max<Integer>(BufSize, 16))) {}

TFiler::~TFiler() = default;

const char* ValueTypeName(TValueType v) {
  // The tag is the index, so the order must follow TValueType: 18 gives "vaWString". A new tag
  // needs an entry here and a new MaxValueType.
  static const char* const names[] = {
      "vaNull",   "vaList",  "vaInt8",   "vaInt16",    "vaInt32",    "vaExtended", "vaString", "vaIdent",
      "vaFalse",  "vaTrue",  "vaBinary", "vaSet",      "vaLString",  "vaNil",      "vaCollection",
      "vaSingle", "vaCurrency", "vaDate", "vaWString", "vaInt64",    "vaUTF8String", "vaDouble"};
  const auto i = static_cast<Byte>(v);
  return i <= MaxValueType ? names[i] : "unknown";
}

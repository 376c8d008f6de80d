#include "image/params/IEXmpBlock.h"

#include <cstring>

#include "image/params/TIOParamsVals.h"

namespace {
constexpr Integer PrefixCompared = 24;  // enough of the identifier to tell XMP from other APP1 data
}

const Byte* IEGetXMPPacket(const Byte* Data, Integer Length) {
  if (!Data || Length < 30 || std::memcmp(Data, IEXmpNamespace, PrefixCompared) != 0) return nullptr;
  const void* zero = std::memchr(Data, 0, std::size_t(Length));
  if (!zero) return nullptr;  // no terminator inside the block: not a packet we can place
  return static_cast<const Byte*>(zero) + 1;
}

bool IELoadXMPFromBlock(const Byte* Data, Integer Length, TIOParamsVals& Params) {
  const Byte* packet = IEGetXMPPacket(Data, Length);
  if (!packet) return false;
  Params.XMP_Info.assign(reinterpret_cast<const char*>(packet), std::size_t(Data + Length - packet));
  return true;
}

void IESaveXMPToBlock(const TIOParamsVals& Params, std::vector<Byte>& Buffer) {
  Buffer.assign(IEXmpNamespace, IEXmpNamespace + sizeof(IEXmpNamespace));
  Buffer.insert(Buffer.end(), Params.XMP_Info.begin(), Params.XMP_Info.end());
}

#pragma once
// XMP blocks as JPEG APP1 markers carry them: the 28-character XMP namespace identifier, a zero byte,
// then the XMP packet as 8-bit text up to the end of the block (no terminator).
#include <vector>

#include "platform/rtl/Types.h"

class TIOParamsVals;

// The identifier and its zero: 29 bytes.
inline constexpr char IEXmpNamespace[] = "http://ns.adobe.com/xap/1.0/";

// The packet's address (just after the block's first zero byte) when the block holds at least 30
// bytes and starts like the identifier; nil otherwise.
const Byte* IEGetXMPPacket(const Byte* Data, Integer Length);
// Params.XMP_Info := the block's packet; False (nothing changed) when the block holds none.
bool IELoadXMPFromBlock(const Byte* Data, Integer Length, TIOParamsVals& Params);
// The identifier, its zero and Params.XMP_Info.
void IESaveXMPToBlock(const TIOParamsVals& Params, std::vector<Byte>& Buffer);

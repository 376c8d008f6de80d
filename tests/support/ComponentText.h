#pragma once
// A component's form text, for streaming tests. For test programs that link platform/rtl.
#include <cstddef>
#include <string>

#include "platform/rtl/Component.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"

// Writes C into ABinary and answers its text form; ABinary is left at its start, ready to be
// read back into another component.
inline std::string WrittenText(TComponent* C, TMemoryStream& ABinary) {
  WriteComponent(&ABinary, C);
  ABinary.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(&ABinary, &text);
  ABinary.SetPosition(0);
  return std::string(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
}

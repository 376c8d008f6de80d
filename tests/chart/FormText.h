#pragma once
// A component written to and read from the form text format, for streaming tests.
#include <string>

#include "platform/rtl/Component.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"

inline std::string Text(TComponent* C) {
  TMemoryStream bin, text;
  WriteComponent(&bin, C);
  bin.SetPosition(0);
  ObjectBinaryToText(&bin, &text);
  return std::string(static_cast<const char*>(text.Memory()), size_t(text.Size()));
}

inline void Read(TComponent* C, const std::string& S) {
  TMemoryStream text, bin;
  text.WriteBuffer(S.data(), Integer(S.size()));
  text.SetPosition(0);
  ObjectTextToBinary(&text, &bin);
  bin.SetPosition(0);
  ReadComponent(&bin, C);
}

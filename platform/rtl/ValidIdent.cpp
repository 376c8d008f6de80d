/*
 * Tests explicit ASCII ranges, so the locale plays no part; an empty name fails first.
 */
#include "platform/rtl/ValidIdent.h"

bool IsValidIdent(const AnsiString& Ident) {
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (Ident.empty() || !alpha(Ident[0])) return false;
  for (char c : Ident)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

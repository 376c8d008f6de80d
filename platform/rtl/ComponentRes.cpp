#include "platform/rtl/ComponentRes.h"

#include <cstring>

#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/FilerTypes.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Resources.h"

TComponent* ReadComponentRes(const AnsiString& ResName, TComponent* Instance) {
  TResourceStream res(RT_RCDATA, ResName);
  char signature[4] = {};
  const Integer n = res.Read(signature, 4);
  res.SetPosition(0);
  if (n == 4 && std::memcmp(signature, FilerSignature, 4) == 0) return ReadComponent(&res, Instance);
  // The text is converted when the form is read: a description is small, and the build needs no
  // converter of its own.
  TMemoryStream binary;
  ObjectTextToBinary(&res, &binary);
  binary.SetPosition(0);
  return ReadComponent(&binary, Instance);
}

#include <gtest/gtest.h>

#include "CodecTestKit.h"

#include "platform/rtl/MemoryStream.h"

TReadResult RunReader(const TBytes& Data, const TReaderCall& Call) {
  TBytes copy = Data;
  TCustomMemoryStream s(copy.data(), static_cast<Int64>(copy.size()));
  bool aborting = false;
  TReadResult r;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  p.ProgressMethod = [&](TObject*, Integer per) { r.Reports.push_back(per); };
  Call(s, p);
  r.Aborted = aborting;
  return r;
}

TWriteResult RunWriter(const TWriterCall& Call) {
  TMemoryStream s;
  bool aborting = false;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  Call(s, p);
  TWriteResult r;
  r.Aborted = aborting;
  const Byte* m = static_cast<const Byte*>(s.Memory());
  r.Data.assign(m, m + s.Size());
  return r;
}

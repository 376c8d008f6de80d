// How a string list is kept in a form: Lines.Strings = ('first' 'second').
#include "platform/rtl/Reader.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Writer.h"

void TStrings::DefineProperties(TFiler* Filer) {
  bool hasData = Count() > 0;
  if (auto* ancestor = dynamic_cast<TStrings*>(Filer->Ancestor())) {
    // With an ancestor list, only a difference counts as data, so a list emptied against a filled
    // ancestor still has some. Strings are compared exactly, whatever CompareStrings says, and
    // objects are ignored.
    hasData = ancestor->Count() != Count();
    for (Integer i = 0; !hasData && i < Count(); ++i) hasData = ancestor->Strings(i) != Strings(i);
  }
  Filer->DefineProperty(
      "Strings",
      [this](TReader* Reader) {
        Reader->ReadListBegin();
        // The update opens after ReadListBegin, so a failure there leaves nothing to close.
        BeginUpdate();
        try {
          Clear();
          while (!Reader->EndOfList()) Add(Reader->ReadString());
          Reader->ReadListEnd();
        } catch (...) {
          // EndUpdate can run change handlers that raise; swallowing that here lets the throw
          // below pass on the original read error.
          try {
            EndUpdate();
          } catch (...) {
            // The read error on its way matters more.
          }
          throw;
        }
        EndUpdate();
      },
      [this](TWriter* Writer) {
        Writer->WriteListBegin();
        for (Integer i = 0; i < Count(); ++i) Writer->WriteString(Strings(i));
        Writer->WriteListEnd();
      },
      hasData);
}

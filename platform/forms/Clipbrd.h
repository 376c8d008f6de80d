#pragma once
// The clipboard object: text, bitmaps (as device-independent bitmaps) and enhanced metafiles (as
// the metafile's bytes).
#include "platform/forms/Metafile.h"
#include "platform/ui/Clipboard.h"

class TClipboard : public TPersistent {
  DECLARE_METACLASS(TClipboard, TPersistent)
 public:
  TClipboard() = default;
  ~TClipboard() override;
  // Opens nest; the clipboard is taken on the first and given back on the last Close.
  void Open();
  void Close();
  void Clear();
  bool HasFormat(UINT Format) const { return IsClipboardFormatAvailable(Format) != FALSE; }
  AnsiString AsText();
  void SetAsText(const AnsiString& Value);
  // A bitmap, a metafile or a picture holding one of them.
  void Assign(TPersistent* Source) override;
  // Into a bitmap or metafile, from the matching format; raises EInvalidGraphic when there is none.
  void AssignTo(TPersistent* Dest) override;
  void SetAsHandle(UINT Format, HANDLE Value);

 private:
  void SetBytes(UINT Format, const void* Data, std::size_t Size);
  std::vector<Byte> Bytes(UINT Format);
  int FOpenRefCount = 0;
  bool FEmptied = false;
};

// The program's clipboard object.
TClipboard* Clipboard();

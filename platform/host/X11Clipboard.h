#pragma once
// The X11 CLIPBOARD selection for what SDL cannot carry: a connection and a thread of our own own
// the selection and hand out each offered target (image/png, image/bmp, image/emf, text ...) on
// request, until another program takes the selection.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Types.h"

struct TClipTarget {
  std::string Type;  // a MIME type or an X atom name such as UTF8_STRING
  std::vector<Byte> Bytes;
};

class TX11Clipboard {
 public:
  // Null when no X11 display can be opened.
  static std::unique_ptr<TX11Clipboard> Open();
  virtual ~TX11Clipboard() = default;
  // Replaces the offer and takes the selection.
  virtual void Offer(std::vector<TClipTarget> Targets) = 0;
  // Whether our offer still holds the selection (false once another client took it).
  virtual bool Owns() const = 0;
};

// The desktop's forms of a packed DIB (header, colours, bits): the .bmp file, and a PNG of its
// pixels. Both empty for a DIB whose header, sizes or depth do not hold together.
std::vector<Byte> BmpFileOfDib(const std::vector<Byte>& PackedDib);
std::vector<Byte> PngOfDib(const std::vector<Byte>& PackedDib);

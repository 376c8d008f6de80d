#pragma once
// The X11 CLIPBOARD selection for what SDL cannot carry: a connection and a thread of our own own
// the selection and hand out each offered target (image/png, image/bmp, image/emf, text ...) on
// request, until another program takes the selection. Data over the server's request size goes
// in pieces (the INCR transfer), so a copied scan of any size reaches the other program.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Types.h"

struct TClipTarget {
  std::string Type;  // a MIME type or an X atom name such as UTF8_STRING
  // Makes the bytes, in the clipboard's thread, on the first request for this target; later
  // requests of the same offer get the same bytes. A copied image is encoded at most once, and
  // never while the window waits.
  std::function<std::vector<Byte>()> Make;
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

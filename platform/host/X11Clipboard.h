#pragma once
// The X11 CLIPBOARD selection for everything the program copies: a connection and a thread of our
// own own the selection and hand out each offered target (image/png, image/bmp, image/emf, text ...)
// on request, until another program takes the selection. Data over the largest request the server
// takes (as it says, big requests included) go in pieces (the INCR transfer), so a copied scan or
// text of any size reaches the other program.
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
  // Replaces the offer and takes the selection; the selection is ours when it returns (it waits for
  // the clipboard's thread, a few seconds at most).
  virtual void Offer(std::vector<TClipTarget> Targets) = 0;
  // Whether our offer still holds the selection (false once another client took it).
  virtual bool Owns() const = 0;
  // The X window that owns the selection for our offers.
  virtual unsigned long OwnerWindow() const = 0;
};

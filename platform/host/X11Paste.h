#pragma once
// Reading the X11 CLIPBOARD selection from whichever program holds it, through a connection of our
// own: who holds it and which targets it offers, without their data (for a copy, which replaces the
// clipboard, nothing at all is asked), and its text, in one piece or in as many as the owner sends
// (the INCR transfer), so that a paste of any size arrives whole. Text comes as UTF8_STRING,
// text/plain;charset=utf-8, STRING (Latin-1) or text/plain, whichever the owner offers first in that
// order; it is handed on as UTF-8.
#include <string>

enum class TX11PasteResult {
  Text,    // Utf8 holds the text
  NoText,  // nobody holds the selection, or its owner has no text
  Failed,  // the owner did not answer within a second, stopped in the middle, or sent too much; Why says which
};

struct TX11ClipboardOffer {
  enum class TOwner { Nobody, Ours, Other };
  TOwner Owner = TOwner::Nobody;
  // Another program: it offers text; it did not say what it offers within a second (Why says so).
  bool Text = false;
  bool Failed = false;
};

// Ours is the window of the program's own offer (0: none). The owner is given a second to answer.
TX11ClipboardOffer ReadX11ClipboardOffer(unsigned long Ours, std::string& Why);

// The owner is given a second to answer and then a second for each further piece.
TX11PasteResult ReadX11ClipboardText(std::string& Utf8, std::string& Why);

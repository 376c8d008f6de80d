#pragma once
// Reading the X11 CLIPBOARD selection's text from whichever program holds it, through a connection
// of our own: in one piece, or in as many as the owner sends (the INCR transfer), so that a paste of
// any size arrives whole.
#include <functional>
#include <string>

enum class TX11PasteResult {
  Text,    // Utf8 holds the text
  NoText,  // nobody holds the selection, or its owner has no text
  Failed,  // the owner did not answer within a second, stopped in the middle, or sent too much; Why says which
};

// Pump runs while the owner is waited for, so that an owner inside this process (SDL's connection)
// answers. The owner is given a second to answer and then a second for each further piece.
TX11PasteResult ReadX11ClipboardText(std::string& Utf8, std::string& Why, const std::function<void()>& Pump);

#pragma once
// The words the image library's dialogs show, by number and language: English, German and Russian
// filled at start-up, a user row an application fills itself. An empty word gives the English one.
#include "image/model/core/IEMsgLanguage.h"

// Index 0..138; others are ignored.
void IESetMsg(TMsgLanguage Lang, Byte Index, const AnsiString& Text);
// The row Lang reads: msSystem follows the user's locale (German, Russian, else English).
TMsgLanguage IEMsgRow(TMsgLanguage Lang);
// The word of Lang's row, or English when that is empty. German comes in code page 1252, Russian
// in 1251.
AnsiString IEMsg(Byte Index, TMsgLanguage Lang);
void IEInitMsgTable();
void IEFreeMsgTable();

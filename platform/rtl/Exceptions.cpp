/*
 * Formats the message at construction, so Message and what return finished text.
 */
#include "platform/rtl/Exceptions.h"

#include "platform/rtl/Format.h"

Exception::Exception(const AnsiString& fmt, std::initializer_list<TVarRec> args) : FMessage(Format(fmt, args)) {}

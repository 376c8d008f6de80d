#pragma once
// The runtime's exception families, all rooted in Exception. The message is 8-bit text (CP1251).
#include <exception>
#include <initializer_list>

#include "platform/rtl/TVarRec.h"
#include "platform/rtl/Types.h"

class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : FMessage(std::move(message)) {}
  // The message made by Format(fmt, args).
  Exception(const AnsiString& fmt, std::initializer_list<TVarRec> args);
  const AnsiString& Message() const { return FMessage; }
  void SetMessage(AnsiString message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }
  virtual AnsiString ClassName() const { return "Exception"; }

 private:
  AnsiString FMessage;
};

// Declares an exception class of a family: same constructors, its own class name.
#define DECLARE_EXCEPTION(Cls, ParentCls)                         \
  class Cls : public ParentCls {                                  \
   public:                                                        \
    using ParentCls::ParentCls;                                   \
    AnsiString ClassName() const override { return #Cls; }        \
  };

// Raised to leave an operation silently: the message loop shows nothing for it.
DECLARE_EXCEPTION(EAbort, Exception)
DECLARE_EXCEPTION(EConvertError, Exception)
// A failed stream or file operation. ErrorCode is the system's error number when a system call
// failed (the file could not be created or opened), else 0: callers that speak to a user in
// their own words tell the reason by it.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
  EStreamError(AnsiString message, int errorCode) : Exception(std::move(message)), FErrorCode(errorCode) {}
  int ErrorCode() const { return FErrorCode; }
  AnsiString ClassName() const override { return "EStreamError"; }

 private:
  int FErrorCode = 0;
};
DECLARE_EXCEPTION(EReadError, EStreamError)
DECLARE_EXCEPTION(EWriteError, EStreamError)
DECLARE_EXCEPTION(EFCreateError, EStreamError)
DECLARE_EXCEPTION(EFOpenError, EStreamError)
DECLARE_EXCEPTION(EClassNotFound, EReadError)
DECLARE_EXCEPTION(EFilerError, EStreamError)
DECLARE_EXCEPTION(EOutOfMemory, Exception)
DECLARE_EXCEPTION(EListError, Exception)
DECLARE_EXCEPTION(EStringListError, Exception)
DECLARE_EXCEPTION(EComponentError, Exception)
DECLARE_EXCEPTION(EInvalidOperation, Exception)
DECLARE_EXCEPTION(EInvalidGraphic, Exception)
DECLARE_EXCEPTION(EInOutError, Exception)
DECLARE_EXCEPTION(EAbstractError, Exception)
DECLARE_EXCEPTION(EInvalidPointer, Exception)
DECLARE_EXCEPTION(EInvalidCast, Exception)
DECLARE_EXCEPTION(EOSError, Exception)
DECLARE_EXCEPTION(EThread, Exception)

#pragma once
// Objects that can copy their state from one another (Assign) and name their place in an owner
// hierarchy (GetNamePath). Assign asks the source to copy itself into the destination when the
// destination does not know the source's class; when neither knows the other, EConvertError.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

class TFiler;

class TPersistent : public TObject {
  DECLARE_METACLASS(TPersistent, TObject)
 public:
  virtual void Assign(TPersistent* Source);
  // The owner's name path, a dot, and this class's name (the class name alone without an owner).
  virtual AnsiString GetNamePath();
  virtual TPersistent* GetOwner() { return nullptr; }

 protected:
  friend class TReader;  // the component streaming calls DefineProperties
  friend class TWriter;
  virtual void AssignTo(TPersistent* Dest);
  // Lets a class store data that is not a published property; nothing by default.
  virtual void DefineProperties(TFiler* Filer) {}
  // Raises EConvertError "Cannot assign a <source class> to a <this class>" ("nil" for no source).
  [[noreturn]] void AssignError(TPersistent* Source);
};

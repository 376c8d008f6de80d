#pragma once
// A form's field bound to the component its description made under Name; a description without
// it is damaged.
#include "platform/forms/Forms.h"
#include "platform/rtl/Exceptions.h"

template <class T>
void BindComponent(TForm& Form, T*& Field, const char* Name) {
  Field = dynamic_cast<T*>(Form.FindComponent(Name));
  if (Field == nullptr)
    throw EComponentError(Form.ClassName() + ": the description has no " + Name);
}

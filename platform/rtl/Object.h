#pragma once
// The object model: one root class, a small metaclass per class (name, parent, factory for virtual
// constructors, message handler table) and message dispatch by number up the class chain.
#include <cstddef>
#include <type_traits>

#include "platform/rtl/Types.h"

class TObject;
struct TMetaClass;
struct TPublishedTable;
using TClass = const TMetaClass*;

// One message handler of a class: the message number and a thunk that calls the member function.
struct TMessageEntry {
  Cardinal Msg;
  void (*Handler)(TObject* self, void* message);
};

struct TMessageTable {
  const TMessageEntry* Entries = nullptr;
  std::size_t Count = 0;
};

// Virtual constructors: the argument is the owner for components, the collection for collection
// items, and unused for plain objects.
using TObjectFactory = TObject* (*)(TObject* arg);

struct TMetaClass {
  const char* Name;
  TClass Parent;
  TObjectFactory Factory;  // null for abstract classes
  TMessageTable (*Messages)();
  // The published properties and methods the class declares (component streaming); a class
  // without a table of its own carries its parent's function.
  const TPublishedTable* (*Published)();

  bool InheritsFrom(TClass other) const;
  // Constructs an instance through the class's virtual constructor; raises EAbstractError when the
  // class has none.
  TObject* Create(TObject* arg = nullptr) const;
};

namespace rtl_detail {
template <typename C>
TObject* Construct(TObject* arg) {
  if constexpr (std::is_abstract_v<C>) {
    return nullptr;
  } else {
    using Arg = typename C::TFactoryArg;
    if constexpr (std::is_void_v<Arg>) {
      if constexpr (std::is_default_constructible_v<C>) return new C();
      else return nullptr;
    } else {
      if constexpr (std::is_constructible_v<C, Arg*>) return new C(static_cast<Arg*>(arg));
      else return nullptr;
    }
  }
}

template <auto Method>
struct MessageThunk;
template <typename C, typename M, void (C::*Method)(M&)>
struct MessageThunk<Method> {
  static void Call(TObject* self, void* message) { (static_cast<C*>(self)->*Method)(*static_cast<M*>(message)); }
};
}  // namespace rtl_detail

// How a class joins the object model. The header declares; the class's .cpp defines, once, so that
// the tables (and the property builders behind them) are compiled in one translation unit only:
//
//   // Splitter.h
//   class TSplitter : public TGraphicControl {
//     DECLARE_METACLASS(TSplitter, TGraphicControl)  // first in the body; every class
//     DECLARE_MESSAGE_TABLE                           // only with message handlers of its own
//     DECLARE_PUBLISHED_TABLE                         // only with published properties of its own
//    public:
//     ...
//   };
//
//   // Splitter.cpp
//   DEFINE_METACLASS(TSplitter)
//   BEGIN_MESSAGE_TABLE(TSplitter)
//     MESSAGE_HANDLER(WM_PAINT, &TSplitter::WMPaint)
//   END_MESSAGE_TABLE
//   BEGIN_PUBLISHED_TABLE(TSplitter)  // PropInfo.h: Prop(...), Method(...)
//     Prop("MinSize", &Self::FMinSize, &Self::SetMinSize).Default(30),
//   END_PUBLISHED_TABLE
//
// Never define a table in a header: every translation unit that sees it would compile it again.
// The definitions go in the namespace the class is declared in (after the class body when the class
// itself lives in a .cpp). A class without a table of its own uses its parent's. A message handler
// is a member taking its message record by reference; the record starts with the message number.
// The metaclass is a constant (no start-up code), so StaticClass() may be called at any time.
#define DECLARE_METACLASS(Cls, ParentCls)                                              \
 public:                                                                               \
  using TMetaParent = ParentCls;                                                       \
  static const TMetaClass ClassMeta;                                                   \
  static constexpr TClass StaticClass() { return &ClassMeta; }                         \
  TClass ClassType() const override { return &ClassMeta; }                             \
                                                                                       \
 private:
#define DECLARE_MESSAGE_TABLE           \
 public:                                \
  static TMessageTable MessageTable();  \
                                        \
 private:
#define DECLARE_PUBLISHED_TABLE                         \
 public:                                                \
  static const TPublishedTable* PublishedTable();       \
                                                        \
 private:

#define DEFINE_METACLASS(Cls)                                                                         \
  static_assert(std::is_base_of_v<Cls::TMetaParent, Cls> && !std::is_same_v<Cls::TMetaParent, Cls>,  \
                #Cls " derives from the parent its metaclass names");                                 \
  constinit const TMetaClass Cls::ClassMeta{#Cls, Cls::TMetaParent::StaticClass(),                    \
                                            &rtl_detail::Construct<Cls>, &Cls::MessageTable,          \
                                            &Cls::PublishedTable};

#define BEGIN_MESSAGE_TABLE(Cls)    \
  TMessageTable Cls::MessageTable() { \
    static const TMessageEntry entries[] = {
#define MESSAGE_HANDLER(Number, Method) {static_cast<Cardinal>(Number), &rtl_detail::MessageThunk<Method>::Call},
#define END_MESSAGE_TABLE                                             \
  }                                                                   \
  ;                                                                   \
  return TMessageTable{entries, sizeof(entries) / sizeof(entries[0])}; \
  }

class TObject {
 public:
  using TFactoryArg = void;

  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TMetaClass ClassMeta;
  static constexpr TClass StaticClass() { return &ClassMeta; }
  static TMessageTable MessageTable() { return {}; }
  static const TPublishedTable* PublishedTable() { return nullptr; }
  virtual TClass ClassType() const { return &ClassMeta; }

  AnsiString ClassName() const;
  TClass ClassParent() const;
  bool InheritsFrom(TClass other) const;

  // Calls the handler for the message's number found first up the class chain, else DefaultHandler.
  // The message record begins with its 32-bit number.
  virtual void Dispatch(void* message);
  virtual void DefaultHandler(void* message) {}

 protected:
  // The "inherited" call of a message handler: continues the search above the class `from`.
  void InheritedDispatch(TClass from, void* message);
};

// The type test of the system's code: "obj is TFoo".
template <typename C>
bool Is(const TObject* obj) {
  return obj != nullptr && obj->InheritsFrom(C::StaticClass());
}

// The class registry that virtual construction by name uses (stored forms name their classes).
void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
TClass GetClass(const AnsiString& name);   // null when not registered
TClass FindClass(const AnsiString& name);  // raises EClassNotFound when not registered

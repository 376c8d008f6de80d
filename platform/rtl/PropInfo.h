#pragma once
// Published-property metadata: what the component reader and writer know of a class. A class
// declares its table in its header (DECLARE_PUBLISHED_TABLE, see Object.h) and lists its published
// properties (and, for roots such as forms, the methods events may be bound to by name) once, in
// its .cpp:
//
//   BEGIN_PUBLISHED_TABLE(TSplitter)
//     Prop("Control", &Self::FControl, &Self::SetControl),
//     Prop("MinSize", &Self::FMinSize, &Self::SetMinSize).Default(30),
//     Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true).Stored(&Self::IsVisibleStored),
//     Prop("Font", &Self::FFont),
//   PUBLISHED_METHODS
//     Method("SplitterMoved", &Self::SplitterMoved),
//   END_PUBLISHED_TABLE
//
// The kind of a property follows from its C++ type: integers are ordinals, bool and enumerations are
// written by name (DECLARE_ENUM_NAMES gives an enumeration its names), Set<E> as a set of names,
// floating types as floats, AnsiString/WideString as strings, pointers to TPersistent descendants as
// objects (a TComponent descendant is a component reference, anything else is owned and streamed by
// its own properties), and std::function events as methods. A property equal to its default is not
// written; strings, floats, references and events have the empty value as their default.
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/rtl/EnumInfo.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Set.h"

enum class TTypeKind { tkInteger, tkInt64, tkChar, tkEnumeration, tkSet, tkFloat, tkString, tkWString, tkClass, tkMethod };
enum class TFloatType { ftSingle, ftDouble, ftExtended };

// A published method of a root class: binds an event of the matching signature to the root.
struct TMethodInfo {
  const char* Name;
  const std::type_info* EventType;  // the std::function type the method fits
  std::function<void(TObject* Root, void* Event)> Bind;
  std::function<bool(const void* Event, const TObject* Root)> IsBoundIn;
};

struct TPropInfo {
  const char* Name = "";
  TTypeKind Kind = TTypeKind::tkInteger;
  const TEnumInfo* EnumInfo = nullptr;  // enumerations and sets
  const TIdentMap* Idents = nullptr;    // integers written by name where a name exists
  TClass PropClass = nullptr;           // tkClass: the declared class
  TFloatType FloatType = TFloatType::ftExtended;
  bool HasDefault = false;
  Int64 DefaultValue = 0;
  std::function<bool(TObject*)> IsStored;  // null: always stored

  std::function<Int64(TObject*)> GetOrd;  // integers, chars, enumerations, sets (the bits)
  std::function<void(TObject*, Int64)> SetOrd;
  std::function<Extended(TObject*)> GetFloat;
  std::function<void(TObject*, Extended)> SetFloat;
  std::function<AnsiString(TObject*)> GetStr;
  std::function<void(TObject*, const AnsiString&)> SetStr;
  std::function<WideString(TObject*)> GetWStr;
  std::function<void(TObject*, const WideString&)> SetWStr;
  std::function<TObject*(TObject*)> GetObject;
  std::function<void(TObject*, TObject*)> SetObject;  // raises EReadError for an object of the wrong class
  const std::type_info* EventType = nullptr;          // tkMethod
  std::function<const void*(TObject*)> GetEvent;       // points at the std::function
  std::function<void(TObject*, const TMethodInfo*, TObject* Root)> SetEvent;  // null method clears

  bool Writable() const { return SetOrd || SetFloat || SetStr || SetWStr || SetObject || SetEvent; }

  // An integer, bool, character, enumeration member or Set.
  template <class V>
  TPropInfo Default(V Value) && {
    HasDefault = true;
    if constexpr (requires { Value.Bits(); }) DefaultValue = static_cast<Int64>(Value.Bits());
    else DefaultValue = static_cast<Int64>(Value);
    return std::move(*this);
  }
  // Always written, whatever the value.
  TPropInfo NoDefault() && {
    HasDefault = false;
    return std::move(*this);
  }
  template <class C>
  TPropInfo Stored(bool (C::*Pred)() const) && {
    IsStored = [Pred](TObject* o) { return (static_cast<C*>(o)->*Pred)(); };
    return std::move(*this);
  }
  template <class C>
  TPropInfo Stored(bool (C::*Pred)()) && {
    IsStored = [Pred](TObject* o) { return (static_cast<C*>(o)->*Pred)(); };
    return std::move(*this);
  }
  TPropInfo Stored(bool Value) && {
    IsStored = [Value](TObject*) { return Value; };
    return std::move(*this);
  }
  TPropInfo WithIdents(const TIdentMap& Map) && {
    Idents = &Map;
    return std::move(*this);
  }
};

struct TPublishedTable {
  TPublishedTable(std::vector<TPropInfo> AProps, std::vector<TMethodInfo> AMethods = {})
      : Props(std::move(AProps)), Methods(std::move(AMethods)) {}
  std::vector<TPropInfo> Props;
  std::vector<TMethodInfo> Methods;
};

#define BEGIN_PUBLISHED_TABLE(Cls)                \
  const TPublishedTable* Cls::PublishedTable() {  \
    using Self [[maybe_unused]] = Cls;            \
    static const TPublishedTable table{{
#define PUBLISHED_METHODS \
  }                       \
  , {
#define END_PUBLISHED_TABLE \
  }                         \
  }                         \
  ;                         \
  return &table;            \
  }

// The published properties of a class in streaming order: ancestors' first, each class's in
// declaration order; a property a descendant declares again keeps its place with the new entry.
std::vector<const TPropInfo*> GetPropList(TClass Class);
// Searched from the class up; null when none.
const TPropInfo* GetPropInfo(TClass Class, const AnsiString& Name);
const TMethodInfo* FindPublishedMethod(TClass Class, const AnsiString& Name);
// The name of the published method of Root's class that the event holds bound to Root, "" when none.
AnsiString PublishedMethodName(const TPropInfo& Prop, TObject* Instance, TObject* Root);
// Whether a tkClass property holds a component reference (a TComponent descendant) rather than an
// object of its own.
bool IsComponentReference(const TPropInfo& Prop);

#include "platform/rtl/PropBuilders.h"

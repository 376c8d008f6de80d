/*
 * Turns pointers to fields, getters and setters into the type-erased functions of TPropInfo and
 * TMethodInfo. Prop derives the class C and value type T through Getter, wraps the setter with
 * MakeSetter, and then one if constexpr chain chooses the kind from T and fills the accessors of
 * that kind. Method pairs two functions, one that binds an event to a root and one that later
 * recognises such a binding through TBoundMethod. The wrappers receive a plain TObject and use
 * static_cast without a check, so the object passed must really be a C.
 */
#pragma once
// The templates behind Prop(...) and Method(...) of PropInfo.h: they read the C++ types of the
// accessors and fill the metadata with small functions that call them.
#include <functional>
#include <memory>

#include "platform/rtl/Exceptions.h"

namespace prop_detail {

template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<Set<E>> : std::true_type {
  using Enum = E;
};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class U>
struct IsUniquePtr<std::unique_ptr<U>> : std::true_type {
  using Pointee = U;
};

template <class T>
struct IsEvent : std::false_type {};
template <class R, class... A>
struct IsEvent<std::function<R(A...)>> : std::true_type {};

// A field, or a getter member function.
template <class G>
struct Getter;
template <class C, class T>
struct Getter<T C::*> {
  using Class = C;
  using Type = T;
  // Returns a reference to the field itself, not a copy: unique_ptr fields cannot be copied, and
  // GetEvent needs the address of the stored event.
  static const T& Get(T C::*g, C* o) { return o->*g; }
};
template <class C, class R>
struct Getter<R (C::*)() const> {
  using Class = C;
  using Type = std::remove_cvref_t<R>;
  // Member function getters yield a value even when they return a reference, because Type has
  // const and reference removed.
  static Type Get(R (C::*g)() const, C* o) { return (o->*g)(); }
};
// A reader that resolves its value through state the object keeps (styles asking their controller).
template <class C, class R>
struct Getter<R (C::*)()> {
  using Class = C;
  using Type = std::remove_cvref_t<R>;
  static Type Get(R (C::*g)(), C* o) { return (o->*g)(); }
};

// A field, a setter member function, or nullptr for a property that is only read.
template <class C, class T, class S>
std::function<void(TObject*, T)> MakeSetter(S s) {
  if constexpr (std::is_null_pointer_v<S>) {
    // An empty std::function tests false; Prop relies on that to leave the setters of a read-only
    // property empty, and Writable then reports false.
    return {};
  } else if constexpr (std::is_member_object_pointer_v<S>) {
    return [s](TObject* o, T v) { static_cast<C*>(o)->*s = std::move(v); };
  } else {
    return [s](TObject* o, T v) { (static_cast<C*>(o)->*s)(std::move(v)); };
  }
}

// Depends on T, so the static_assert using it fires only when a type reaches the last branch of
// Prop, not whenever the template is parsed.
template <class T>
inline constexpr bool AlwaysFalse = false;

// A named callable instead of a lambda, so that Method can get it back out of a std::function by
// type and compare Self and Fn.
template <class C, class R, class... A>
struct TBoundMethod {
  C* Self;
  R (C::*Fn)(A...);
  R operator()(A... a) const { return (Self->*Fn)(std::forward<A>(a)...); }
};

}  // namespace prop_detail

template <class G, class S>
TPropInfo Prop(const char* Name, G Get, S SetFn) {
  using GT = prop_detail::Getter<G>;
  using C = typename GT::Class;
  using T = typename GT::Type;
  // Name is kept as a bare pointer here and in the error lambdas, so it must outlive the metadata,
  // as a string literal does.
  TPropInfo p;
  p.Name = Name;
  // decltype(auto) passes on the reference from a field getter; plain auto would copy the field
  // and break the unique_ptr and event branches.
  auto get = [Get](TObject* o) -> decltype(auto) { return GT::Get(Get, static_cast<C*>(o)); };
  auto set = prop_detail::MakeSetter<C, T>(SetFn);
  // Builds an ordinal setter from a conversion out of Int64, or an empty function when the
  // property has no setter.
  auto ordSetter = [set](auto convert) -> std::function<void(TObject*, Int64)> {
    if (!set) return {};
    return [set, convert](TObject* o, Int64 v) { set(o, convert(v)); };
  };
  // bool and AnsiChar are integral types too, so they must be tested before the is_integral branch
  // or they would be streamed as numbers.
  if constexpr (std::is_same_v<T, bool>) {
    p.Kind = TTypeKind::tkEnumeration;
    p.EnumInfo = &BooleanEnumInfo();
    p.GetOrd = [get](TObject* o) -> Int64 { return get(o) ? 1 : 0; };
    p.SetOrd = ordSetter([](Int64 v) { return v != 0; });
  } else if constexpr (std::is_same_v<T, AnsiChar>) {
    p.Kind = TTypeKind::tkChar;
    // The cast to Byte keeps the ordinal in 0..255: where char is signed, the character 0xE9 gives
    // 233 instead of -23.
    p.GetOrd = [get](TObject* o) -> Int64 { return static_cast<Byte>(get(o)); };
    p.SetOrd = ordSetter([](Int64 v) { return static_cast<AnsiChar>(v); });
  } else if constexpr (std::is_enum_v<T>) {
    p.Kind = TTypeKind::tkEnumeration;
    p.EnumInfo = &GetEnumInfo(T{});
    p.GetOrd = [get](TObject* o) -> Int64 { return static_cast<Int64>(get(o)); };
    p.SetOrd = ordSetter([](Int64 v) { return static_cast<T>(v); });
  } else if constexpr (prop_detail::IsSet<T>::value) {
    p.Kind = TTypeKind::tkSet;
    p.EnumInfo = &GetEnumInfo(typename prop_detail::IsSet<T>::Enum{});
    p.GetOrd = [get](TObject* o) -> Int64 { return static_cast<Int64>(get(o).Bits()); };
    p.SetOrd = ordSetter([](Int64 v) { return T::FromBits(static_cast<std::uint64_t>(v)); });
  } else if constexpr (std::is_integral_v<T>) {
    // Only the size decides, not the sign: a 32-bit unsigned 4294967295 is tkInteger and still
    // fits the Int64 that GetOrd returns.
    p.Kind = sizeof(T) <= 4 ? TTypeKind::tkInteger : TTypeKind::tkInt64;
    p.GetOrd = [get](TObject* o) -> Int64 { return static_cast<Int64>(get(o)); };
    p.SetOrd = ordSetter([](Int64 v) { return static_cast<T>(v); });
  } else if constexpr (std::is_floating_point_v<T>) {
    p.Kind = TTypeKind::tkFloat;
    p.FloatType = sizeof(T) == sizeof(float)    ? TFloatType::ftSingle
                  : sizeof(T) == sizeof(double) ? TFloatType::ftDouble
                                                : TFloatType::ftExtended;
    p.GetFloat = [get](TObject* o) -> Extended { return get(o); };
    if (set) p.SetFloat = [set](TObject* o, Extended v) { set(o, static_cast<T>(v)); };
  } else if constexpr (std::is_same_v<T, AnsiString>) {
    p.Kind = TTypeKind::tkString;
    p.GetStr = [get](TObject* o) -> AnsiString { return get(o); };
    if (set) p.SetStr = [set](TObject* o, const AnsiString& v) { set(o, v); };
  } else if constexpr (std::is_same_v<T, WideString>) {
    p.Kind = TTypeKind::tkWString;
    p.GetWStr = [get](TObject* o) -> WideString { return get(o); };
    if (set) p.SetWStr = [set](TObject* o, const WideString& v) { set(o, v); };
  } else if constexpr (std::is_pointer_v<T>) {
    using U = std::remove_cv_t<std::remove_pointer_t<T>>;
    static_assert(std::is_base_of_v<TObject, U>, "object properties hold TObject descendants");
    p.Kind = TTypeKind::tkClass;
    p.PropClass = U::StaticClass();
    p.GetObject = [get](TObject* o) -> TObject* { return const_cast<U*>(get(o)); };
    if (set)
      p.SetObject = [set, Name](TObject* o, TObject* v) {
        // The class is checked at run time before the downcast to T, since the object comes in as
        // a TObject; null passes and clears the reference.
        if (v != nullptr && !v->InheritsFrom(U::StaticClass()))
          throw EReadError(AnsiString("Invalid property value: ") + v->ClassName() + " does not fit " + Name);
        set(o, static_cast<T>(v));
      };
  } else if constexpr (prop_detail::IsUniquePtr<T>::value) {
    // An object the instance owns: streamed by its own properties, never replaced by the reader.
    using U = typename prop_detail::IsUniquePtr<T>::Pointee;
    p.Kind = TTypeKind::tkClass;
    p.PropClass = U::StaticClass();
    // Lends the raw pointer while the field keeps ownership; SetObject stays empty, so Writable is
    // false for such a property.
    p.GetObject = [get](TObject* o) -> TObject* { return get(o).get(); };
  } else if constexpr (prop_detail::IsEvent<T>::value) {
    static_assert(std::is_member_object_pointer_v<G>, "an event property reads its field");
    p.Kind = TTypeKind::tkMethod;
    p.EventType = &typeid(T);
    // Exposes the address of the field, which is valid only as long as the instance lives; a
    // getter returning by value would leave it dangling, hence the static_assert.
    p.GetEvent = [get](TObject* o) -> const void* { return &get(o); };
    if (set)
      p.SetEvent = [set, Name](TObject* o, const TMethodInfo* m, TObject* root) {
        T event;
        if (m != nullptr) {
          // Bind writes through a void pointer cast to its own function type, so the types must be
          // equal before it is called.
          if (*m->EventType != typeid(T))
            throw EReadError(AnsiString("Method ") + m->Name + " does not fit event " + Name);
          m->Bind(root, &event);
        }
        set(o, std::move(event));
      };
  } else {
    static_assert(prop_detail::AlwaysFalse<T>, "no published property kind for this type");
  }
  return p;
}

// A property read from and written to a field.
template <class F>
  requires std::is_member_object_pointer_v<F>
TPropInfo Prop(const char* Name, F Field) {
  return Prop(Name, Field, Field);
}

template <class C, class R, class... A>
TMethodInfo Method(const char* Name, R (C::*Fn)(A...)) {
  using F = std::function<R(A...)>;
  using B = prop_detail::TBoundMethod<C, R, A...>;
  // Bind expects event to point at an F and root to be a C. In IsBoundIn, target returns null when
  // the event is empty or holds another kind of callable, such as a lambda, so only bindings made
  // by Bind for this method and root match.
  return TMethodInfo{
      Name, &typeid(F), [Fn](TObject* root, void* event) { *static_cast<F*>(event) = B{static_cast<C*>(root), Fn}; },
      [Fn](const void* event, const TObject* root) {
        const B* b = static_cast<const F*>(event)->template target<B>();
        return b != nullptr && static_cast<const TObject*>(b->Self) == root && b->Fn == Fn;
      }};
}

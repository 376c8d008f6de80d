#pragma once
// A set over a scoped or plain enumeration with at most 64 members, with the set operations the
// system's code uses (include, exclude, membership, union, difference, intersection).
#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <typename E>
class Set {
public:
  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> items) {
    for (E e : items) FBits |= Bit(e);
  }
  static constexpr Set FromBits(std::uint64_t bits) {
    Set s;
    s.FBits = bits;
    return s;
  }
  constexpr std::uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr Set& Include(E e) {
    FBits |= Bit(e);
    return *this;
  }
  constexpr Set& Exclude(E e) {
    FBits &= ~Bit(e);
    return *this;
  }
  constexpr Set operator+(Set o) const { return FromBits(FBits | o.FBits); }
  constexpr Set operator-(Set o) const { return FromBits(FBits & ~o.FBits); }
  constexpr Set operator*(Set o) const { return FromBits(FBits & o.FBits); }
  constexpr Set& operator+=(Set o) {
    FBits |= o.FBits;
    return *this;
  }
  constexpr Set& operator-=(Set o) {
    FBits &= ~o.FBits;
    return *this;
  }
  constexpr Set& operator*=(Set o) {
    FBits &= o.FBits;
    return *this;
  }
  constexpr bool operator==(const Set&) const = default;
  // Subset test, as "A <= B" reads in the system's code.
  constexpr bool operator<=(Set o) const { return (FBits & ~o.FBits) == 0; }

private:
  static constexpr std::uint64_t Bit(E e) {
    return std::uint64_t{1} << static_cast<std::underlying_type_t<E>>(e);
  }
  std::uint64_t FBits = 0;
};

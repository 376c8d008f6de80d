#pragma once
// A set of 32-bit keys in 2^Bits slots (the slot is Key and (SlotCount - 1)); keys sharing a slot
// form a chain. Counts the distinct colours of an image.
#include <memory>
#include <vector>

#include "platform/rtl/Object.h"

class THash1Item : public TObject {
  DECLARE_METACLASS(THash1Item, TObject)
 public:
  explicit THash1Item(Integer AKey) : Key(AKey) {}
  Integer Key;
  std::unique_ptr<THash1Item> Next;
};

class THash1 : public TObject {
  DECLARE_METACLASS(THash1, TObject)
 public:
  explicit THash1(Integer ABits);
  ~THash1() override;

  // 1 when Key was new, 0 when it was already present.
  Integer Insert(Integer Key);
  Integer Count() const { return FCount; }
  Integer Bits() const { return FBits; }

 private:
  enum : Byte { SlotEmpty = 0, SlotKey = 1, SlotChain = 2 };
  Integer FBits;
  Integer FCount = 0;
  std::vector<Integer> FKeys;
  std::vector<std::unique_ptr<THash1Item>> FChains;
  std::vector<Byte> FStates;
};

/*
 * Counts distinct keys while allocating as little as it can: a lone key sits in its slot's array
 * cell, and list items are made only when a second, different key lands there. Insert moves a slot
 * from empty to key to chain, never back, and keys stay until the destructor.
 */
#include "image/model/core/THash1.h"

#include "platform/rtl/Exceptions.h"

DEFINE_METACLASS(THash1)
DEFINE_METACLASS(THash1Item)

THash1::THash1(Integer ABits) : FBits(ABits) {
  if (ABits < 0 || ABits > 30) throw EInvalidOperation("Invalid hash size");
  const std::size_t slots = std::size_t(1) << ABits;
  FKeys.assign(slots, 0);
  FChains.resize(slots);
  FStates.assign(slots, SlotEmpty);
}

THash1::~THash1() {
  // Long chains are freed iteratively, not by a recursion as deep as the chain.
  for (auto& head : FChains)
    while (head) head = std::move(head->Next);
}

Integer THash1::Insert(Integer Key) {
  // The slot count is a power of two, so the mask keeps the low bits: with 8 bits, key 0x01020304
  // goes to slot 4. The cast to Cardinal lets negative keys work too.
  const std::size_t s = std::size_t(Cardinal(Key) & Cardinal(FStates.size() - 1));
  switch (FStates[s]) {
    case SlotEmpty:
      FKeys[s] = Key;
      FStates[s] = SlotKey;
      break;
    case SlotKey: {
      if (FKeys[s] == Key) return 0;
      auto first = std::make_unique<THash1Item>(FKeys[s]);
      first->Next = std::make_unique<THash1Item>(Key);
      FChains[s] = std::move(first);
      // The state changes only after both items exist, so a failed allocation leaves the slot as
      // it was.
      FStates[s] = SlotChain;
      break;
    }
    default: {
      THash1Item* item = FChains[s].get();
      for (;;) {
        if (item->Key == Key) return 0;
        if (!item->Next) break;
        item = item->Next.get();
      }
      item->Next = std::make_unique<THash1Item>(Key);
      break;
    }
  }
  ++FCount;
  return 1;
}

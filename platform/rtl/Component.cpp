#include "platform/rtl/Component.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>

#include "platform/rtl/BasicAction.h"
#include "platform/rtl/List.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/ValidIdent.h"

DEFINE_METACLASS(TComponent)

using enum TComponentStateFlag;

namespace {
// From the end: the newest go first, and an owner frees its components from the last.
void Erase(std::vector<TComponent*>& list, TComponent* item) {
  auto it = std::find(list.rbegin(), list.rend(), item);
  if (it != list.rend()) list.erase(std::next(it).base());
}

std::atomic<std::uint64_t> gNoticeWork{0};
}  // namespace

std::uint64_t TComponent::NoticeWork() { return gNoticeWork.load(std::memory_order_relaxed); }

// A component others watch through its owner is removed with the notice.
bool TComponent::QuietRemovalRefused(const TComponent* AOwner, const TComponent* AComponent) {
  return AComponent->FComponentState.Contains(csFreeNotification) ||
         (AOwner->FComponentState.Contains(csDesigning) && AOwner->FComponentState.Contains(csInline));
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Each one that asked learns of it while this component is still in place.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Erase(other->FFreeNotifies, this);
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner != nullptr) {
    // Freed while its owner goes (a control by its parent, before the owner's own round): the rule of
    // DestroyComponents, so that the owner does not tell each of thousands what the rest will not need.
    if (FOwner->FComponentState.Contains(csDestroying) && !QuietRemovalRefused(FOwner, this)) FOwner->Remove(this);
    else FOwner->RemoveComponent(this);
  }
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* instance = FComponents.back();
    // One that others watch through this owner is removed with the notice; the rest quietly.
    if (QuietRemovalRefused(this, instance))
      RemoveComponent(instance);
    else
      Remove(instance);
    delete instance;
  }
}

TComponent* TComponent::FindComponent(const AnsiString& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (FOwner == nullptr || AComponent->FOwner != FOwner) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
      FFreeNotifies.push_back(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  Erase(FFreeNotifies, AComponent);
  Erase(AComponent->FFreeNotifies, this);
}

void TComponent::HearInserts() {
  // The owners above already hear once one does: each is on its own owner's list.
  for (TComponent* c = this; c != nullptr && !c->FHearsInserts; c = c->FOwner) {
    c->FHearsInserts = true;
    if (c->FOwner != nullptr) c->FOwner->AddHearer(c);
  }
}

// AComponent, owned here, has begun to hear: the hearers stay in the order of the components, at
// once for the newest (one asking while it is made).
void TComponent::AddHearer(TComponent* AComponent) {
  if (!FComponents.empty() && FComponents.back() == AComponent) {
    FInsertHearers.push_back(AComponent);
    return;
  }
  ListHearers();
}

void TComponent::ListHearers() {
  FInsertHearers.clear();
  for (TComponent* c : FComponents)
    if (c->FHearsInserts) FInsertHearers.push_back(c);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  if (AComponent->FHearsInserts) {
    FInsertHearers.push_back(AComponent);
    HearInserts();
  }
}

void TComponent::Remove(TComponent* AComponent) {
  AComponent->FOwner = nullptr;
  Erase(FComponents, AComponent);
  if (AComponent->FHearsInserts) Erase(FInsertHearers, AComponent);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent->FOwner == this) return;
  ValidateRename(AComponent, AnsiString(), AComponent->FName);
  // Owned twice would mean freed twice.
  if (AComponent->FOwner != nullptr) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  ValidateRename(AComponent, AComponent->FName, AnsiString());
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent != nullptr) RemoveFreeNotification(AComponent);
  const std::vector<TComponent*>& told = Operation == opInsert ? FInsertHearers : FComponents;
  gNoticeWork.fetch_add(told.size(), std::memory_order_relaxed);
  // A handler may remove components: walk down and stay inside the list.
  for (auto i = static_cast<Integer>(told.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<Integer>(told.size())) {
      i = static_cast<Integer>(told.size());
      continue;
    }
    told[i]->Notification(AComponent, Operation);
  }
}

bool TComponent::ExecuteAction(TBasicAction* Action) {
  if (Action == nullptr || !Action->HandlesTarget(this)) return false;
  Action->ExecuteTarget(this);
  return true;
}

bool TComponent::UpdateAction(TBasicAction* Action) {
  if (Action == nullptr || !Action->HandlesTarget(this)) return false;
  Action->UpdateTarget(this);
  return true;
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName) {
  // Also checked for a component about to be inserted, so that no owner holds a name twice.
  if (AComponent != nullptr && !SameText(CurName, NewName) && FindComponent(NewName) != nullptr)
    throw EComponentError("A component named %s already exists", {NewName});
}

void TComponent::SetName(const AnsiString& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("Component name \"%s\" is not a valid identifier", {NewName});
  if (FOwner != nullptr) FOwner->ValidateRename(this, FName, NewName);
  else ValidateRename(nullptr, FName, NewName);
  ChangeName(NewName);
}

TComponent* TComponent::Components(Integer Index) const {
  if (Index < 0 || Index >= ComponentCount()) TList::Error(SListIndexError, Index);
  return FComponents[Index];
}

Integer TComponent::ComponentIndex() const {
  if (FOwner == nullptr) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

void TComponent::SetComponentIndex(Integer Value) {
  Integer current = ComponentIndex();
  if (current < 0) return;
  auto& list = FOwner->FComponents;
  Value = std::clamp(Value, 0, static_cast<Integer>(list.size()) - 1);
  if (Value == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + Value, this);
  if (FHearsInserts) FOwner->ListHearers();
}

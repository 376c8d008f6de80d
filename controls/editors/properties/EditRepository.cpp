/*
 * Keeps shared editor settings in repository items and passes their changes on to listeners. An
 * item makes its Properties on first use and turns their OnPropertiesChanged into a
 * PropertiesChanged call on its listeners. SetRepository keeps the item's repository pointer and
 * the repository's list in step; the item's destructor leaves through it, which is what lets the
 * repository's destructor delete items until none is left.
 */
#include "controls/editors/properties/EditRepository.h"

#include <algorithm>

#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"

DEFINE_METACLASS(TuiEditRepositoryItem)
DEFINE_METACLASS(TuiEditRepository)

BEGIN_PUBLISHED_TABLE(TuiEditRepositoryItem)
  Prop("Properties", &Self::Properties, &Self::SetProperties),
  Prop("PropertiesEvents", &Self::PropertiesEvents),
END_PUBLISHED_TABLE

// ---- TuiEditRepositoryItem ----

TuiEditRepositoryItem::~TuiEditRepositoryItem() {
  // Listeners are told while the Properties still exist. The index is checked again because
  // ItemRemoved may detach several: if three listeners shrink to one, index 1 is skipped and 0 is
  // still told.
  for (std::size_t i = FListeners.size(); i-- > 0;)
    if (i < FListeners.size()) FListeners[i]->ItemRemoved(this);
  SetRepository(nullptr);
  FProperties.reset();
}

TuiCustomEditProperties* TuiEditRepositoryItem::Properties() {
  if (!FProperties) {
    FProperties.reset(static_cast<TuiCustomEditProperties*>(PropertiesClass()->Create(this)));
    FProperties->OnPropertiesChanged = [this](TObject*) { NotifyListeners(); };
  }
  return FProperties.get();
}

void TuiEditRepositoryItem::NotifyListeners() {
  // Walked by index from the end: a listener may detach itself while told.
  for (std::size_t i = FListeners.size(); i-- > 0;)
    if (i < FListeners.size()) FListeners[i]->PropertiesChanged(this);
}

void TuiEditRepositoryItem::AttachListener(IuiEditRepositoryItemListener* AListener) {
  if (std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end()) FListeners.push_back(AListener);
}

void TuiEditRepositoryItem::DetachListener(IuiEditRepositoryItemListener* AListener) {
  FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), AListener), FListeners.end());
}

void TuiEditRepositoryItem::ItemNameBase(AnsiString& S) {
  static const AnsiString kBase = "TuiEditRepository";
  const AnsiString name = ClassName();
  const auto at = name.find(kBase);
  if (at == AnsiString::npos) {
    S.clear();
    return;
  }
  // For class TuiEditRepositoryItem in a repository named Repo1 this gives Repo1Item; without a
  // repository, just Item.
  S = (FRepository ? FRepository->Name() : AnsiString()) + name.substr(at + kBase.size());
}

void TuiEditRepositoryItem::SetRepository(TuiEditRepository* Value) {
  if (FRepository == Value) return;
  if (FRepository) FRepository->RemoveItem(this);
  FRepository = Value;
  if (FRepository) FRepository->AddItem(this);
}

TComponent* TuiEditRepositoryItem::GetParentComponent() const { return FRepository; }

void TuiEditRepositoryItem::SetParentComponent(TComponent* Value) {
  // Ignored while loading, when ReadState joins the repository instead. A parent of another kind
  // casts to null and takes the item out of its repository.
  if (!ComponentState().Contains(TComponentStateFlag::csLoading))
    SetRepository(dynamic_cast<TuiEditRepository*>(Value));
}

void TuiEditRepositoryItem::ReadState(TReader* Reader) {
  TComponent::ReadState(Reader);
  SetRepository(dynamic_cast<TuiEditRepository*>(Reader->Parent()));
}

// ---- TuiEditRepository ----

TuiEditRepository::~TuiEditRepository() {
  while (!FItems.empty()) delete FItems.back();
}

TuiEditRepositoryItem* TuiEditRepository::NewItemOwnedBy(TClass AItemClass, TComponent* AOwner) {
  auto* item = static_cast<TuiEditRepositoryItem*>(AItemClass->Create(AOwner));
  // Joining does not depend on AOwner: the repository deletes the item even when another component
  // owns it.
  item->SetRepository(this);
  return item;
}

void TuiEditRepository::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Items owned by something other than Root are left out.
  for (TuiEditRepositoryItem* item : FItems)
    if (item->Owner() == Root) Proc(item);
}

void TuiEditRepository::AddItem(TuiEditRepositoryItem* AItem) {
  if (std::find(FItems.begin(), FItems.end(), AItem) == FItems.end()) FItems.push_back(AItem);
}

void TuiEditRepository::RemoveItem(TuiEditRepositoryItem* AItem) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), AItem), FItems.end());
}

#include "platform/rtl/Collection.h"

#include "platform/rtl/NumberText.h"

DEFINE_METACLASS(TCollectionItem)
DEFINE_METACLASS(TCollection)
DEFINE_METACLASS(TOwnedCollection)

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (FCollection != nullptr) FCollection->RemoveItem(this);
  if (Value != nullptr) Value->InsertItem(this);
}

Integer TCollectionItem::Index() const {
  return FCollection != nullptr ? FCollection->FItems.IndexOf(const_cast<TCollectionItem*>(this)) : -1;
}

void TCollectionItem::SetIndex(Integer Value) {
  Integer current = Index();
  if (current >= 0 && current != Value) {
    FCollection->FItems.Move(current, Value);
    Changed(true);
  }
}

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection != nullptr && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

AnsiString TCollectionItem::GetNamePath() {
  if (FCollection == nullptr) return ClassName();
  return FCollection->GetNamePath() + "[" + IntToStr(Index()) + "]";
}

TCollection::TCollection(TClass ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
  FUpdateCount = 1;
  Clear();
}

TCollectionItem* TCollection::Add() {
  TObject* obj = FItemClass->Create(this);
  auto* item = dynamic_cast<TCollectionItem*>(obj);
  if (item == nullptr || item->FCollection != this) {
    delete obj;
    throw EInvalidCast("Invalid class typecast");
  }
  return item;
}

TCollectionItem* TCollection::Insert(Integer Index) {
  TCollectionItem* item = Add();
  try {
    item->SetIndex(Index);
  } catch (...) {
    delete item;
    throw;
  }
  return item;
}

void TCollection::Delete(Integer Index) {
  TCollectionItem* item = Items(Index);
  Notify(item, cnDeleting);
  delete item;
}

void TCollection::Clear() {
  if (FItems.Count() == 0) return;
  BeginUpdate();
  try {
    while (FItems.Count() > 0) delete static_cast<TCollectionItem*>(FItems.Last());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  if (source == this) return;
  BeginUpdate();
  try {
    Clear();
    for (Integer i = 0; i < source->Count(); ++i) Add()->Assign(source->Items(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::EndUpdate() {
  --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

TCollectionItem* TCollection::FindItemID(Integer ID) const {
  for (Integer i = 0; i < FItems.Count(); ++i)
    if (Items(i)->FID == ID) return Items(i);
  return nullptr;
}

AnsiString TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  if (owner == nullptr || FPropName.empty()) return ClassName();
  AnsiString ownerPath = owner->GetNamePath();
  return ownerPath.empty() ? ClassName() : ownerPath + "." + FPropName;
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.Add(Item);
  Item->FCollection = this;
  Item->FID = FNextID++;
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  Notify(Item, cnExtracting);
  if (FItems.Count() > 0 && FItems.Last() == Item) FItems.Delete(FItems.Count() - 1);
  else FItems.Remove(Item);
  Item->FCollection = nullptr;
  Changed();
}

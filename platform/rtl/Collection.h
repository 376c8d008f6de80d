#pragma once
// A collection owns items of one class (ItemClass) that are created through it or given it in
// their constructor. Items carry a unique ID and a settable Index (setting it moves the item);
// changes reach the collection's Update hook, once per EndUpdate while updating.
#include "platform/rtl/List.h"
#include "platform/rtl/Persistent.h"

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  DECLARE_METACLASS(TCollectionItem, TPersistent)
 public:
  // ItemClass->Create(collection) constructs a descendant through its (TCollection*) constructor.
  using TFactoryArg = TCollection;

  // Joins Collection at the end. The collection hears of the item (Notify, Update) from this
  // constructor, before a descendant's constructor has run.
  explicit TCollectionItem(TCollection* Collection);
  // Leaves the collection.
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item to another collection (or to none).
  void SetCollection(TCollection* Value);
  Integer ID() const { return FID; }
  Integer Index() const;
  // Raises EListError for an index outside the collection.
  virtual void SetIndex(Integer Value);
  AnsiString DisplayName() const { return GetDisplayName(); }
  virtual void SetDisplayName(const AnsiString& Value) { Changed(false); }
  // "<collection's name path>[<index>]".
  AnsiString GetNamePath() override;
  TPersistent* GetOwner() override;

 protected:
  // Tells the collection that this item (or, with AllItems, every item) changed.
  void Changed(bool AllItems);
  virtual AnsiString GetDisplayName() const { return ClassName(); }

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  Integer FID = 0;
};

class TCollection : public TPersistent {
  DECLARE_METACLASS(TCollection, TPersistent)
 public:
  explicit TCollection(TClass ItemClass);
  // Frees the items (last first).
  ~TCollection() override;

  TCollectionItem* Add();
  // Adds an item and moves it to Index.
  TCollectionItem* Insert(Integer Index);
  void Delete(Integer Index);
  void Clear();
  // Replaces the items with copies of Source's items (each item's Assign does the copying).
  void Assign(TPersistent* Source) override;
  virtual void BeginUpdate() { ++FUpdateCount; }
  virtual void EndUpdate();
  TCollectionItem* FindItemID(Integer ID) const;

  Integer Count() const { return FItems.Count(); }
  TClass ItemClass() const { return FItemClass; }
  // Raises EListError for a bad index.
  TCollectionItem* Items(Integer Index) const { return static_cast<TCollectionItem*>(FItems.Items(Index)); }
  // Assigns Value to the item at Index.
  void SetItems(Integer Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }
  // "<owner's name path>.<PropName>", or the class name without an owner or a property name.
  AnsiString GetNamePath() override;
  // The name of the owner's property that holds this collection.
  const AnsiString& PropName() const { return FPropName; }
  void SetPropName(const AnsiString& Value) { FPropName = Value; }
  TPersistent* Owner() { return GetOwner(); }

 protected:
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
  // Item is the item that changed, or null when the whole collection did.
  virtual void Update(TCollectionItem* Item) {}
  // Update(null) unless updating.
  void Changed();
  Integer UpdateCount() const { return FUpdateCount; }

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  TClass FItemClass;
  TList FItems;
  Integer FUpdateCount = 0;
  Integer FNextID = 0;
  AnsiString FPropName;
};

// A collection that names its owner (for name paths and the designer's sake).
class TOwnedCollection : public TCollection {
  DECLARE_METACLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }

 private:
  TPersistent* FOwner;
};

#pragma once
// Shared editor settings: a repository holds items, each owning one Properties object that any
// number of editors use. Editors listen to their item and hear of changes (the last to listen
// first) and of the item going away.
#include <memory>
#include <vector>

#include "controls/editors/properties/EditProperties.h"

class TuiEditRepository;
class TuiEditRepositoryItem;

class IuiEditRepositoryItemListener {
 public:
  virtual ~IuiEditRepositoryItemListener() = default;
  virtual void ItemRemoved(TuiEditRepositoryItem* Sender) = 0;
  virtual void PropertiesChanged(TuiEditRepositoryItem* Sender) = 0;
};

class TuiEditRepositoryItem : public TComponent {
  DECLARE_METACLASS(TuiEditRepositoryItem, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiEditRepositoryItem(TComponent* AOwner) : TComponent(AOwner) {}
  ~TuiEditRepositoryItem() override;

  virtual void NotifyListeners();
  virtual void AttachListener(IuiEditRepositoryItemListener* AListener);
  virtual TClass PropertiesClass() { return TuiCustomEditProperties::StaticClass(); }
  virtual void ItemNameBase(AnsiString& S);
  virtual void DetachListener(IuiEditRepositoryItemListener* AListener);

  // Made on first use, of the item's Properties class.
  TuiCustomEditProperties* Properties();
  void SetProperties(TuiCustomEditProperties* Value) { Properties()->Assign(Value); }
  TuiEditRepository* Repository() const { return FRepository; }
  void SetRepository(TuiEditRepository* Value);
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return FRepository != nullptr; }
  Integer ListenerCount() const { return static_cast<Integer>(FListeners.size()); }

  // Lists the Properties' events for a designer; never called.
  TNotifyEvent PropertiesEvents;

 protected:
  void SetParentComponent(TComponent* Value) override;
  void ReadState(TReader* Reader) override;

 private:
  std::vector<IuiEditRepositoryItemListener*> FListeners;
  std::unique_ptr<TuiCustomEditProperties> FProperties;
  TuiEditRepository* FRepository = nullptr;
};

class TuiEditRepository : public TComponent {
  DECLARE_METACLASS(TuiEditRepository, TComponent)
 public:
  explicit TuiEditRepository(TComponent* AOwner) : TComponent(AOwner) {}
  ~TuiEditRepository() override;

  virtual TuiEditRepositoryItem* NewItem(TClass AItemClass) { return NewItemOwnedBy(AItemClass, this); }
  virtual TuiEditRepositoryItem* NewItemOwnedBy(TClass AItemClass, TComponent* AOwner);

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TuiEditRepositoryItem* Items(Integer AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)); }

 protected:
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 private:
  friend class TuiEditRepositoryItem;
  void AddItem(TuiEditRepositoryItem* AItem);
  void RemoveItem(TuiEditRepositoryItem* AItem);
  std::vector<TuiEditRepositoryItem*> FItems;
};

#pragma once
// Components: an owner owns and frees its components; a component may ask another to tell it
// when that one goes (FreeNotification), and an owner tells all it owns about components removed,
// and those that asked (HearInserts) about components inserted. Destruction runs in this order:
// csDestroying (for the whole owned tree), free notifications to everyone who asked, the owned
// components freed last first, then removal from the owner. A component is constructed with its
// owner (TClass->Create(owner) does the same).
//
// Notifications sent to a component while its own destructor runs reach TComponent's handling
// only: the descendant's part is already gone.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/Persistent.h"
#include "platform/rtl/Set.h"

enum class TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = Set<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

class TBasicAction;
class TComponent;
class TReader;
class TWriter;
using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
  DECLARE_METACLASS(TComponent, TPersistent)
 public:
  using TFactoryArg = TComponent;

  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  // Frees every owned component, last first.
  void DestroyComponents();
  // Marks this component and everything it owns as being destroyed.
  void Destroying();
  // The owned component with this name (compared case-insensitively), or null; null for "".
  TComponent* FindComponent(const AnsiString& AName) const;
  // Asks AComponent to call Notification(AComponent, opRemove) on this one before it goes (and the
  // other way round). Components of the same owner hear of each other through the owner instead.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);
  // Asks to hear of components inserted into this one's owner, and into the owners above it
  // (Notification with opInsert). An owner hears of its own inserts without asking; what it owns
  // hears of them only once asked, so that making thousands of components costs no square.
  void HearInserts();
  // Takes AComponent over (from its former owner, if any). Raises EComponentError when its name is
  // taken here.
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  TComponent* Owner() const { return FOwner; }
  Integer ComponentCount() const { return static_cast<Integer>(FComponents.size()); }
  // Raises EListError for a bad index.
  TComponent* Components(Integer Index) const;
  // The position among the owner's components, -1 without an owner.
  Integer ComponentIndex() const;
  // Moves within the owner's components; the index is clamped to the list.
  void SetComponentIndex(Integer Value);
  TComponentState ComponentState() const { return FComponentState; }
  const AnsiString& Name() const { return FName; }
  // Raises EComponentError for a name that is not an identifier or is taken among the owner's
  // components ("" is always allowed).
  virtual void SetName(const AnsiString& NewName);
  NativeInt Tag() const { return FTag; }
  void SetTag(NativeInt Value) { FTag = Value; }

  AnsiString GetNamePath() override { return FName; }
  TPersistent* GetOwner() override { return FOwner; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual bool HasParent() const { return false; }
  // Runs (or brings up to date) an action aimed at this component when the action handles it;
  // true when it did.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);

  // The notices every owner has passed on to its components so far; tests count it where its
  // growth matters.
  static std::uint64_t NoticeWork();

 protected:
  // AComponent was inserted into or is being removed from somewhere this component cares about.
  // The base forgets AComponent's free notification on opRemove and passes the news on to every
  // owned component, that of an insert only to those that asked (HearInserts).
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Runs after the component's properties were read; clears csLoading.
  virtual void Loaded();
  // Raises EComponentError when AComponent (owned here) may not take NewName.
  virtual void ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName);
  virtual void ChangeName(const AnsiString& NewName) { FName = NewName; }
  // For the component streaming: the children to write, and the parent to give a read child.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root) {}
  virtual void SetParentComponent(TComponent* Value) {}
  // The owner and parent the reader gives the children read under this component; null owner
  // means the root being read.
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  // A child read with a stored position is moved there.
  virtual void SetChildOrder(TComponent* Child, Integer Order) {}
  // Reads or writes this component's properties and children (TReader::ReadData/TWriter::WriteData).
  virtual void ReadState(TReader* Reader);
  virtual void WriteState(TWriter* Writer);

  TComponentState FComponentState;

 private:
  friend class TReader;
  friend class TWriter;
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void AddHearer(TComponent* AComponent);
  void ListHearers();
  static bool QuietRemovalRefused(const TComponent* AOwner, const TComponent* AComponent);

  TComponent* FOwner = nullptr;
  AnsiString FName;
  NativeInt FTag = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  // The owned components that asked to hear of inserts, in the order of FComponents.
  std::vector<TComponent*> FInsertHearers;
  bool FHearsInserts = false;
};

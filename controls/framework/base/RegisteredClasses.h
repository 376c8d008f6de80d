#pragma once
// The control library's base: persistent and component bases, the described-class registry and
// the class-to-class map ordered by inheritance, weak object links, the free notificator, the
// library's resource strings and a few small routines.
#include <functional>
#include <utility>
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/EnumInfo.h"
#include "platform/rtl/NotifyEvent.h"

enum TuiDirection { dirNone, dirLeft, dirRight, dirUp, dirDown };
DECLARE_ENUM_NAMES(TuiDirection, "dirNone", "dirLeft", "dirRight", "dirUp", "dirDown")

// A persistent object owned by another persistent (look-and-feels, styles, editor properties). It
// lives as long as its owner keeps it.
class TuiInterfacedPersistent : public TPersistent {
  DECLARE_METACLASS(TuiInterfacedPersistent, TPersistent)
 public:
  using TFactoryArg = TPersistent;
  explicit TuiInterfacedPersistent(TPersistent* AOwner) : FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }

 private:
  TPersistent* FOwner;
};

class TuiComponent : public TComponent {
  DECLARE_METACLASS(TuiComponent, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiComponent(TComponent* AOwner) : TComponent(AOwner) {}
  // Clears the object links that point here before the component goes.
  ~TuiComponent() override;
  // Marks the component as being destroyed (before the destructors of descendants run).
  void BeforeDestruction();

  TComponent* FakeComponentLink1 = nullptr;
  TComponent* FakeComponentLink2 = nullptr;
  TComponent* FakeComponentLink3 = nullptr;

 protected:
  void Loaded() override;
  // A linked component that goes is forgotten.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The designer's links to components this one depends on; none here.
  virtual void CollectFakeComponentLinks(std::vector<TComponent*>& AList) {}
  void RefreshFakeLinks();
};

// Class-to-class map kept with every item class after the classes it descends from, so that Find
// gives the most specific registration for a class.
struct TuiRegisteredClassListItemData {
  TClass ItemClass;
  TClass RegisteredClass;
};

class TuiRegisteredClassList : public TObject {
  DECLARE_METACLASS(TuiRegisteredClassList, TObject)
 public:
  ~TuiRegisteredClassList() override { Clear(); }
  // The caller sets AIndex to -1 first. True with the index of the last pair whose item class is
  // AItemClass or an ancestor; False with the lowest index of a descendant's pair, or -1.
  virtual bool Find(TClass AItemClass, Integer& AIndex) const;
  virtual void Register(TClass AItemClass, TClass ARegisteredClass);
  virtual void Unregister(TClass AItemClass, TClass ARegisteredClass);
  void Clear() { FItems.clear(); }
  Integer GetCount() const { return static_cast<Integer>(FItems.size()); }
  const TuiRegisteredClassListItemData& Items(Integer AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)); }

 private:
  std::vector<TuiRegisteredClassListItemData> FItems;
};

// Classes with descriptions ("Name|Hint"), for choosing an editor or hot-zone style by name.
class TuiRegisteredClasses : public TObject {
  DECLARE_METACLASS(TuiRegisteredClasses, TObject)
 public:
  explicit TuiRegisteredClasses(bool ARegisterClasses = false) : FRegisterClasses(ARegisterClasses) {}
  ~TuiRegisteredClasses() override { Clear(); }
  void Register(TClass AClass, const AnsiString& ADescription);
  void Unregister(TClass AClass);
  Integer GetCount() const { return static_cast<Integer>(FItems.size()); }
  TClass ClassAt(Integer AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)).second; }
  Integer IndexOf(TClass AClass) const;
  // The description up to its first bar.
  AnsiString DescriptionAt(Integer AIndex) const;
  // Compared case-sensitively; null when none.
  TClass FindByClassName(const AnsiString& AClassName) const;
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool Value);
  void Clear() { FItems.clear(); }

 protected:
  virtual Integer CompareItems(Integer AIndex1, Integer AIndex2) const;
  virtual void Sort();

 private:
  bool FRegisterClasses;
  bool FSorted = false;
  std::vector<std::pair<AnsiString, TClass>> FItems;
};

// A weak reference: Target becomes null when the linked object is destroyed (for TuiComponent
// and every object that calls ResetObjectLinks on its way out).
class TuiObjectLink : public TObject {
  DECLARE_METACLASS(TuiObjectLink, TObject)
 public:
  TObject* Target = nullptr;
};

TuiObjectLink* CreateObjectLink(TObject* AObject);
void FreeObjectLink(TuiObjectLink*& ALink);
// Holds an object link for a scope: Alive() turns false once the object is freed.
class TuiObjectLinkGuard {
 public:
  explicit TuiObjectLinkGuard(TObject* AObject) : FLink(CreateObjectLink(AObject)) {}
  ~TuiObjectLinkGuard() { FreeObjectLink(FLink); }
  TuiObjectLinkGuard(const TuiObjectLinkGuard&) = delete;
  TuiObjectLinkGuard& operator=(const TuiObjectLinkGuard&) = delete;
  bool Alive() const { return FLink != nullptr && FLink->Target != nullptr; }

 private:
  TuiObjectLink* FLink;
};
void ResetObjectLinks(TObject* AObject);
// Live links (the controller exists while this is above zero).
Integer ObjectLinkCount();

using TuiComponentFreedEvent = std::function<void(TObject* Sender, TComponent* AComponent)>;

// Reports components being freed that it was asked to watch.
class TuiFreeNotificator : public TComponent {
  DECLARE_METACLASS(TuiFreeNotificator, TComponent)
 public:
  explicit TuiFreeNotificator(TComponent* AOwner) : TComponent(AOwner) {}
  void WatchComponent(TComponent* AComponent);
  void UnwatchComponent(TComponent* AComponent);
  TuiComponentFreedEvent OnComponentFreed;

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;
};

// The library's resource strings by number.
AnsiString uiResourceText(Integer AResString);
// A locale item's text (LOCALE_*), or ADefault when the system does not know it.
AnsiString uiReadLocaleText(DWORD ALocale, DWORD AType, const AnsiString& ADefault);
// Byte length of the character starting at AIndex (1-based).
Integer uiCharByteCount(const AnsiString& S, Integer AIndex);
inline SIZE uiSize(Integer ACX, Integer ACY) { return SIZE{ACX, ACY}; }
// Rounded toward minus infinity.
Integer RangeMiddle(Integer ABound1, Integer ABound2);
void CallNotify(TObject* ASender, const TNotifyEvent& AEvent);
TPersistent* OwnerOfPersistent(TPersistent* APersistent);

// Start-up step: TuiComponent joins the streaming classes.
void InitRegisteredClassesUnit();
void DoneRegisteredClassesUnit();

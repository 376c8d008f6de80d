// TReader's component level: components, properties, collections, references and Loaded.
#include <memory>

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/GlobalComponents.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StrUtils.h"

using enum TComponentStateFlag;

namespace {
// ReadCollection uses this to tell an optional item index from the start of the item's property
// list.
bool IsIntegerTag(TValueType v) {
  return v == TValueType::vaInt8 || v == TValueType::vaInt16 || v == TValueType::vaInt32;
}

// Text for error messages: a named component reads like "Button1 (TButton)", while an unnamed
// component or any other persistent object gives just its class name.
AnsiString Describe(TPersistent* Instance) {
  if (auto* c = dynamic_cast<TComponent*>(Instance); c != nullptr && !c->Name().empty())
    return c->Name() + " (" + c->ClassName() + ")";
  return Instance->ClassName();
}

// Restores the reader's owner and parent when a level of children is done.
struct TSavedOwnerParent {
  TSavedOwnerParent(TComponent*& owner, TComponent*& parent) : O(owner), P(parent), SavedO(owner), SavedP(parent) {}
  ~TSavedOwnerParent() {
    O = SavedO;
    P = SavedP;
  }
  // References to the reader's own fields, so the destructor writes the saved values back into the
  // reader on a normal return and on an exception alike.
  TComponent*& O;
  TComponent*& P;
  TComponent* SavedO;
  TComponent* SavedP;
};
}  // namespace

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  ReadSignature();
  Set<TFilerFlag> flags;
  Integer childPos;
  ReadPrefix(flags, childPos);
  const AnsiString className = ReadStr();
  const AnsiString name = ReadStr();
  // Holds a root made here until the read has succeeded; a root passed in by the caller is never
  // put here, so a failure does not free it.
  std::unique_ptr<TComponent> created;
  if (Root == nullptr) {
    const TClass cls = FindClass(className);
    if (!cls->InheritsFrom(TComponent::StaticClass())) Error("Class " + className + " is not a component");
    created.reset(static_cast<TComponent*>(cls->Create(nullptr)));
    Root = created.get();
  }
  FRoot = FLookupRoot = Root;
  FOwner = Root;
  FParent = nullptr;
  FFixups.clear();
  FLoaded.clear();
  try {
    Root->FComponentState += {csLoading, csReading};
    // The root goes in before its children are read, so Loaded runs from the outside in: a form,
    // then its panel, then the button on that panel.
    FLoaded.push_back(Root);
    if (!SameText(Root->Name(), name)) SetCompName(Root, name);
    Root->ReadState(this);
    Root->FComponentState.Exclude(csReading);
    // References are set before the first Loaded call, so every Loaded finds them already in
    // place.
    ResolveFixups();
    // Loaded may create or free components; walk a copy.
    const std::vector<TComponent*> loaded = std::move(FLoaded);
    FLoaded.clear();
    for (TComponent* c : loaded) c->Loaded();
  } catch (...) {
    FFixups.clear();
    Abandon(0);
    throw;  // `created` frees a root made here, and everything it owns
  }
  created.release();
  return Root;
}

// Touches each listed component, so it must run before any of them is deleted. Shortening the list
// also keeps an outer ReadComponent, unwinding from the same error, from reaching components an
// inner one has freed.
void TReader::Abandon(std::size_t Mark) {
  for (std::size_t i = Mark; i < FLoaded.size(); ++i) FLoaded[i]->FComponentState -= {csLoading, csReading};
  FLoaded.resize(std::min(Mark, FLoaded.size()));
}

// An Exception raised by SetName becomes a read error with the same message; one that is already
// an EReadError passes through unchanged, which is why its handler comes first.
void TReader::SetCompName(TComponent* Component, const AnsiString& Name) {
  try {
    Component->SetName(Name);
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& e) {
    Error(e.Message());
  }
}

TComponent* TReader::ReadComponent(TComponent* Component) {
  TNesting nesting(*this);
  Set<TFilerFlag> flags;
  Integer childPos;
  ReadPrefix(flags, childPos);
  const AnsiString className = ReadStr();
  const AnsiString name = ReadStr();
  TComponent* result = Component;
  bool created = false;
  // An inherited component must already exist under the current owner and is looked up by name;
  // the class name from the stream is not used for it.
  if (result == nullptr && flags.Contains(TFilerFlag::ffInherited)) {
    result = FOwner != nullptr ? FOwner->FindComponent(name) : nullptr;
    if (result == nullptr) Error("Ancestor for '" + name + "' not found");
  }
  if (result == nullptr) {
    const TClass cls = GetClass(className);
    if (cls == nullptr) throw EClassNotFound("Class " + className + " not found");
    if (!cls->InheritsFrom(TComponent::StaticClass())) Error("Class " + className + " is not a component");
    result = static_cast<TComponent*>(cls->Create(FOwner));
    created = true;
  }
  // These marks record how long both lists were before this component, so a failure can undo its
  // own entries and those of everything nested in it.
  const std::size_t loadedMark = FLoaded.size();
  const std::size_t fixupMark = FFixups.size();
  try {
    result->FComponentState += {csLoading, csReading};
    FLoaded.push_back(result);
    // Only a component made here is named and given a parent; one passed in or found as inherited
    // keeps what it has.
    if (created) {
      SetCompName(result, name);
      if (FParent != nullptr) result->SetParentComponent(FParent);
    }
    if (flags.Contains(TFilerFlag::ffChildPos) && FParent != nullptr) FParent->SetChildOrder(result, childPos);
    result->ReadState(this);
    result->FComponentState.Exclude(csReading);
  } catch (...) {
    // The component and what was read inside it are given up; one made here is freed so that no
    // half-read component stays with its owner.
    Abandon(loadedMark);
    // Drops the references waiting inside this component, which would otherwise point into a freed
    // object when ResolveFixups runs.
    FFixups.resize(fixupMark);
    if (created) delete result;
    throw;
  }
  return result;
}

// The body is two lists, each closed by a vaNull: properties first, then child components.
// Children come back here through ReadComponent and ReadState, one nesting level deeper.
void TReader::ReadData(TComponent* Instance) {
  while (!EndOfList()) ReadProperty(Instance);
  ReadListEnd();
  TSavedOwnerParent saved(FOwner, FParent);
  FParent = Instance->GetChildParent();
  FOwner = Instance->GetChildOwner();
  // A component that names no owner for its children leaves them to the root.
  if (FOwner == nullptr) FOwner = FRoot;
  while (!EndOfList()) ReadComponent(nullptr);
  ReadListEnd();
}

void TReader::ReadProperty(TPersistent* Instance) {
  const AnsiString path = ReadStr();
  TPersistent* target = Instance;
  std::size_t start = 0;
  // Walks every part but the last. For "Font.Color" the dot is at 4, so "Font" selects the
  // sub-object, start becomes 5 and "Color" is left as the property to set.
  for (std::size_t dot; (dot = path.find('.', start)) != AnsiString::npos; start = dot + 1) {
    const AnsiString part = path.substr(start, dot - start);
    const TPropInfo* p = GetPropInfo(target->ClassType(), part);
    // A step must be an object property that is not a component reference, so a dotted path cannot
    // change another component through a reference.
    TObject* sub = p != nullptr && p->Kind == TTypeKind::tkClass && !IsComponentReference(*p) ? p->GetObject(target) : nullptr;
    if (sub == nullptr || !Is<TPersistent>(sub)) Error("Property " + path + " does not exist in " + Describe(Instance));
    target = static_cast<TPersistent*>(sub);
  }
  const AnsiString last = path.substr(start);
  if (const TPropInfo* p = GetPropInfo(target->ClassType(), last)) {
    ReadPropValue(target, *p, path);
    return;
  }
  // DefineProperties answers through this field: the DefineProperty call that reads the value
  // clears it. If it is still set afterwards, nobody took the value.
  FPropName = last;
  target->DefineProperties(this);
  if (!FPropName.empty()) {
    FPropName.clear();
    Error("Property " + path + " does not exist in " + Describe(Instance));
  }
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop, const AnsiString& Path) {
  const auto readOnly = [&] { Error("Property " + Path + " of " + Describe(Instance) + " cannot be set"); };
  const auto invalid = [&](const AnsiString& value) {
    Error("Invalid property value " + value + " for " + Path + " of " + Describe(Instance));
  };
  switch (Prop.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      if (!Prop.SetOrd) readOnly();
      Int64 v;
      // An identifier in place of a number is a named constant, valid only if the property has a
      // table of them.
      if (NextValue() == TValueType::vaIdent) {
        const AnsiString ident = ReadIdent();
        Integer i = 0;  // invalid() throws; clang cannot see it through the lambda
        if (Prop.Idents == nullptr || !IdentToInt(ident, i, *Prop.Idents)) invalid(ident);
        v = i;
      } else {
        v = Prop.Kind == TTypeKind::tkInteger ? ReadInteger() : ReadInt64();
      }
      Prop.SetOrd(Instance, v);
      break;
    }
    case TTypeKind::tkChar:
      if (!Prop.SetOrd) readOnly();
      // The cast through Byte keeps characters above 127 positive where char is signed: 0xE9 gives
      // 233, not -23.
      Prop.SetOrd(Instance, static_cast<Byte>(ReadChar()));
      break;
    case TTypeKind::tkEnumeration: {
      if (!Prop.SetOrd) readOnly();
      const AnsiString ident = ReadIdent();
      const int v = GetEnumValue(*Prop.EnumInfo, ident);
      if (v < 0) invalid(ident);
      Prop.SetOrd(Instance, v);
      break;
    }
    case TTypeKind::tkSet: {
      if (!Prop.SetOrd) readOnly();
      std::uint64_t bits = 0;
      for (const AnsiString& n : ReadSetNames()) {
        const int v = GetEnumValue(*Prop.EnumInfo, n);
        // A shift by 64 or more is undefined, so such members are refused along with unknown
        // names. Members with values 0 and 3 give 1 | 8 = 9; an empty set gives 0.
        if (v < 0 || v >= 64) invalid(n);
        bits |= std::uint64_t{1} << v;
      }
      Prop.SetOrd(Instance, static_cast<Int64>(bits));
      break;
    }
    case TTypeKind::tkFloat:
      if (!Prop.SetFloat) readOnly();
      Prop.SetFloat(Instance, ReadFloat());
      break;
    case TTypeKind::tkString:
      if (!Prop.SetStr) readOnly();
      Prop.SetStr(Instance, ReadString());
      break;
    case TTypeKind::tkWString:
      if (!Prop.SetWStr) readOnly();
      Prop.SetWStr(Instance, ReadWideString());
      break;
    case TTypeKind::tkClass: {
      const TValueType v = NextValue();
      if (v == TValueType::vaCollection) {
        // A collection is filled in place, so the property needs no setter. The tag is consumed
        // here because ReadCollection starts right after it.
        TObject* obj = Prop.GetObject(Instance);
        if (!Is<TCollection>(obj)) invalid("<collection>");
        ReadValue();
        ReadCollection(static_cast<TCollection*>(obj));
      } else if (v == TValueType::vaNil) {
        ReadValue();
        if (!Prop.SetObject) readOnly();
        Prop.SetObject(Instance, nullptr);
      } else if (v == TValueType::vaIdent && IsComponentReference(Prop)) {
        if (!Prop.SetObject) readOnly();
        // The name is read now but looked up only by ResolveFixups, as its component may come
        // later in the stream. The address of Prop is kept, so the property table must outlive the
        // read.
        FFixups.push_back({Instance, &Prop, ReadIdent()});
      } else {
        ReadValue();
        ValueError(v, IsComponentReference(Prop) ? "a component name" : "a collection");
      }
      break;
    }
    case TTypeKind::tkMethod: {
      if (!Prop.SetEvent) readOnly();
      const TValueType v = NextValue();
      if (v == TValueType::vaNil) {
        ReadValue();
        Prop.SetEvent(Instance, nullptr, FRoot);
      } else if (v == TValueType::vaIdent) {
        const AnsiString name = ReadIdent();
        // Handlers are looked up in the root's class, however deeply the component with the event
        // is nested.
        const TMethodInfo* m = FRoot != nullptr ? FindPublishedMethod(FRoot->ClassType(), name) : nullptr;
        if (m == nullptr) Error("Method " + name + " for " + Path + " not found in " + (FRoot ? FRoot->ClassName() : "the root"));
        // The method's type must equal the event's, or the event would call it with the wrong
        // arguments.
        if (*m->EventType != *Prop.EventType) Error("Method " + name + " does not fit event " + Path);
        Prop.SetEvent(Instance, m, FRoot);
      } else {
        ReadValue();
        ValueError(v, "a method name");
      }
      break;
    }
  }
}

void TReader::ReadCollection(TCollection* Collection) {
  TNesting nesting(*this);
  Collection->BeginUpdate();
  try {
    // An empty list in the stream leaves the existing items alone; otherwise the stream's items
    // replace them.
    if (!EndOfList()) Collection->Clear();
    while (!EndOfList()) {
      if (IsIntegerTag(NextValue())) ReadInteger();  // the item's index, not needed to rebuild it
      TCollectionItem* item = Collection->Add();
      ReadListBegin();
      while (!EndOfList()) ReadProperty(item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    try {
      Collection->EndUpdate();
    } catch (...) {
      // The read error on its way matters more.
    }
    throw;
  }
  // Stands outside the try block, so an exception raised by EndUpdate itself does not lead to a
  // second call.
  Collection->EndUpdate();
}

TComponent* TReader::FindReference(const AnsiString& Name) const {
  const std::size_t dot = Name.find('.');
  if (dot == AnsiString::npos) {
    // Components of the root are tried first, so one with the root's own name wins over the root.
    if (TComponent* c = FRoot->FindComponent(Name)) return c;
    return SameText(Name, FRoot->Name()) ? FRoot : nullptr;
  }
  const AnsiString rootName = Name.substr(0, dot);
  TComponent* c = SameText(rootName, FRoot->Name()) ? FRoot : FindGlobalComponent(rootName);
  std::size_t start = dot + 1;
  // Follows the name one owner level at a time. "Form2.Panel1.Edit1" finds Form2, then Panel1 in
  // it, then Edit1 in that; a missing step ends the walk with null.
  while (c != nullptr) {
    const std::size_t next = Name.find('.', start);
    c = c->FindComponent(Name.substr(start, next == AnsiString::npos ? AnsiString::npos : next - start));
    if (next == AnsiString::npos) break;
    start = next + 1;
  }
  return c;
}

void TReader::ResolveFixups() {
  const std::vector<TFixup> fixups = std::move(FFixups);
  FFixups.clear();
  // A name that is not found leaves the property untouched and raises nothing.
  for (const TFixup& f : fixups)
    if (TComponent* c = FindReference(f.Name)) f.Prop->SetObject(f.Instance, c);
}


/*
 * Looks up published metadata along a class's ancestry. Tables gathers the tables from the derived
 * class up; the searches by name take the first match, so a redeclared entry hides the inherited
 * one, while GetPropList walks the same tables backwards to put ancestors first. The returned
 * pointers refer into the tables, not to copies.
 */
#include "platform/rtl/Component.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"

namespace {
// The tables of the class chain, most derived first, each once (a class without a table of its
// own repeats its parent's function).
std::vector<const TPublishedTable*> Tables(TClass Class) {
  std::vector<const TPublishedTable*> tables;
  const TPublishedTable* (*last)() = nullptr;
  for (TClass c = Class; c != nullptr; c = c->Parent) {
    if (c->Published == nullptr || c->Published == last) continue;
    last = c->Published;
    if (const TPublishedTable* t = c->Published()) tables.push_back(t);
  }
  return tables;
}
}  // namespace

std::vector<const TPropInfo*> GetPropList(TClass Class) {
  std::vector<const TPropInfo*> list;
  const auto tables = Tables(Class);
  // Going from the root class down means that a later entry with the same name is the more derived
  // one and may overwrite the earlier in place.
  for (auto t = tables.rbegin(); t != tables.rend(); ++t)
    for (const TPropInfo& p : (*t)->Props) {
      bool replaced = false;
      for (const TPropInfo*& q : list)
        if (SameText(q->Name, p.Name)) {
          q = &p;
          replaced = true;
        }
      if (!replaced) list.push_back(&p);
    }
  return list;
}

const TPropInfo* GetPropInfo(TClass Class, const AnsiString& Name) {
  for (const TPublishedTable* t : Tables(Class))
    for (const TPropInfo& p : t->Props)
      if (SameText(p.Name, Name)) return &p;
  return nullptr;
}

const TMethodInfo* FindPublishedMethod(TClass Class, const AnsiString& Name) {
  for (const TPublishedTable* t : Tables(Class))
    for (const TMethodInfo& m : t->Methods)
      if (SameText(m.Name, Name)) return &m;
  return nullptr;
}

AnsiString PublishedMethodName(const TPropInfo& Prop, TObject* Instance, TObject* Root) {
  if (Prop.Kind != TTypeKind::tkMethod || Root == nullptr) return "";
  const void* event = Prop.GetEvent(Instance);
  // The event types are compared first because IsBoundIn casts the untyped event pointer to the
  // method's own function type.
  for (const TPublishedTable* t : Tables(Root->ClassType()))
    for (const TMethodInfo& m : t->Methods)
      if (*m.EventType == *Prop.EventType && m.IsBoundIn(event, Root)) return m.Name;
  return "";
}

bool IsComponentReference(const TPropInfo& Prop) {
  return Prop.Kind == TTypeKind::tkClass && Prop.PropClass->InheritsFrom(TComponent::StaticClass());
}

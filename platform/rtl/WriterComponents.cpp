// TWriter's component level: components, their properties (left out when default), collections.
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Writer.h"

using enum TComponentStateFlag;

void TWriter::WriteDescendent(TComponent* Root, TComponent* Ancestor) {
  FRoot = FLookupRoot = Root;
  FRootAncestor = Ancestor;
  FAncestor = Ancestor;
  WriteSignature();
  WriteComponent(Root);
  FlushBuffer();
}

void TWriter::WriteComponent(TComponent* Component) {
  // Clears csWriting on every way out, also when WriteState throws.
  struct TWriting {
    explicit TWriting(TComponent* c) : C(c) { C->FComponentState.Include(csWriting); }
    ~TWriting() { C->FComponentState.Exclude(csWriting); }
    TComponent* C;
  } writing(Component);
  // A child is compared with its namesake in the root ancestor or, without one, with the defaults;
  // the root keeps what WriteDescendent set. The old value is put back for the component whose
  // children are still being written.
  TPersistent* const savedAncestor = FAncestor;
  if (Component != FRoot)
    FAncestor = FRootAncestor != nullptr ? FRootAncestor->FindComponent(Component->Name()) : nullptr;
  Component->WriteState(this);
  FAncestor = savedAncestor;
}

// Layout: optional prefix, class name, name, properties, end mark, children, end mark. Each child
// nests a block of its own through WriteComponent; with IgnoreChildren the second mark is still
// written, so the layout holds.
void TWriter::WriteData(TComponent* Instance) {
  Set<TFilerFlag> flags;
  if (FAncestor != nullptr) flags.Include(TFilerFlag::ffInherited);
  WritePrefix(flags, 0);
  WriteStr(Instance->ClassName());
  WriteStr(Instance->Name());
  WriteProperties(Instance);
  WriteListEnd();
  if (!IgnoreChildren) Instance->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* Instance) {
  for (const TPropInfo* p : GetPropList(Instance->ClassType())) WriteProperty(Instance, *p);
  Instance->DefineProperties(this);
}

AnsiString TWriter::ReferenceName(TComponent* Component) const {
  if (Component->Name().empty()) return "";
  if (Component == FLookupRoot || Component->Owner() == FLookupRoot) return Component->Name();
  TComponent* owner = Component->Owner();
  if (owner == nullptr || owner->Name().empty()) return "";
  // Only the direct owner is named, however deep the nesting: Table1 owned by Data gives
  // "Data.Table1".
  return owner->Name() + "." + Component->Name();
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Prop) {
  if (Prop.IsStored && !Prop.IsStored(Instance)) return;
  // The ancestor's value counts only when it is an object of the same kind.
  TPersistent* ancestor =
      FAncestor != nullptr && Instance->InheritsFrom(FAncestor->ClassType()) ? FAncestor : nullptr;
  switch (Prop.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet: {
      if (!Prop.SetOrd) return;
      const Int64 v = Prop.GetOrd(Instance);
      // With an ancestor only its value counts, not the declared default: with default 0 and 5 in
      // the ancestor, a 0 here is written. With neither ancestor nor default the value is always
      // written.
      if (ancestor != nullptr ? v == Prop.GetOrd(ancestor) : Prop.HasDefault && v == Prop.DefaultValue) return;
      WritePropName(Prop.Name);
      if (Prop.Kind == TTypeKind::tkChar) {
        WriteChar(static_cast<AnsiChar>(v));
      } else if (Prop.Kind == TTypeKind::tkEnumeration) {
        // An ordinal outside the table gives an empty identifier instead of reading past the
        // names.
        WriteIdent(v >= 0 && v < Prop.EnumInfo->Count ? Prop.EnumInfo->Names[v] : "");
      } else if (Prop.Kind == TTypeKind::tkSet) {
        std::vector<AnsiString> names;
        // Bit i stands for Names[i]: a value of 5 gives Names[0] and Names[2]. A shift by 64 or
        // more would be undefined.
        for (int i = 0; i < Prop.EnumInfo->Count && i < 64; ++i)
          if ((static_cast<std::uint64_t>(v) >> i) & 1) names.push_back(Prop.EnumInfo->Names[i]);
        WriteSetNames(names);
      } else {
        AnsiString ident;
        if (Prop.Kind == TTypeKind::tkInteger && Prop.Idents != nullptr && IntToIdent(static_cast<Integer>(v), ident, *Prop.Idents))
          WriteIdent(ident);
        else
          WriteInteger(v);
      }
      break;
    }
    case TTypeKind::tkFloat: {
      if (!Prop.SetFloat) return;
      const Extended v = Prop.GetFloat(Instance);
      // Without an ancestor zero is the value left out; a declared default is not consulted here.
      if (ancestor != nullptr ? v == Prop.GetFloat(ancestor) : v == 0) return;
      WritePropName(Prop.Name);
      if (Prop.FloatType == TFloatType::ftSingle) WriteSingle(static_cast<Single>(v));
      else WriteFloat(v);
      break;
    }
    case TTypeKind::tkString: {
      if (!Prop.SetStr) return;
      const AnsiString v = Prop.GetStr(Instance);
      if (ancestor != nullptr ? v == Prop.GetStr(ancestor) : v.empty()) return;
      WritePropName(Prop.Name);
      WriteString(v);
      break;
    }
    case TTypeKind::tkWString: {
      if (!Prop.SetWStr) return;
      const WideString v = Prop.GetWStr(Instance);
      if (ancestor != nullptr ? v == Prop.GetWStr(ancestor) : v.empty()) return;
      WritePropName(Prop.Name);
      WriteWideString(v);
      break;
    }
    case TTypeKind::tkClass: {
      TObject* obj = Prop.GetObject(Instance);
      if (IsComponentReference(Prop)) {
        if (!Prop.SetObject) return;
        const AnsiString name = obj != nullptr ? ReferenceName(static_cast<TComponent*>(obj)) : AnsiString();
        if (ancestor != nullptr) {
          TObject* a = Prop.GetObject(ancestor);
          const AnsiString ancestorName = a != nullptr ? static_cast<TComponent*>(a)->Name() : AnsiString();
          // Names are compared, not pointers, as the namesake in the ancestor is an object of its
          // own.
          if (SameText(name, ancestorName)) return;
        } else if (name.empty()) {
          return;
        }
        WritePropName(Prop.Name);
        // An empty name gets here only when the ancestor's reference has a name; the nil then
        // overrides it.
        WriteIdent(name.empty() ? AnsiString("nil") : name);
      } else if (Is<TCollection>(obj)) {
        auto* collection = static_cast<TCollection*>(obj);
        // Items are not compared with the ancestor's: a collection is written whole, and with an
        // ancestor even an empty one, which would otherwise pass for unchanged.
        if (collection->Count() == 0 && ancestor == nullptr) return;
        WritePropName(Prop.Name);
        WriteCollection(collection);
      } else if (Is<TPersistent>(obj)) {
        // An object of its own: its properties follow as "Name.Property".
        const AnsiString savedPath = FPropPath;
        TPersistent* const savedAncestor = FAncestor;
        TObject* a = ancestor != nullptr ? Prop.GetObject(ancestor) : nullptr;
        FAncestor = Is<TPersistent>(a) ? static_cast<TPersistent*>(a) : nullptr;
        // Size inside Font is written as "Font.Size", and deeper objects lengthen the path
        // further. The object itself leaves no entry, so nothing appears when all its properties
        // are left out.
        FPropPath += AnsiString(Prop.Name) + ".";
        WriteProperties(static_cast<TPersistent*>(obj));
        FPropPath = savedPath;
        FAncestor = savedAncestor;
      }
      break;
    }
    case TTypeKind::tkMethod: {
      if (!Prop.SetEvent) return;
      const AnsiString name = PublishedMethodName(Prop, Instance, FRoot);
      // Each handler is named against its own root, so the same name in both counts as unchanged.
      if (ancestor != nullptr ? SameText(name, PublishedMethodName(Prop, ancestor, FRootAncestor)) : name.empty()) return;
      WritePropName(Prop.Name);
      WriteIdent(name.empty() ? AnsiString("nil") : name);
      break;
    }
  }
}

void TWriter::WriteCollection(TCollection* Value) {
  WriteValue(TValueType::vaCollection);
  for (Integer i = 0; i < Value->Count(); ++i) {
    WriteListBegin();
    WriteItemProperties(Value->Items(i));
    WriteListEnd();
  }
  // After the last item two end marks follow each other, the item's and this one; an empty
  // collection is just the tag and this mark.
  WriteListEnd();
}

void TWriter::WriteItemProperties(TPersistent* Item) {
  const AnsiString savedPath = FPropPath;
  TPersistent* const savedAncestor = FAncestor;
  // With the path at "Font.", an item's Width would otherwise become "Font.Width". Without an
  // ancestor the items are held against the defaults alone.
  FPropPath.clear();
  FAncestor = nullptr;
  try {
    WriteProperties(Item);
  } catch (...) {
    FPropPath = savedPath;
    FAncestor = savedAncestor;
    throw;
  }
  FPropPath = savedPath;
  FAncestor = savedAncestor;
}

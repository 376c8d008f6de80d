/*
 * Keeps menu items as a tree under a root item that each TMenu creates for itself, and turns
 * shortcut keys into clicks. A change of caption, state or position climbs the parent links to the
 * root, which passes it to its menu. A key travels the other way: DispatchMenuShortCut offers it
 * to the form's main menus, and IsShortCut searches the tree and clicks the item found. The
 * functions at the end convert shortcuts to text and back, both relying on KeyName.
 */
#include "platform/forms/Menus.h"

#include <algorithm>

#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TMenuItem)

BEGIN_PUBLISHED_TABLE(TMenuItem)
  Prop("Caption", &Self::Caption, &Self::SetCaption),
  Prop("Checked", &Self::Checked, &Self::SetChecked).Default(false),
  Prop("Default", &Self::Default, &Self::SetDefault).Default(false),
  Prop("Enabled", &Self::Enabled, &Self::SetEnabled).Default(true),
  Prop("GroupIndex", &Self::GroupIndex, &Self::SetGroupIndex).Default(Byte(0)),
  Prop("Hint", &Self::Hint, &Self::SetHint),
  Prop("RadioItem", &Self::RadioItem, &Self::SetRadioItem).Default(false),
  Prop("ShortCut", &Self::ShortCut, &Self::SetShortCut).Default(Word(0)),
  Prop("Visible", &Self::Visible, &Self::SetVisible).Default(true),
  Prop("OnClick", &Self::OnClick),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TMenu)

// ---- TMenuItem ----

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Sub-items are not deleted, only cut loose, so parent and child may be destroyed in either order
// without leaving a dangling link. Remove also tells the menu, which can then drop its own pointer
// to this item.
TMenuItem::~TMenuItem() {
  for (TMenuItem* item : FItems) item->FParent = nullptr;
  if (FParent != nullptr) FParent->Remove(this);
}

// Only the root has FMenu set. Items not yet placed under a menu give nullptr, and their changes
// notify nobody.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->FParent != nullptr) root = root->FParent;
  return root->FMenu;
}

void TMenuItem::MenuChanged() {
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
}

void TMenuItem::SetCaption(const AnsiString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  MenuChanged();
}

void TMenuItem::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  MenuChanged();
}

void TMenuItem::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  MenuChanged();
}

void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
  if (Item == nullptr || Item == this) return;
  if (Item->FParent != nullptr) Item->FParent->Remove(Item);
  // Clamped after the removal above, which may have shortened this very list: moving the first of
  // three items to index 3 finds two left and puts it at 2, the end.
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  MenuChanged();
}

// An item that is not in the list is ignored. The menu is told last, when both links are already
// cut, so a rebuild no longer meets the item.
void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  Item->FParent = nullptr;
  MenuChanged();
}

Integer TMenuItem::IndexOf(TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// A radio group is the radio items of one parent with the same GroupIndex: with groups 1, 1 and 2,
// checking the first clears the second and leaves the third. Unchecking touches no other item, so
// a group may have none checked.
void TMenuItem::SetChecked(bool Value) {
  FChecked = Value;
  if (!Value || !FRadioItem || FParent == nullptr) return;
  for (TMenuItem* other : FParent->FItems)
    if (other != this && other->FRadioItem && other->FGroupIndex == FGroupIndex) other->FChecked = false;
}

TMenuItem* TMenuItem::FindItemByShortCut(TShortCut AShortCut) {
  for (TMenuItem* item : FItems) {
    // Depth first, an item before its sub-items, and the first match wins. Shortcut 0 means none;
    // without that test a search for 0 would return the first item lacking a shortcut.
    if (item->FShortCut == AShortCut && AShortCut != 0) return item;
    if (TMenuItem* found = item->FindItemByShortCut(AShortCut)) return found;
  }
  return nullptr;
}

// Looks at this item's own Enabled only; parents and visibility are checked by IsShortCut before
// it calls.
void TMenuItem::Click() {
  if (!FEnabled) return;
  if (OnClick) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // Top-level items name the menu, not its internal root, matching what SetParentComponent
  // accepts.
  if (FParent != nullptr && FParent->FMenu != nullptr) return FParent->FMenu;
  return FParent;
}

// A description nests items inside their menu or their parent item.
void TMenuItem::SetParentComponent(TComponent* Value) {
  if (auto* menu = dynamic_cast<TMenu*>(Value))
    menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(Value))
    item->Add(this);
}

// ---- TMenu ----

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  FItems->FMenu = this;
}

TMenu::~TMenu() = default;

// True means the key is used up, even if the item has no OnClick. Only the first match counts:
// when it is refused, no later item with the same shortcut is tried.
bool TMenu::IsShortCut(TWMKey& Message) {
  const TShortCut shortCut = ShortCutFromMessage(Message);
  TMenuItem* item = FItems->FindItemByShortCut(shortCut);
  if (item == nullptr) return false;
  // A hidden or disabled item (or one under such a parent) takes no key.
  for (TMenuItem* p = item; p != nullptr && p != FItems.get(); p = p->Parent())
    if (!p->Enabled() || !p->Visible()) return false;
  item->Click();
  return true;
}

// A context menu's keys belong to its control (TWinControl::IsMenuKey), not to the whole form.
bool DispatchMenuShortCut(TComponent* Form, TWMKey& Message) {
  for (Integer i = 0; i < Form->ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TMainMenu*>(Form->Components(i)); menu != nullptr && menu->IsShortCut(Message))
      return true;
  return false;
}

// ---- shortcut text ----

namespace {
// Letter and digit key codes equal their characters, and function keys count from VK_F1 (112), so
// 116 gives "F5". An empty result marks a key without a name, which both conversions below test
// for.
AnsiString KeyName(Word Key) {
  if (Key >= 'A' && Key <= 'Z') return AnsiString(1, static_cast<char>(Key));
  if (Key >= '0' && Key <= '9') return AnsiString(1, static_cast<char>(Key));
  if (Key >= VK_F1 && Key <= VK_F1 + 23) return "F" + std::to_string(Key - VK_F1 + 1);
  switch (Key) {
    case VK_BACK: return "BkSp";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
  }
  return {};
}
}  // namespace

AnsiString ShortCutToText(TShortCut ShortCut) {
  // The low byte is the key and the modifiers lie above it. A key without a name gives empty text,
  // whatever modifiers are set.
  const AnsiString name = KeyName(ShortCut & 0xFF);
  if (name.empty()) return {};
  AnsiString text;
  if (ShortCut & scShift) text += "Shift+";
  if (ShortCut & scCtrl) text += "Ctrl+";
  if (ShortCut & scAlt) text += "Alt+";
  return text + name;
}

TShortCut TextToShortCut(const AnsiString& Text) {
  AnsiString rest = Text;
  TShortCut mods = 0;
  // Strips prefixes in any order and letter case: "ctrl+shift+f5" collects scCtrl, then scShift,
  // and leaves "f5".
  for (;;) {
    const AnsiString upper = UpperCase(rest);
    if (upper.rfind("SHIFT+", 0) == 0) { mods |= scShift; rest = rest.substr(6); }
    else if (upper.rfind("CTRL+", 0) == 0) { mods |= scCtrl; rest = rest.substr(5); }
    else if (upper.rfind("ALT+", 0) == 0) { mods |= scAlt; rest = rest.substr(4); }
    else break;
  }
  // Trying each code against KeyName keeps the two directions in agreement. Codes without a name
  // must be skipped, or "Ctrl+", which leaves an empty rest, would match the first of them instead
  // of returning 0.
  for (Word key = 1; key < 256; ++key)
    if (!KeyName(key).empty() && CompareText(KeyName(key), rest) == 0) return static_cast<TShortCut>(mods | key);
  return 0;
}

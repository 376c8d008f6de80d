/*
 * Supplies the shared ground the controls stand on: a component base that keeps its links valid,
 * two class registries, weak object links, a free notificator and small text and arithmetic
 * helpers. A destroyed TuiComponent calls ResetObjectLinks, which empties the links aimed at it,
 * while its three fake links are emptied through Notification. The weak links share one list and
 * one counter, created with the first link and dropped with the last. The class map relies on
 * Register to keep the order that Find depends on.
 */
#include "controls/framework/base/RegisteredClasses.h"

#include <algorithm>
#include <memory>

#include "platform/rtl/LocaleInfo.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TuiInterfacedPersistent)
DEFINE_METACLASS(TuiComponent)
DEFINE_METACLASS(TuiRegisteredClassList)
DEFINE_METACLASS(TuiRegisteredClasses)
DEFINE_METACLASS(TuiObjectLink)
DEFINE_METACLASS(TuiFreeNotificator)

BEGIN_PUBLISHED_TABLE(TuiComponent)
  Prop("FakeComponentLink1", &Self::FakeComponentLink1),
  Prop("FakeComponentLink2", &Self::FakeComponentLink2),
  Prop("FakeComponentLink3", &Self::FakeComponentLink3),
END_PUBLISHED_TABLE

// ---- TuiComponent ----

TuiComponent::~TuiComponent() { ResetObjectLinks(this); }

void TuiComponent::BeforeDestruction() {
  // Skipped when csDestroying is already set, so Destroying does not run a second time.
  if (!ComponentState().Contains(TComponentStateFlag::csDestroying)) Destroying();
}

void TuiComponent::Loaded() {
  TComponent::Loaded();
  RefreshFakeLinks();
  // Runs after the refresh, so the final links are the ones asked to report their end; without the
  // request Notification would not hear of them and the fields could dangle.
  for (TComponent* link : {FakeComponentLink1, FakeComponentLink2, FakeComponentLink3})
    if (link != nullptr) link->FreeNotification(this);
}

void TuiComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The same component may sit in more than one field, so the loop goes on after a match.
  for (TComponent** link : {&FakeComponentLink1, &FakeComponentLink2, &FakeComponentLink3})
    if (*link == AComponent) *link = nullptr;
}

void TuiComponent::RefreshFakeLinks() {
  // Outside the designer, during destruction or without an owner the fields keep the values they
  // have.
  if (!ComponentState().Contains(TComponentStateFlag::csDesigning) ||
      ComponentState().Contains(TComponentStateFlag::csDestroying) || Owner() == nullptr)
    return;
  std::vector<TComponent*> list;
  CollectFakeComponentLinks(list);
  TComponent** links[] = {&FakeComponentLink1, &FakeComponentLink2, &FakeComponentLink3};
  // Only the first three collected components are used, and unused fields are cleared: a list of
  // two sets links 1 and 2 and makes link 3 null.
  for (std::size_t i = 0; i < 3; ++i) *links[i] = i < list.size() ? list[i] : nullptr;
}

// ---- TuiRegisteredClassList ----

bool TuiRegisteredClassList::Find(TClass AItemClass, Integer& AIndex) const {
  // Scans from the end because descendants stand after their ancestors: the first ancestor met is
  // the most specific one. On the way AIndex moves down to the lowest descendant, which Register
  // needs when there is no ancestor.
  for (Integer i = GetCount() - 1; i >= 0; --i) {
    TClass item = FItems[static_cast<std::size_t>(i)].ItemClass;
    if (AItemClass->InheritsFrom(item)) {
      AIndex = i;
      return true;
    }
    if (item->InheritsFrom(AItemClass)) AIndex = i;
  }
  return false;
}

void TuiRegisteredClassList::Register(TClass AItemClass, TClass ARegisteredClass) {
  Integer index = -1;
  bool ancestor = Find(AItemClass, index);
  // Goes right after the closest ancestor, else right before the first descendant, else at the
  // end. With C descending from B and B from A, registering B into [A, C] finds A at 0 and inserts
  // at 1, giving [A, B, C]. A second pair for the same item class lands after the first, so Find
  // prefers the newer one.
  std::size_t at = ancestor ? static_cast<std::size_t>(index) + 1 : index >= 0 ? static_cast<std::size_t>(index) : FItems.size();
  FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(at), {AItemClass, ARegisteredClass});
}

void TuiRegisteredClassList::Unregister(TClass AItemClass, TClass ARegisteredClass) {
  // Removes every equal pair; going backward, an erase shifts only entries already looked at.
  for (Integer i = GetCount() - 1; i >= 0; --i) {
    const auto& item = FItems[static_cast<std::size_t>(i)];
    if (item.ItemClass == AItemClass && item.RegisteredClass == ARegisteredClass)
      FItems.erase(FItems.begin() + i);
  }
}

// ---- TuiRegisteredClasses ----

namespace {
// "Button|Push button" gives "Button"; a text with no bar is returned whole.
AnsiString NamePart(const AnsiString& ADescription) {
  auto bar = ADescription.find('|');
  return bar == AnsiString::npos ? ADescription : ADescription.substr(0, bar);
}
}  // namespace

void TuiRegisteredClasses::Register(TClass AClass, const AnsiString& ADescription) {
  // A class is listed once: registering it again keeps the first description.
  if (IndexOf(AClass) >= 0) return;
  FItems.emplace_back(ADescription, AClass);
  // Sorting again after each addition keeps the order while FSorted is set; indexes obtained
  // earlier may then point to other classes.
  if (FSorted) Sort();
  if (FRegisterClasses) RegisterClass(AClass);
}

void TuiRegisteredClasses::Unregister(TClass AClass) {
  Integer i = IndexOf(AClass);
  if (i >= 0) FItems.erase(FItems.begin() + i);
}

Integer TuiRegisteredClasses::IndexOf(TClass AClass) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].second == AClass) return static_cast<Integer>(i);
  return -1;
}

AnsiString TuiRegisteredClasses::DescriptionAt(Integer AIndex) const {
  return NamePart(FItems.at(static_cast<std::size_t>(AIndex)).first);
}

TClass TuiRegisteredClasses::FindByClassName(const AnsiString& AClassName) const {
  for (const auto& item : FItems)
    if (AClassName == item.second->Name) return item.second;
  return nullptr;
}

void TuiRegisteredClasses::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  // Turning sorting off leaves the items as they stand, since the order of registration is not
  // kept.
  if (FSorted) Sort();
}

Integer TuiRegisteredClasses::CompareItems(Integer AIndex1, Integer AIndex2) const {
  // Only the part before the bar counts, and case is ignored; a descendant may override this to
  // order the list differently.
  return AnsiCompareText(DescriptionAt(AIndex1), DescriptionAt(AIndex2));
}

void TuiRegisteredClasses::Sort() {
  // Compared through CompareItems by index, so the order is worked out on indexes first.
  std::vector<Integer> order(FItems.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<Integer>(i);
  // FItems must stay untouched while this runs, since CompareItems reads it by index. The stable
  // sort leaves items with equal names in their previous order.
  std::stable_sort(order.begin(), order.end(), [this](Integer a, Integer b) { return CompareItems(a, b) < 0; });
  std::vector<std::pair<AnsiString, TClass>> sorted;
  sorted.reserve(FItems.size());
  for (Integer i : order) sorted.push_back(FItems[static_cast<std::size_t>(i)]);
  FItems = std::move(sorted);
}

// ---- object links ----

namespace {
// The live links; exists from the first link made to the last one freed.
std::unique_ptr<std::vector<TuiObjectLink*>>& LinkController() {
  static std::unique_ptr<std::vector<TuiObjectLink*>> controller;
  return controller;
}
// Counts links not yet freed, including those whose target is already gone, so it can be higher
// than the length of the list.
Integer LinkReferences = 0;
}  // namespace

// A link is counted only once it is listed: memory that runs out on the way leaves the count and
// the list as they were.
TuiObjectLink* CreateObjectLink(TObject* AObject) {
  // No object gives no link and no count; FreeObjectLink accepts the null result.
  if (AObject == nullptr) return nullptr;
  auto& controller = LinkController();
  if (!controller) controller = std::make_unique<std::vector<TuiObjectLink*>>();
  auto link = std::make_unique<TuiObjectLink>();
  link->Target = AObject;
  controller->push_back(link.get());
  ++LinkReferences;
  // The caller now owns the link and must give it back through FreeObjectLink; the list holds only
  // a bare pointer.
  return link.release();
}

void FreeObjectLink(TuiObjectLink*& ALink) {
  if (ALink == nullptr) return;
  auto& controller = LinkController();
  // A null target means ResetObjectLinks has already taken the link off the list.
  if (ALink->Target != nullptr) std::erase(*controller, ALink);
  delete ALink;
  ALink = nullptr;
  if (--LinkReferences == 0) controller.reset();
}

void ResetObjectLinks(TObject* AObject) {
  auto& controller = LinkController();
  if (!controller) return;
  // Backward, because erasing shifts the entries behind. Emptied links stay allocated and counted
  // until their holders free them.
  for (std::size_t i = controller->size(); i-- > 0;) {
    TuiObjectLink* link = (*controller)[i];
    if (link->Target != AObject) continue;
    link->Target = nullptr;
    controller->erase(controller->begin() + static_cast<std::ptrdiff_t>(i));
  }
}

Integer ObjectLinkCount() { return LinkReferences; }

// ---- TuiFreeNotificator ----

void TuiFreeNotificator::WatchComponent(TComponent* AComponent) {
  if (AComponent != nullptr) AComponent->FreeNotification(this);
}

void TuiFreeNotificator::UnwatchComponent(TComponent* AComponent) {
  if (AComponent != nullptr) AComponent->RemoveFreeNotification(this);
}

void TuiFreeNotificator::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  // Passes on each removal notice that arrives here, without comparing it with a list of watched
  // components; insertions are ignored.
  if (AOperation == opRemove && OnComponentFreed) OnComponentFreed(this, AComponent);
}

// ---- small routines ----

namespace {
// Replacement of resource texts (for translators); nothing in the program switches it on.
struct TResourceReplacement {
  bool Active = false;
  // Keys[i] belongs to Texts[i]; a lookup stops at the end of the shorter list.
  std::vector<Integer> Keys;
  std::vector<AnsiString> Texts;
};
TResourceReplacement& Replacement() {
  static TResourceReplacement r;
  return r;
}
}  // namespace

AnsiString uiResourceText(Integer AResString) {
  auto& r = Replacement();
  if (r.Active)
    for (std::size_t i = 0; i < r.Keys.size() && i < r.Texts.size(); ++i)
      if (r.Keys[i] == AResString) return r.Texts[i];
  return LoadResString(AResString);
}

AnsiString uiReadLocaleText(DWORD ALocale, DWORD AType, const AnsiString& ADefault) {
  // With no buffer the call only answers the size needed, including the closing zero.
  int size = GetLocaleInfoA(ALocale, AType, nullptr, 0);
  if (size <= 0) return ADefault;
  AnsiString text(static_cast<std::size_t>(size), '\0');
  size = GetLocaleInfoA(ALocale, AType, text.data(), size);
  // Drops the closing zero: a size of 4 for "USD" leaves three characters.
  text.resize(size > 0 ? static_cast<std::size_t>(size - 1) : 0);
  return text;
}

Integer uiCharByteCount(const AnsiString&, Integer) {
  return 1;  // code page 1251 has one byte per character
}

Integer RangeMiddle(Integer ABound1, Integer ABound2) {
  // Summed in 64 bits, since two large bounds would overflow an Integer.
  Int64 sum = static_cast<Int64>(ABound1) + ABound2;
  // Plain division rounds toward zero, so negative sums are handled apart: bounds -4 and 1 sum to
  // -3, and -((3 + 1) / 2) gives -2, while a sum of -4 also gives -2.
  return static_cast<Integer>(sum >= 0 ? sum / 2 : -((-sum + 1) / 2));
}

void CallNotify(TObject* ASender, const TNotifyEvent& AEvent) {
  if (AEvent) AEvent(ASender);
}

// The argument must not be null, as it is dereferenced at once.
TPersistent* OwnerOfPersistent(TPersistent* APersistent) { return APersistent->GetOwner(); }

void InitRegisteredClassesUnit() { RegisterClass(TuiComponent::StaticClass()); }

void DoneRegisteredClassesUnit() {
  auto& r = Replacement();
  r.Active = false;
  r.Keys.clear();
  r.Texts.clear();
}

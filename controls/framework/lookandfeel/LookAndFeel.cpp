/*
 * Resolves each look-and-feel value from the object's own assigned data or else from its master's
 * current state, picks a painter from the result and passes changes on to registered listeners.
 * Setters, master changes, painter-list changes and system colour changes all end in
 * PublishChanges, which refreshes the object before its listeners read it. Listeners are held as
 * raw pointers without ownership, so they must unregister before they die. InitLookAndFeelUnit has
 * to run first: an object made while there is no root starts from the built-in defaults and
 * registers with no master.
 */
#include "controls/framework/lookandfeel/LookAndFeel.h"

#include <algorithm>

#include "controls/framework/base/FormDesigner.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/painters/PainterResources.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiSystemPaletteChangedNotifier)
DEFINE_METACLASS(TuiLookAndFeel)
DEFINE_METACLASS(TuiLookAndFeelController)

namespace {
// A value is written only when it was assigned (a lambda given to Stored would turn into True).
TPropInfo StoredWhenLookAssigned(TPropInfo Info, TuiLookAndFeelValue Value) {
  // The cast is unchecked, so this helper fits only properties in the table of TuiLookAndFeel or a
  // descendant.
  Info.IsStored = [Value](TObject* o) { return static_cast<TuiLookAndFeel*>(o)->GetAssignedValues().Contains(Value); };
  return Info;
}
}  // namespace

BEGIN_PUBLISHED_TABLE(TuiLookAndFeel)
  Prop("AssignedValues", &Self::GetAssignedValues, &Self::SetAssignedValues),
  StoredWhenLookAssigned(Prop("Kind", &Self::GetKind, &Self::SetKind), lfvKind),
  StoredWhenLookAssigned(Prop("NativeStyle", &Self::GetNativeStyle, &Self::SetNativeStyle), lfvNativeStyle),
  StoredWhenLookAssigned(Prop("SkinName", &Self::GetSkinName, &Self::SetSkinName), lfvSkinName),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TuiLookAndFeelController)
  Prop("Kind", &Self::GetKind, &Self::SetKind).Default(lfUltraFlat),
  Prop("NativeStyle", &Self::GetNativeStyle, &Self::SetNativeStyle).Default(false),
  Prop("SkinName", &Self::GetSkinName, &Self::SetSkinName),
END_PUBLISHED_TABLE

namespace {

// Root is a plain pointer: InitLookAndFeelUnit creates the object and DoneLookAndFeelUnit deletes
// it.
struct TLookAndFeelUnit {
  TuiLookAndFeel* Root = nullptr;
  Integer ControllerCount = 0;
  TuiLookAndFeelPainters Painters;
  TuiSkinPainterFinder SkinFinder;
};

TLookAndFeelUnit& LookAndFeelUnit() {
  static TLookAndFeelUnit u;
  return u;
}

// The one system-colour listener while any notifier exists.
class TuiSystemPaletteChangedListener {
 public:
  TuiSystemPaletteChangedListener() {
    // The reference is taken before the window exists and dropped after it is gone, so the Office
    // colours are held for as long as WndProc can be called.
    AddOffice11ColorsRef();
    FWindow = AllocateHWnd([this](TMessage& M) { WndProc(M); });
  }
  ~TuiSystemPaletteChangedListener() {
    DeallocateHWnd(FWindow);
    DropOffice11ColorsRef();
  }
  void Add(TuiSystemPaletteChangedNotifier* N) { (N->IsPrimary() ? FPrimary : FNormal).push_back(N); }
  void Remove(TuiSystemPaletteChangedNotifier* N) {
    std::erase(FPrimary, N);
    std::erase(FNormal, N);
  }
  bool Empty() const { return FPrimary.empty() && FNormal.empty(); }
  HWND Window() const { return FWindow; }

 private:
  void WndProc(TMessage& M) {
    M.Result = DefWindowProc(FWindow, M.Msg, M.WParam, M.LParam);
    if (M.Msg != WM_SYSCOLORCHANGE) return;
    RebuildOffice11Colors();
    // Primary notifiers go first so that shared resources are renewed before the look-and-feels
    // republish. Each list is walked from its newest entry down: a notifier that removes itself
    // then shifts only entries that were already told, and the size check covers larger removals.
    for (auto* list : {&FPrimary, &FNormal})
      for (std::size_t i = list->size(); i-- > 0;)
        if (i < list->size()) (*list)[i]->Notify();
  }
  HWND FWindow = nullptr;
  std::vector<TuiSystemPaletteChangedNotifier*> FPrimary, FNormal;
};

std::unique_ptr<TuiSystemPaletteChangedListener>& PaletteListener() {
  static std::unique_ptr<TuiSystemPaletteChangedListener> l;
  return l;
}

}  // namespace

// Only stores the table. Existing look-and-feels keep the painter they chose until their next
// PublishChanges.
void SetLookAndFeelPainters(const TuiLookAndFeelPainters& APainters) { LookAndFeelUnit().Painters = APainters; }
const TuiLookAndFeelPainters& LookAndFeelPainters() { return LookAndFeelUnit().Painters; }
void SetSkinPainterFinder(TuiSkinPainterFinder AFinder) { LookAndFeelUnit().SkinFinder = std::move(AFinder); }
TuiLookAndFeel* GetRootLookAndFeel() { return LookAndFeelUnit().Root; }
Integer LookAndFeelControllerCount() { return LookAndFeelUnit().ControllerCount; }

// ---- system colour notifiers ----

TuiSystemPaletteChangedNotifier::TuiSystemPaletteChangedNotifier(bool AIsPrimary) : FIsPrimary(AIsPrimary) {
  auto& l = PaletteListener();
  // The first notifier creates the listener and its window; the destructor of the last one frees
  // them.
  if (!l) l = std::make_unique<TuiSystemPaletteChangedListener>();
  l->Add(this);
}

TuiSystemPaletteChangedNotifier::~TuiSystemPaletteChangedNotifier() {
  auto& l = PaletteListener();
  if (!l) return;
  l->Remove(this);
  if (l->Empty()) l.reset();
}

HWND SystemPaletteChangedWindow() { return PaletteListener() ? PaletteListener()->Window() : nullptr; }

// ---- TuiLookAndFeel ----

TuiLookAndFeel::TuiLookAndFeel(TPersistent* AOwner) : TuiInterfacedPersistent(AOwner) {
  FCurrentState = FAssignedData;
  FNotifier = std::make_unique<TuiSystemPaletteChangedNotifier>(false);
  FNotifier->OnSystemColorsChanged = [this](TObject* Sender) { SystemColorsChanged(Sender); };
  if (TuiLookAndFeel* root = LookAndFeelUnit().Root) {
    root->RegisterListener(this);
    FCurrentState.Kind = ResolveKind();
    FCurrentState.NativeStyle = ResolveNativeStyle();
    FCurrentState.SkinName = ResolveSkinName();
    FSkinPainter = FCurrentState.NativeStyle ? nullptr : ResolveSkinPainter();
  }
  FCurrentState.ChosenPainter = SelectPainter(TuxThemedObjects{});
}

TuiLookAndFeel::~TuiLookAndFeel() {
  if (TuiExtendedStylePainters* list = ExtendedStylePainterList()) list->UnregisterListener(this);
  FNotifier.reset();
  // While this is set, UnregisterListener and PublishChanges return at once. Followers react to
  // the freeing by calling UnregisterListener on this object, and the list must not shift under
  // the loop.
  FDestroying = true;
  const std::size_t count = FListeners.size();
  // Followers of an ordinary master move to the root here. Followers of a dying root find it still
  // in place and already holding them, so the duplicate check in RegisterListener leaves the list
  // unchanged.
  for (std::size_t i = 0; i < count && i < FListeners.size(); ++i) FListeners[i]->MasterLookAndFeelFreeing(this);
  FDestroying = false;
  FListeners.clear();
  if (TuiLookAndFeel* master = GetEffectiveMaster()) master->UnregisterListener(this);
  if (FIsRoot) {
    // The controllers were its listeners: none is registered with the root that may come next.
    LookAndFeelUnit().Root = nullptr;
    LookAndFeelUnit().ControllerCount = 0;
  }
}

void TuiLookAndFeel::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TuiLookAndFeel*>(Source);
  if (source == nullptr) {
    TuiInterfacedPersistent::Assign(Source);
    return;
  }
  SnapshotState();
  // SetFollowedLookAndFeel takes its own snapshot, so the state from before the assignment is kept
  // aside and put back for the final comparison.
  const TuiLookAndFeelData saved = FPreviousState;
  FAssignedData = source->FAssignedData;
  FAssignedValues = source->FAssignedValues;
  // A root as source yields null here, which makes this object follow the root.
  SetFollowedLookAndFeel(source->GetEffectiveMaster());
  FPreviousState = saved;
  PublishStateDifferences();
}

// A null FMasterLookAndFeel means the root is followed. The root has no master, which ends the
// chain.
TuiLookAndFeel* TuiLookAndFeel::GetEffectiveMaster() const {
  if (FIsRoot) return nullptr;
  return FMasterLookAndFeel != nullptr ? FMasterLookAndFeel : LookAndFeelUnit().Root;
}

// Null goes back to following the root. The old master must drop this object before the field
// changes, since GetEffectiveMaster reads that field. If the new master resolves to the same three
// values, nothing is published.
void TuiLookAndFeel::SetFollowedLookAndFeel(TuiLookAndFeel* Value) {
  if (FIsRoot || Value == this || Value == GetEffectiveMaster()) return;
  SnapshotState();
  if (TuiLookAndFeel* old = GetEffectiveMaster()) old->UnregisterListener(this);
  FMasterLookAndFeel = Value;
  if (TuiLookAndFeel* now = GetEffectiveMaster()) now->RegisterListener(this);
  PublishStateDifferences();
}

// Clearing a flag returns that value to the master's but keeps the data, so setting the flag again
// restores it. With lfFlat assigned under an lfUltraFlat master, clearing lfvKind publishes a
// change of Kind.
void TuiLookAndFeel::SetAssignedValues(TuiLookAndFeelValues Value) {
  if (Value == FAssignedValues) return;
  SnapshotState();
  FAssignedValues = Value;
  PublishStateDifferences();
}

// The value counts as assigned even if it equals the inherited one. Setting lfUltraFlat under an
// lfUltraFlat master publishes nothing, yet a later change of the master's Kind no longer gets
// through. SetNativeStyle and SetSkinName work the same way.
void TuiLookAndFeel::SetKind(TuiLookAndFeelKind Value) {
  const TuiLookAndFeelKind old = FCurrentState.Kind;
  FAssignedValues.Include(lfvKind);
  FAssignedData.Kind = Value;
  if (ResolveKind() != old) PublishChanges({lfvKind});
}

void TuiLookAndFeel::SetNativeStyle(bool Value) {
  const bool old = FCurrentState.NativeStyle;
  FAssignedValues.Include(lfvNativeStyle);
  FAssignedData.NativeStyle = Value;
  if (ResolveNativeStyle() != old) PublishChanges({lfvNativeStyle});
}

void TuiLookAndFeel::SetSkinName(const TuxSkinName& Value) {
  const TuxSkinName old = FCurrentState.SkinName;
  FAssignedValues.Include(lfvSkinName);
  FAssignedData.SkinName = Value;
  if (ResolveSkinName() != old) PublishChanges({lfvSkinName});
}

TuiLookAndFeelData TuiLookAndFeel::DefaultData() const {
  // The master's current state is already resolved, so one step up is enough. This relies on a
  // master refreshing its state before it tells its listeners.
  if (TuiLookAndFeel* master = GetEffectiveMaster()) return master->FCurrentState;
  return TuiLookAndFeelData{};
}

TuiLookAndFeelKind TuiLookAndFeel::ResolveKind() const {
  return FAssignedValues.Contains(lfvKind) ? FAssignedData.Kind : DefaultData().Kind;
}
bool TuiLookAndFeel::ResolveNativeStyle() const {
  return FAssignedValues.Contains(lfvNativeStyle) ? FAssignedData.NativeStyle : DefaultData().NativeStyle;
}
TuxSkinName TuiLookAndFeel::ResolveSkinName() const {
  return FAssignedValues.Contains(lfvSkinName) ? FAssignedData.SkinName : DefaultData().SkinName;
}

TuiLookAndFeelPainterClass TuiLookAndFeel::ResolveSkinPainter() const {
  TuiLookAndFeelPainterClass painter = nullptr;
  if (FAssignedValues.Contains(lfvSkinName)) FindSkinPainter(FAssignedData.SkinName, painter);
  else if (TuiLookAndFeel* master = GetEffectiveMaster()) master->FindSkinPainter(master->FCurrentState.SkinName, painter);
  return painter;
}

bool TuiLookAndFeel::FindSkinPainter(const TuxSkinName& ASkinName, TuiLookAndFeelPainterClass& APainter) const {
  APainter = nullptr;
  if (ASkinName.empty() || !LookAndFeelUnit().SkinFinder) return false;
  APainter = LookAndFeelUnit().SkinFinder(ASkinName);
  return APainter != nullptr;
}

// NativeStyle itself need not have changed: naming it gets past the empty-set check, so the
// painter is chosen again and listeners hear of the new colours.
void TuiLookAndFeel::SystemColorsChanged(TObject*) { PublishChanges({lfvNativeStyle}); }

// System styles win over a skin, and a skin over Kind. FSkinPainter is null while NativeStyle is
// on, so when the visual style is unavailable the choice falls to the Kind painter, not to the
// skin.
TuiLookAndFeelPainterClass TuiLookAndFeel::SelectPainter(TuxThemedObject AThemedObjectType) const {
  if (FCurrentState.NativeStyle && IsVisualStyleAvailable(AThemedObjectType)) return LookAndFeelUnit().Painters.WinXP;
  if (FSkinPainter != nullptr) return FSkinPainter;
  return LookAndFeelUnit().Painters.ByKind[FCurrentState.Kind];
}

TuiLookAndFeelPainterClass TuiLookAndFeel::SelectPainter(TuxThemedObjects AThemedObjectTypes) const {
  if (FCurrentState.NativeStyle && ThemesUsableFor(AThemedObjectTypes)) return LookAndFeelUnit().Painters.WinXP;
  if (FSkinPainter != nullptr) return FSkinPainter;
  return LookAndFeelUnit().Painters.ByKind[FCurrentState.Kind];
}

// ChosenPainter is left out: a different painter alone does not count as a difference in
// PublishStateDifferences.
void TuiLookAndFeel::SnapshotState() {
  FPreviousState.Kind = FCurrentState.Kind;
  FPreviousState.NativeStyle = FCurrentState.NativeStyle;
  FPreviousState.SkinName = FCurrentState.SkinName;
}

void TuiLookAndFeel::PublishStateDifferences() {
  TuiLookAndFeelValues changed;
  if (ResolveKind() != FPreviousState.Kind) changed.Include(lfvKind);
  if (ResolveNativeStyle() != FPreviousState.NativeStyle) changed.Include(lfvNativeStyle);
  if (ResolveSkinName() != FPreviousState.SkinName) changed.Include(lfvSkinName);
  PublishChanges(changed);
}

// Callers decide what changed; the values are not compared again here. An empty set stops the
// cascade, so a branch that has assigned all the changed values stays quiet.
void TuiLookAndFeel::PublishChanges(TuiLookAndFeelValues AChangedValues) {
  if (AChangedValues.Empty() || FDestroying) return;
  // The state and painter must be complete before the listener loop, because followers resolve
  // their inherited values from FCurrentState.
  FCurrentState.Kind = ResolveKind();
  FCurrentState.NativeStyle = ResolveNativeStyle();
  FCurrentState.SkinName = ResolveSkinName();
  FSkinPainter = FCurrentState.NativeStyle ? nullptr : ResolveSkinPainter();
  FCurrentState.ChosenPainter = SelectPainter(TuxThemedObjects{});
  // Only a look-and-feel drawn by a skin painter hears of changes to the painter list.
  if (TuiExtendedStylePainters* list = ExtendedStylePainterList()) {
    if (FSkinPainter != nullptr) list->RegisterListener(this);
    else list->UnregisterListener(this);
  }
  std::size_t i = 0;
  while (i < FListeners.size()) {
    const std::size_t count = FListeners.size();
    FListeners[i]->MasterChanged(this, AChangedValues);
    // A listener that removed itself leaves its successor at the same index.
    if (FListeners.size() == count) ++i;
  }
  // Comes last, so a handler sees the followers already updated.
  if (OnChanged) OnChanged(this, AChangedValues);
}

void TuiLookAndFeel::RegisterListener(IuiLookAndFeelChangeListener* AListener) {
  if (AListener == nullptr) return;
  const bool controller = dynamic_cast<TuiLookAndFeelController*>(AListener->GetListenerObject()) != nullptr;
  // Controllers are accepted only by the root, whose values they edit; ControllerCount therefore
  // counts the root's listeners alone.
  if (controller && !FIsRoot) return;
  if (std::find(FListeners.begin(), FListeners.end(), AListener) != FListeners.end()) return;
  FListeners.push_back(AListener);
  if (controller) ++LookAndFeelUnit().ControllerCount;
}

void TuiLookAndFeel::UnregisterListener(IuiLookAndFeelChangeListener* AListener) {
  if (FDestroying) return;
  auto it = std::find(FListeners.begin(), FListeners.end(), AListener);
  if (it == FListeners.end()) return;
  FListeners.erase(it);
  if (FIsRoot && dynamic_cast<TuiLookAndFeelController*>(AListener->GetListenerObject()) != nullptr)
    if (--LookAndFeelUnit().ControllerCount == 0) ResetAssignedValues();
}

void TuiLookAndFeel::MasterChanged(TuiLookAndFeel*, TuiLookAndFeelValues AChangedValues) {
  // Values assigned here hide the master's. If Kind and SkinName change above and Kind is assigned
  // here, only SkinName is passed on.
  PublishChanges(AChangedValues - FAssignedValues);
}

void TuiLookAndFeel::MasterLookAndFeelFreeing(TuiLookAndFeel*) { SetFollowedLookAndFeel(nullptr); }

// The settings are unchanged, but the skin painter has to be looked up again, so all values are
// reported.
void TuiLookAndFeel::PainterListChanged() { PublishChanges(uiAllLookAndFeelValues); }

// ---- TuiLookAndFeelController ----

TuiLookAndFeelController::TuiLookAndFeelController(TComponent* AOwner) : TComponent(AOwner) {
  if (TuiLookAndFeel* root = GetRootLookAndFeel()) root->RegisterListener(this);
}

TuiLookAndFeelController::~TuiLookAndFeelController() {
  // This must happen in this destructor: the object still counts as a TuiLookAndFeelController
  // here, which the cast in UnregisterListener needs to lower the count.
  if (TuiLookAndFeel* root = GetRootLookAndFeel()) root->UnregisterListener(this);
}

TuiLookAndFeelKind TuiLookAndFeelController::GetKind() const {
  // Without a root the getters give the defaults declared in the published table, and the setters
  // do nothing.
  return GetRootLookAndFeel() ? GetRootLookAndFeel()->GetKind() : lfUltraFlat;
}
void TuiLookAndFeelController::SetKind(TuiLookAndFeelKind Value) {
  if (GetRootLookAndFeel()) GetRootLookAndFeel()->SetKind(Value);
}
bool TuiLookAndFeelController::GetNativeStyle() const {
  return GetRootLookAndFeel() ? GetRootLookAndFeel()->GetNativeStyle() : false;
}
void TuiLookAndFeelController::SetNativeStyle(bool Value) {
  if (GetRootLookAndFeel()) GetRootLookAndFeel()->SetNativeStyle(Value);
}
AnsiString TuiLookAndFeelController::GetSkinName() const {
  return GetRootLookAndFeel() ? GetRootLookAndFeel()->GetSkinName() : AnsiString();
}
void TuiLookAndFeelController::SetSkinName(const AnsiString& Value) {
  if (GetRootLookAndFeel()) GetRootLookAndFeel()->SetSkinName(Value);
}

void TuiLookAndFeelController::MasterLookAndFeelFreeing(TuiLookAndFeel*) {
  // Only the designer of the owning form hears of it (the platform has no frames).
  if (auto* form = dynamic_cast<TCustomForm*>(Owner()))
    if (IuiFormDesigner* designer = FormDesignerOf(form)) designer->Modified();
}

// ---- start-up ----

void InitLookAndFeelUnit() {
  RegisterClass(TuiLookAndFeelController::StaticClass());
  // Root is still null during this constructor, so the new object does not register with itself.
  auto* root = new TuiLookAndFeel(nullptr);
  root->FIsRoot = true;
  LookAndFeelUnit().Root = root;
}

void DoneLookAndFeelUnit() {
  // The destructor needs Root still set while it tells the followers, and clears it itself
  // afterwards.
  delete LookAndFeelUnit().Root;
  LookAndFeelUnit().Root = nullptr;
  UnRegisterClass(TuiLookAndFeelController::StaticClass());
}

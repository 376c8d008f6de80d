#include "controls/editors/mask/MaskEdit.h"

#include "controls/editors/control/EditFinally.h"
#include "controls/editors/mask/FilterMaskEditHelper.h"
#include "controls/editors/mask/MaskRegExprMode.h"
#include "controls/editors/mask/MaskStandardMode.h"
#include "controls/editors/mask/MaskKeyRouting.h"
#include "controls/editors/text/TextEditorPublished.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "platform/rtl/PropInfo.h"
#include "platform/ui/VirtualKeys.h"

DEFINE_METACLASS(TuiCustomMaskEdit)
DEFINE_METACLASS(TuiMaskEdit)

namespace {

// Sets a flag for a scope and puts its old value back, also when the scope raises.
struct TFlagScope {
  bool& Flag;
  bool Old;
  TFlagScope(bool& AFlag, bool AValue) : Flag(AFlag), Old(AFlag) { Flag = AValue; }
  ~TFlagScope() { Flag = Old; }
};

}  // namespace

TuiCustomEditClasses TuiCustomMaskEdit::MaskEditClasses() {
  TuiCustomEditClasses c = TextEditClasses();
  c.Properties = TuiCustomMaskEditProperties::StaticClass();
  return c;
}

TuiCustomEditClasses TuiMaskEdit::PublishedClasses() {
  TuiCustomEditClasses c = MaskEditClasses();
  c.Properties = TuiMaskEditProperties::StaticClass();
  return c;
}

TuiCustomMaskEdit::TuiCustomMaskEdit(TComponent* AOwner, bool AIsInplace)
    : TuiCustomMaskEdit(AOwner, AIsInplace, MaskEditClasses()) {}

TuiCustomMaskEdit::TuiCustomMaskEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses)
    : TuiCustomTextEdit(AOwner, AIsInplace, AClasses) {
  // The text editor's constructor ran its own set-up only; the mask's part follows.
  SetupMaskEditParts();
}

TuiCustomMaskEdit::~TuiCustomMaskEdit() = default;

void TuiCustomMaskEdit::SetupEditParts() {
  TuiCustomTextEdit::SetupEditParts();
  SetupMaskEditParts();
}

void TuiCustomMaskEdit::SetupMaskEditParts() {
  MakeMode();
  FShiftSelecting = false;
  MaskProperties()->SetEmptyText(FMode->EmptyEditText());
}

void TuiCustomMaskEdit::MakeMode() {
  TuiCustomMaskEditProperties* p = MaskProperties();
  FMode = p->ModeClassFor(p->GetMaskKind())(this, p);
}

bool TuiCustomMaskEdit::HasMask() { return MaskProperties()->HasMask(); }

TuiMaskEditStandardMode* TuiCustomMaskEdit::StandardMode() {
  return dynamic_cast<TuiMaskEditStandardMode*>(FMode.get());
}

// ---- the editor as its mode sees it ----

// The states the mode asks about, in the editor base's terms: live is neither being loaded nor
// being destroyed; the user's text shows while the value is modified and not yet validated (the
// text is then not derived from the edit value).
bool TuiCustomMaskEdit::MaskEditLive() { return !IsLoading() && !IsBeingDestroyed(); }

bool TuiCustomMaskEdit::MaskShowsUserText() { return ValueModified() && !ValueValidated(); }

bool TuiCustomMaskEdit::MaskHasWindow() {
  return InnerTextEdit() != nullptr && InnerTextEdit()->HostedControl()->HandleAllocated();
}

void TuiCustomMaskEdit::MaskSetInnerText(const AnsiString& AText) {
  if (FUserEditing) return PushValueToInnerEdit(Variant(AText));
  // Outside a user's key the text shown follows the value: it is no change of the user's.
  PushModifiedFlags();
  WithFinally([&] { PushValueToInnerEdit(Variant(AText)); }, [&] { PopModifiedFlags(); });
}

void TuiCustomMaskEdit::MaskSetSelectionInternally(Integer AStart, Integer ALength) {
  if (!MaskHasWindow()) return;
  TFlagScope internal(FInternalSelChange, true);
  SendMessage(InnerTextEdit()->HostedControl()->Handle(), EM_SETSEL, static_cast<WPARAM>(AStart),
              static_cast<LPARAM>(AStart + ALength));
}

void TuiCustomMaskEdit::MaskSendKeyDown(Word AKey) {
  if (!MaskHasWindow()) return;
  TFlagScope internal(FInternalKey, true);
  SendMessage(InnerTextEdit()->HostedControl()->Handle(), WM_KEYDOWN, AKey, 0);
}

void TuiCustomMaskEdit::MaskSendChar(char AChar) {
  if (!MaskHasWindow()) return;
  TFlagScope internal(FInternalKey, true);
  SendMessage(InnerTextEdit()->HostedControl()->Handle(), WM_CHAR,
              static_cast<WPARAM>(static_cast<unsigned char>(AChar)), 0);
}

void TuiCustomMaskEdit::MaskSetEditValue(const Variant& AValue) {
  PushModifiedFlags();
  WithFinally([&] { ChangeEditValue(AValue); }, [&] { PopModifiedFlags(); });
}

void TuiCustomMaskEdit::MaskSetEditTextInternally(const AnsiString& AText) {
  StoreEditValue(Variant(AText));
  PushValueToInnerEdit(Variant(AText));
}

// ---- keys ----

void TuiCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (!FInternalKey) TuiCustomTextEdit::KeyDown(Key, Shift);
}

void TuiCustomMaskEdit::KeyPress(char& Key) {
  if (!FInternalKey) TuiCustomTextEdit::KeyPress(Key);
}

void TuiCustomMaskEdit::KeyUp(Word& Key, TShiftState Shift) {
  if (!FInternalKey) TuiCustomTextEdit::KeyUp(Key, Shift);
}

void TuiCustomMaskEdit::ProcessKeyDown(Word& Key, TShiftState Shift) {
  TuiCustomEditProperties* p = EffectiveProperties();
  const TShortCut shortCut = ShortCut(Key, Shift);
  const bool editorShortCut =
      (p->ClearKey != 0 && shortCut == p->ClearKey) || (GetDefaultButtonVisibleIndex() != -1 && shortCut == p->ClickKey);
  if (!HasMask() || editorShortCut) return TuiCustomTextEdit::ProcessKeyDown(Key, Shift);
  auto afterKeyDown = [&] {
    if (OnAfterKeyDown) TKeyEvent(this->OnAfterKeyDown)(this, Key, Shift);
  };
  if (!AllowKeyDown(Key, Shift)) {
    afterKeyDown();
    Key = 0;
    return;
  }
  // Up and Down go on to the text editor, which fires OnAfterKeyDown and drops them unless its
  // lookup navigation takes them.
  TuiMaskKeyDownRoute route;
  if (!RouteUserKey([&] { route = RouteMaskKeyDown(*FMode, *this, Key, Shift); })) {
    Key = 0;
    return;
  }
  if (route.AtEdge) afterKeyDown();
  if (!route.Pass) {
    Key = 0;
    return;
  }
  TuiCustomTextEdit::ProcessKeyDown(Key, Shift);
}

void TuiCustomMaskEdit::ProcessKeyPress(char& Key) {
  if (!HasMask()) return TuiCustomTextEdit::ProcessKeyPress(Key);
  // Ctrl+A selects the whole text, as in the text editor; the mode makes ready as for a double click.
  if (Key == 1) {
    FMode->BeforeSelectAll();
    return TuiCustomTextEdit::ProcessKeyPress(Key);
  }
  if (Key == 9 || Key == 27 || !AllowKeyPress(Key)) {
    Key = 0;
    return;
  }
  TuiMaskKeyPressRoute route;
  if (!RouteUserKey([&] { route = RouteMaskKeyPress(*FMode, Key); })) {
    Key = 0;
    return;
  }
  switch (route) {
    case TuiMaskKeyPressRoute::Drop: Key = 0; break;
    case TuiMaskKeyPressRoute::InnerEdit: break;
    case TuiMaskKeyPressRoute::Inherited: TuiCustomTextEdit::ProcessKeyPress(Key); break;
  }
}

bool TuiCustomMaskEdit::RouteUserKey(const std::function<void()>& ARoute) {
  const TuiObjectLinkGuard link(this);
  HoldChangeEvents(true);
  WithFinally(
      [&] {
        TFlagScope editing(FUserEditing, true);
        ARoute();
      },
      [&] { HoldChangeEvents(false, true); });
  return link.Alive();
}

// ---- mouse, selection and focus ----

void TuiCustomMaskEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TuiCustomTextEdit::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !HasMask()) return;
  TFlagScope editing(FUserEditing, true);
  if (TuiMaskEditStandardMode* standard = StandardMode(); standard != nullptr && !Shift.Contains(ssShift))
    standard->ClickedPastText();
  FMode->CaretMoved();
}

void TuiCustomMaskEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TuiCustomTextEdit::MouseMove(Shift, X, Y);
  if (!Shift.Contains(ssLeft) || !HasMask()) return;
  TFlagScope selecting(FShiftSelecting, true);
  FMode->CaretMoved();
}

void TuiCustomMaskEdit::InnerEditSelChange() {
  if (!FInternalSelChange && FMode && HasMask()) FMode->CaretMoved();
}

void TuiCustomMaskEdit::DblClick() {
  if (HasMask()) FMode->BeforeSelectAll();
  TuiCustomTextEdit::DblClick();
}

void TuiCustomMaskEdit::DoEnter() {
  if (HasMask() && EffectiveProperties()->AutoSelect()) FMode->BeforeSelectAll();
  TuiCustomTextEdit::DoEnter();
}

// ---- clipboard ----

void TuiCustomMaskEdit::PasteValueFromClipboard() {
  if (!HasMask()) return TuiCustomTextEdit::PasteValueFromClipboard();
  AnsiString pasted;
  if (!TakePastedText(pasted)) return;
  TFlagScope editing(FUserEditing, true);
  ReplaceSelection(pasted);
}

void TuiCustomMaskEdit::ReplaceSelection(const AnsiString& AText) {
  if (!HasMask()) return TuiCustomTextEdit::ReplaceSelection(AText);
  AnsiString text;
  if (!FMode->BeforePaste(AText, text)) {
    FMode->ErrorBeep();
    return;
  }
  // The mode made the whole text: it replaces the inner text as the mask shows it.
  MaskSetSelectionInternally(0, static_cast<Integer>(InnerText().size()));
  TuiCustomTextEdit::ReplaceSelection(text);
  FMode->PasteDone();
}

void TuiCustomMaskEdit::CutValueToClipboard() {
  if (!HasMask()) return TuiCustomTextEdit::CutValueToClipboard();
  if (Focused() && !StartEditing()) return;
  TFlagScope editing(FUserEditing, true);
  CopyValueToClipboard();
  if (FMode->DeleteChar()) MaskSendChar(8);
}

// ---- values ----

AnsiString TuiCustomMaskEdit::MaskedText(const AnsiString& AText, bool AWithLiterals) {
  if (IsValueEditFocused() || IsRegExprMode() || MaskProperties()->GetAlwaysShowBlanksAndLiterals())
    return FMode->FormatText(AText, AWithLiterals);
  return FMode->DisplayText(AText, AWithLiterals);
}

void TuiCustomMaskEdit::StoreDisplayValue(const Variant& V) {
  if (!HasMask() || !MaskEditLive()) return TuiCustomTextEdit::StoreDisplayValue(V);
  TuiCustomTextEdit::StoreDisplayValue(Variant(MaskedText(VarToStr(V), true)));
  FMode->TextAssigned(InnerText());
}

void TuiCustomMaskEdit::DisplayToEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) {
  if (!FMode || !HasMask()) return TuiCustomTextEdit::DisplayToEditValue(ADisplayValue, AEditValue, AEditFocused);
  bool masked = AEditFocused || IsRegExprMode();
  if (!masked) {
    TuiMaskEditStandardMode* standard = StandardMode();
    masked = standard != nullptr && !standard->Mask().KeepLiterals && MaskProperties()->GetAlwaysShowBlanksAndLiterals();
  }
  if (masked) AEditValue = Variant(FMode->DisplayText(VarToStr(ADisplayValue), true));
  else TuiCustomTextEdit::DisplayToEditValue(ADisplayValue, AEditValue, AEditFocused);
}

void TuiCustomMaskEdit::InnerEditChanged() {
  if (FMode && HasMask()) FDisplayText = FMode->DisplayText(InnerText(), true);
  TuiCustomTextEdit::InnerEditChanged();
}

void TuiCustomMaskEdit::GetDisplayedText(AnsiString& AText) {
  if (!FMode || !HasMask()) return TuiCustomTextEdit::GetDisplayedText(AText);
  AText = FDisplayText;
}

bool TuiCustomMaskEdit::SetDisplayedText(const AnsiString& AText) {
  if (!HasMask()) return TuiCustomTextEdit::SetDisplayedText(AText);
  // A text set in code takes CharCase as the text editor's does.
  TrySetEditValue(Variant(FMode->InCharCase(AText)));
  FDisplayText = FMode->DisplayText(InnerText(), true);
  return true;
}

void TuiCustomMaskEdit::RebuildDisplayValue() {
  TuiCustomTextEdit::RebuildDisplayValue();
  if (FMode && HasMask() && ModeTextSyncAllowed()) FMode->TextAssigned(InnerText());
}

void TuiCustomMaskEdit::AfterUndo() {
  TuiCustomTextEdit::AfterUndo();
  if (FMode && HasMask() && ModeTextSyncAllowed()) FMode->TextAssigned(InnerText());
}

void TuiCustomMaskEdit::ReformatText() { StoreDisplayValue(Variant(InnerText())); }

void TuiCustomMaskEdit::Loaded() {
  TuiCustomTextEdit::Loaded();
  if (!HasMask()) return;
  TuiCustomEditProperties* p = EffectiveProperties();
  p->BeginUpdate();
  WithFinally([&] { ReformatText(); }, [&] { p->EndUpdate(false); });
}

void TuiCustomMaskEdit::HookInnerEditWindowProc() {
  if (!HasMask()) return TuiCustomTextEdit::HookInnerEditWindowProc();
  if (MaskHasWindow()) SendMessage(InnerTextEdit()->HostedControl()->Handle(), WM_SETREDRAW, 0, 0);
}

void TuiCustomMaskEdit::UnhookInnerEditWindowProc() {
  if (!HasMask()) return TuiCustomTextEdit::UnhookInnerEditWindowProc();
  if (!MaskHasWindow()) return;
  TWinControl* inner = InnerTextEdit()->HostedControl();
  SendMessage(inner->Handle(), WM_SETREDRAW, 1, 0);
  inner->Invalidate();
}

// ---- Properties ----

void TuiCustomMaskEdit::ActivePropertiesChanged(TObject* Sender) {
  if (!FMode) return TuiCustomTextEdit::ActivePropertiesChanged(Sender);
  TuiCustomMaskEditProperties* p = MaskProperties();
  const bool wasLocked = p->IsChanging();
  p->SetChangesLocked(true);
  WithFinally(
      [&] {
        // 1. What changed since the mode last followed the Properties.
        AnsiString mask = p->GetEditMask();
        bool maskChanged = FMode->EditMask != mask || p->IsFormatChanging();
        const bool kindChanged = FMode->ModeKind() != p->GetMaskKind();
        const bool caseChanged = FMode->AppliedCharCase != p->GetCharCase();
        // 2. A new mode; a regular expression does not carry over to a standard mask.
        if (kindChanged) {
          const bool wasRegExpr = FMode->ModeKind() != emkStandard;
          MakeMode();
          // The new mode has compiled nothing yet: the mask is new to it.
          if (!IsBlankEditMask(mask)) maskChanged = true;
          if (p->GetMaskKind() == emkStandard && wasRegExpr) {
            p->ClearStoredEditMask();
            mask = p->GetEditMask();
            maskChanged = true;
          }
        }
        // 3. The mask compiled (a rejected regular expression raises here) and the text shown again.
        if (maskChanged) {
          p->SetMaxLength(0);
          FMode->Compile(mask);
          if (kindChanged) p->SetEditMask(mask);
          if (!IsBlankEditMask(mask)) FMode->ResyncWithEditValue();
          else if (FMode->ModeKind() == emkStandard && MaskHasWindow() && SelLength() == 1)
            MaskSetSelectionInternally(SelStart(), 0);
          p->SetEmptyText(FMode->EmptyEditText());
        }
        // 4. The letter case.
        if (caseChanged) {
          if (p->GetCharCase() == ecNormal) {
            if (InnerTextEdit() != nullptr) InnerTextEdit()->SetCharCase(ecNormal);
            FMode->ResyncWithEditValue();
          }
          FMode->AppliedCharCase = p->GetCharCase();
        }
        // 5. The echo mode keeps the selection across the text editor's reaction.
        const bool echoChanged = FAppliedEchoMode != p->GetEchoMode() && MaskHasWindow();
        const Integer selStart = echoChanged ? SelStart() : 0, selLength = echoChanged ? SelLength() : 0;
        FAppliedEchoMode = p->GetEchoMode();
        // 6. The empty value a mode compiled without its editor.
        Variant value;
        GetEditValue(value);
        const bool normalState = MaskEditLive() && !MaskShowsUserText();
        if (HasMask() && ((normalState && !VarIsNull(value)) || MaskShowsUserText())) FMode->UpdateEmptyEditValue();
        // 7. The expression's case sensitivity.
        if (auto* regExpr = dynamic_cast<TuiMaskEditRegExprMode*>(FMode.get()))
          regExpr->Engine().CaseInsensitive = p->GetCaseInsensitive();
        // 8. The text editor's reaction, then the display text.
        TuiCustomTextEdit::ActivePropertiesChanged(Sender);
        if (echoChanged) MaskSetSelectionInternally(selStart, selLength);
        if (kindChanged || maskChanged || caseChanged) {
          // The user's unvalidated text stays on show (step 3 reformatted it): the editor's Text
          // reports that text, not the older value, or setting the value's text would do nothing.
          if (MaskShowsUserText()) {
            FDisplayText = FMode->DisplayText(InnerText(), true);
          } else {
            GetEditValue(value);
            FDisplayText = FMode->DisplayText(VarToStr(value), true);
          }
        }
      },
      [&] { p->SetChangesLocked(wasLocked); });
}

BEGIN_PUBLISHED_TABLE(TuiMaskEdit)
  TextEditorPublishedProps<Self>()
END_PUBLISHED_TABLE

// The Properties name the control that shows them, and the filter editor of a masked column.
TClass TuiCustomMaskEditProperties::ContainerClass() { return TuiMaskEdit::StaticClass(); }
TClass TuiFilterMaskEditHelper::FilterEditClass() const { return TuiMaskEdit::StaticClass(); }

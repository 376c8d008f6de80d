// The control's side of actions: its link, and the caption and enabled state it takes over.
#include "platform/forms/Controls.h"
#include "platform/forms/actions/ControlActionLink.h"
#include "platform/forms/actions/CustomAction.h"

TBasicAction* TControl::Action() const { return FActionLink != nullptr ? FActionLink->Action() : nullptr; }

// A null Value drops the link together with its flag. Otherwise the link is made once and kept for
// later actions.
void TControl::SetAction(TBasicAction* Value) {
  if (Value == nullptr) {
    FActionLink.reset();
    ControlStyle.Exclude(csActionClient);
    return;
  }
  ControlStyle.Include(csActionClient);
  if (FActionLink == nullptr) {
    // The link stays in the unique_ptr until its type is proved, so the throw below frees it.
    std::unique_ptr<TBasicActionLink> link = NewActionLink(GetActionLinkClass(), this);
    auto* controlLink = dynamic_cast<TControlActionLink*>(link.get());
    if (controlLink == nullptr)
      throw EInvalidCast("%s is no control action link class", {AnsiString(link->ClassName())});
    link.release();
    FActionLink.reset(controlLink);
  }
  FActionLink->SetAction(Value);
  FActionLink->OnChange = [this](TObject* Sender) { DoActionChange(Sender); };
  // An action still being read has not got its own values yet.
  ActionChange(Value, Value->ComponentState().Contains(TComponentStateFlag::csLoading));
  Value->FreeNotification(this);
}

// Ignores a change sent by anything but the action now held.
void TControl::DoActionChange(TObject* Sender) {
  if (Sender != nullptr && Sender == Action()) ActionChange(Sender, false);
}

// With CheckDefaults set, the control keeps what it was given: a control named Button1 whose
// caption is "Button1" takes the action's "Open", but one captioned "Save" keeps it, and a
// disabled control stays disabled.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (action == nullptr) return;
  if (!CheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(action->Caption());
  if (!CheckDefaults || GetEnabled()) SetEnabled(action->GetEnabled());
}

TClass TControl::GetActionLinkClass() { return TControlActionLink::StaticClass(); }
TClass TWinControl::GetActionLinkClass() { return TWinControlActionLink::StaticClass(); }

// A caption that still follows the action need not be stored, since the action supplies it.
bool TControl::IsCaptionStored() { return FActionLink == nullptr || !FActionLink->IsCaptionLinked(); }
bool TControl::IsEnabledStored() { return FActionLink == nullptr || !FActionLink->IsEnabledLinked(); }

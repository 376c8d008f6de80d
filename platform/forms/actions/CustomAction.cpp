/*
 * Holds the state that clients mirror and spreads each change in a fixed order: links first, then
 * the field, then Change(). Setting an equal value stops at once, so nobody is told.
 */
#include "platform/forms/actions/CustomAction.h"

#include "platform/forms/actions/ActionLink.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TCustomAction)

BEGIN_PUBLISHED_TABLE(TCustomAction)
  Prop("Caption", &Self::Caption, &Self::SetCaption),
  Prop("Checked", &Self::GetChecked, &Self::SetChecked).Default(false),
  Prop("Enabled", &Self::GetEnabled, &Self::SetEnabled).Default(true),
  Prop("OnExecute", &Self::OnExecute),
  Prop("OnUpdate", &Self::OnUpdate),
END_PUBLISHED_TABLE

namespace {
// Every client link that knows the action's properties hears of a new value.
template <class F>
void ForEachActionLink(TBasicAction* Action, F Tell) {
  for (Integer i = 0; i < Action->ClientCount(); ++i)
    if (auto* link = dynamic_cast<TActionLink*>(Action->Clients(i))) Tell(link);
}
}  // namespace

TCustomAction::TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}

// Update() runs before FEnabled is read, so a handler that disables the action there also stops
// this execution.
bool TCustomAction::Execute() {
  Update();
  return FEnabled && TBasicAction::Execute();
}

void TCustomAction::SetCaption(const AnsiString& Value) {
  if (Value == FCaption) return;
  // With "Open" changing to "Close", a link compares its client with the old "Open" and, if equal,
  // takes "Close". Assigning FCaption first would break that test.
  ForEachActionLink(this, [&](TActionLink* link) { link->SetCaption(Value); });
  FCaption = Value;
  Change();
}

void TCustomAction::SetChecked(bool Value) {
  if (Value == FChecked) return;
  ForEachActionLink(this, [&](TActionLink* link) { link->SetChecked(Value); });
  FChecked = Value;
  Change();
}

void TCustomAction::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  ForEachActionLink(this, [&](TActionLink* link) { link->SetEnabled(Value); });
  FEnabled = Value;
  Change();
}

/*
 * Decides whether a control still follows its action by comparing their present values, and passes
 * a new value on only when they match. AssignClient must have set the client first, because the
 * comparisons dereference it.
 */
#include "platform/forms/actions/ControlActionLink.h"

#include "platform/forms/Controls.h"
#include "platform/forms/actions/CustomAction.h"

DEFINE_METACLASS(TControlActionLink)
DEFINE_METACLASS(TWinControlActionLink)

namespace {
template <class C>
C* ClientAs(TObject* AClient, const char* What) {
  auto* client = dynamic_cast<C*>(AClient);
  if (client == nullptr)
    throw EInvalidCast("The action link of %s needs %s", {AnsiString(AClient != nullptr ? AClient->ClassName() : "nil"), AnsiString(What)});
  return client;
}
}  // namespace

void TControlActionLink::AssignClient(TObject* AClient) { FClient = ClientAs<TControl>(AClient, "a control"); }

bool TControlActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
}

bool TControlActionLink::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && FClient->GetEnabled() == CustomAction()->GetEnabled();
}

void TControlActionLink::SetCaption(const AnsiString& Value) {
  // Relies on the action still holding its old value here; with the new one already in place the
  // comparison would miss a client that followed.
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

// The base call fills FClient, which the inherited caption and enabled code uses.
void TWinControlActionLink::AssignClient(TObject* AClient) {
  TControlActionLink::AssignClient(AClient);
  FWinClient = ClientAs<TWinControl>(AClient, "a windowed control");
}

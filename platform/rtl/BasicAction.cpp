#include "platform/rtl/BasicAction.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/List.h"

DEFINE_METACLASS(TBasicAction)
DEFINE_METACLASS(TBasicActionLink)

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  while (!FClients.empty()) UnRegisterChanges(FClients.back());
}

TBasicActionLink* TBasicAction::Clients(Integer Index) const {
  if (Index < 0 || Index >= ClientCount()) TList::Error(SListIndexError, Index);
  return FClients[Index];
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::Change() {
  // A client may drop its link while it hears of the change: walk a copy and skip the gone.
  const std::vector<TBasicActionLink*> clients = FClients;
  for (TBasicActionLink* link : clients)
    if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
}

void TBasicAction::RegisterChanges(TBasicActionLink* Link) {
  Link->FAction = this;
  FClients.push_back(Link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Link) {
  auto it = std::find(FClients.begin(), FClients.end(), Link);
  if (it == FClients.end()) return;
  FClients.erase(it);
  Link->FAction = nullptr;
}

TBasicActionLink::~TBasicActionLink() {
  if (FAction != nullptr) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == FAction) return;
  if (FAction != nullptr) FAction->UnRegisterChanges(this);
  if (Value != nullptr) Value->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  if (FAction == nullptr) return false;
  TBasicAction* action = FAction;
  action->FActionComponent = AComponent;
  bool result = false;
  try {
    result = action->Execute();
  } catch (...) {
    // The handler may have freed the action; it is only touched while still linked.
    if (FAction == action) action->FActionComponent = nullptr;
    throw;
  }
  if (FAction == action) action->FActionComponent = nullptr;
  return result;
}

bool TBasicActionLink::Update() { return FAction != nullptr && FAction->Update(); }

void TBasicActionLink::Change() {
  if (OnChange) OnChange(FAction);
}

std::unique_ptr<TBasicActionLink> NewActionLink(TClass LinkClass, TObject* AClient) {
  if (LinkClass == nullptr || !LinkClass->InheritsFrom(TBasicActionLink::StaticClass()))
    throw EInvalidCast("%s is no action link class", {LinkClass != nullptr ? AnsiString(LinkClass->Name) : AnsiString("nil")});
  std::unique_ptr<TBasicActionLink> link(static_cast<TBasicActionLink*>(LinkClass->Create(AClient)));
  link->AssignClient(AClient);
  return link;
}

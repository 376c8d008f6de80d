#pragma once
// Actions: a component that stands for one thing the user can do, shared by the controls and menu
// items that offer it. Each of those clients holds a link; the action tells its links when it
// changed, and a link runs the action for its client. A link goes with its client; an action that
// goes first leaves its links without an action.
#include <memory>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/NotifyEvent.h"

class TBasicActionLink;

class TBasicAction : public TComponent {
  DECLARE_METACLASS(TBasicAction, TComponent)
 public:
  explicit TBasicAction(TComponent* AOwner);
  ~TBasicAction() override;

  // Whether the action acts on Target (a control that has the focus, say); the base acts on none.
  virtual bool HandlesTarget(TObject* Target) { return false; }
  virtual void ExecuteTarget(TObject* Target) {}
  virtual void UpdateTarget(TObject* Target) {}
  // Runs OnExecute; false when there is none.
  virtual bool Execute();
  // Runs OnUpdate; false when there is none.
  virtual bool Update();

  // The component whose link runs the action, while it runs; null otherwise.
  TComponent* ActionComponent() const { return FActionComponent; }
  Integer ClientCount() const { return static_cast<Integer>(FClients.size()); }
  TBasicActionLink* Clients(Integer Index) const;

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

 protected:
  // Tells every linked client that the action changed.
  virtual void Change();

 private:
  friend class TBasicActionLink;
  void RegisterChanges(TBasicActionLink* Link);
  void UnRegisterChanges(TBasicActionLink* Link);

  std::vector<TBasicActionLink*> FClients;
  TComponent* FActionComponent = nullptr;
};

// A client's side of an action. The client owns its link. A link class names the client class it
// serves; links are made through NewActionLink, so that the class's AssignClient sees the client.
class TBasicActionLink : public TObject {
  DECLARE_METACLASS(TBasicActionLink, TObject)
 public:
  using TFactoryArg = TObject;
  explicit TBasicActionLink(TObject* /*AClient*/) {}
  ~TBasicActionLink() override;

  TBasicAction* Action() const { return FAction; }
  virtual void SetAction(TBasicAction* Value);
  // Runs the action on behalf of AComponent; false without an action or when it did nothing.
  virtual bool Execute(TComponent* AComponent = nullptr);
  virtual bool Update();

  // Called with the action as Sender whenever it changed.
  TNotifyEvent OnChange;

 protected:
  friend class TBasicAction;
  friend std::unique_ptr<TBasicActionLink> NewActionLink(TClass LinkClass, TObject* AClient);
  // Takes the client over; a link for another kind of client raises EInvalidCast.
  virtual void AssignClient(TObject* AClient) {}
  virtual void Change();

  TBasicAction* FAction = nullptr;
};

// A link of LinkClass (a TBasicActionLink class) for AClient.
std::unique_ptr<TBasicActionLink> NewActionLink(TClass LinkClass, TObject* AClient);

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/Component.h"

namespace {

using enum TComponentStateFlag;

// Keeps a reference to another component and forgets it when told it goes; logs what it hears,
// inserts too unless made deaf to them.
class TWatcher : public TComponent {
  DECLARE_METACLASS(TWatcher, TComponent)
 public:
  explicit TWatcher(TComponent* owner, bool hearsInserts = true) : TComponent(owner) {
    if (hearsInserts) HearInserts();
  }
  ~TWatcher() override {
    if (Log) Log->push_back("free " + Name());
  }
  TComponent* Watched = nullptr;
  std::vector<AnsiString>* Log = nullptr;
  // What Watched's state held when the notice came.
  TComponentState WatchedStateAtNotice;

  void Watch(TComponent* c) {
    Watched = c;
    if (c) c->FreeNotification(this);
  }

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (Log) Log->push_back(Name() + (op == opInsert ? " hears insert " : " hears remove ") + c->Name());
    if (op == opRemove && c == Watched) {
      WatchedStateAtNotice = c->ComponentState();
      Watched = nullptr;
    }
  }
};

DEFINE_METACLASS(TWatcher)

TWatcher* MakeWatcher(TComponent* owner, const char* name, std::vector<AnsiString>* log = nullptr,
                      bool hearsInserts = true) {
  auto* w = new TWatcher(owner, hearsInserts);
  w->SetName(name);
  w->Log = log;
  return w;
}

TEST(Component, OwnerFreesWhatItOwnsLastFirst) {
  std::vector<AnsiString> log;
  auto* form = MakeWatcher(nullptr, "Form", &log);
  MakeWatcher(form, "A", &log);
  auto* b = MakeWatcher(form, "B", &log);
  MakeWatcher(b, "B1", &log);
  EXPECT_EQ(form->ComponentCount(), 2);
  EXPECT_EQ(form->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(b->Owner(), form);
  log.clear();
  delete form;
  EXPECT_EQ(log, (std::vector<AnsiString>{"free Form", "free B", "free B1", "free A"}));
}

TEST(Component, AFreedComponentLeavesItsOwnerAndTheOwnerIsTold) {
  std::vector<AnsiString> log;
  std::unique_ptr<TWatcher> form(MakeWatcher(nullptr, "Form", &log));
  auto* a = MakeWatcher(form.get(), "A", &log);
  MakeWatcher(form.get(), "B", &log);
  EXPECT_EQ(log, (std::vector<AnsiString>{"Form hears insert ", "A hears insert ", "Form hears insert "}));
  log.clear();
  delete a;
  EXPECT_EQ(form->ComponentCount(), 1);
  EXPECT_EQ(form->FindComponent("a"), nullptr);
  // The owner and every sibling hear of it.
  EXPECT_EQ(log, (std::vector<AnsiString>{"free A", "B hears remove A", "Form hears remove A"}));
  EXPECT_THROW(form->Components(1), EListError);
}

// Of an insert hear the owner and, walked last first, the owned components that asked, with what
// they own that asked; of a removal every owned component hears.
TEST(Component, InsertsReachOnlyThoseThatAskedAndRemovalsEveryone) {
  std::vector<AnsiString> log;
  std::unique_ptr<TWatcher> form(MakeWatcher(nullptr, "Form", &log));
  auto* deaf = MakeWatcher(form.get(), "Deaf", &log, false);
  auto* asker = MakeWatcher(form.get(), "Asker", &log);
  auto* x = MakeWatcher(nullptr, "X");
  log.clear();
  form->InsertComponent(x);
  EXPECT_EQ(log, (std::vector<AnsiString>{"Asker hears insert X", "Form hears insert X"}));

  // One that asked under the deaf one: the deaf one passes the news on to it.
  MakeWatcher(deaf, "Inner", &log);
  auto* y = MakeWatcher(nullptr, "Y");
  log.clear();
  form->InsertComponent(y);
  EXPECT_EQ(log, (std::vector<AnsiString>{"Asker hears insert Y", "Inner hears insert Y", "Deaf hears insert Y",
                                          "Form hears insert Y"}));

  // Moved to the front, the asker hears last.
  asker->SetComponentIndex(0);
  auto* z = MakeWatcher(nullptr, "Z");
  log.clear();
  form->InsertComponent(z);
  EXPECT_EQ(log, (std::vector<AnsiString>{"Inner hears insert Z", "Deaf hears insert Z", "Asker hears insert Z",
                                          "Form hears insert Z"}));

  // Taken to another owner, the asker hears that one's inserts and no longer these.
  std::unique_ptr<TComponent> other(new TComponent(nullptr));
  other->InsertComponent(asker);
  auto* w = MakeWatcher(nullptr, "W");
  log.clear();
  form->InsertComponent(w);
  EXPECT_EQ(log, (std::vector<AnsiString>{"Inner hears insert W", "Deaf hears insert W", "Form hears insert W"}));
  auto* v = MakeWatcher(nullptr, "V");
  log.clear();
  other->InsertComponent(v);
  EXPECT_EQ(log, (std::vector<AnsiString>{"Asker hears insert V"}));

  log.clear();
  delete x;
  EXPECT_EQ(log, (std::vector<AnsiString>{"Inner hears remove X", "Deaf hears remove X", "Form hears remove X"}));
}

TEST(Component, HoldersOfAReferenceLearnBeforeTheObjectGoes) {
  // Three arrangements: unrelated components, siblings (told through the owner), and a component
  // freed together with its owner while a sibling watches it.
  std::vector<AnsiString> log;
  {
    std::unique_ptr<TWatcher> holder(MakeWatcher(nullptr, "Holder", &log));
    auto* target = MakeWatcher(nullptr, "Target");
    holder->Watch(target);
    delete target;
    EXPECT_EQ(holder->Watched, nullptr);
    EXPECT_TRUE(holder->WatchedStateAtNotice.Contains(csDestroying));
  }
  {
    std::unique_ptr<TWatcher> form(MakeWatcher(nullptr, "Form"));
    auto* holder = MakeWatcher(form.get(), "Holder");
    auto* target = MakeWatcher(form.get(), "Target");
    holder->Watch(target);
    delete target;
    EXPECT_EQ(holder->Watched, nullptr);
  }
  {
    log.clear();
    auto* form = MakeWatcher(nullptr, "Form");
    auto* holder = MakeWatcher(form, "Holder", &log);
    auto* target = MakeWatcher(form, "Target", &log);
    holder->Watch(target);
    log.clear();
    // Freed before the holder (last first); the owner removes it with the notice before freeing it.
    delete form;
    EXPECT_EQ(log, (std::vector<AnsiString>{"Target hears remove Target", "Holder hears remove Target", "free Target",
                                            "free Holder"}));
  }
  {
    // The holder goes first: the target no longer tries to tell it anything.
    auto* holder = MakeWatcher(nullptr, "Holder");
    std::unique_ptr<TWatcher> target(MakeWatcher(nullptr, "Target"));
    holder->Watch(target.get());
    delete holder;
  }
  {
    // RemoveFreeNotification cancels the notice.
    std::unique_ptr<TWatcher> holder(MakeWatcher(nullptr, "Holder"));
    auto* target = MakeWatcher(nullptr, "Target");
    holder->Watch(target);
    target->RemoveFreeNotification(holder.get());
    delete target;
    EXPECT_NE(holder->Watched, nullptr);
  }
}

TEST(Component, NamesAreValidatedAndUniqueAmongTheOwnersComponents) {
  std::unique_ptr<TComponent> form(new TComponent(nullptr));
  auto* a = new TComponent(form.get());
  auto* b = new TComponent(form.get());
  a->SetName("Button1");
  struct TCase {
    const char* Name;
    const char* Message;  // null when accepted
  };
  const TCase cases[] = {
      {"1Button", "Component name \"1Button\" is not a valid identifier"},
      {"my button", "Component name \"my button\" is not a valid identifier"},
      {"Кнопка", "Component name \"Кнопка\" is not a valid identifier"},
      {"BUTTON1", "A component named BUTTON1 already exists"},
      {"_Button_2", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      b->SetName(c.Name);
      EXPECT_EQ(c.Message, nullptr);
      EXPECT_EQ(b->Name(), c.Name);
    } catch (const EComponentError& e) {
      ASSERT_NE(c.Message, nullptr);
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
  // A component may change the case of its own name; empty names may repeat.
  a->SetName("BUTTON1");
  EXPECT_EQ(form->FindComponent("button1"), a);
  EXPECT_EQ(form->FindComponent(""), nullptr);
  // Inserting a component whose name is taken is refused.
  auto* other = new TComponent(nullptr);
  other->SetName("Button1");
  EXPECT_THROW(form->InsertComponent(other), EComponentError);
  EXPECT_EQ(other->Owner(), nullptr);
  delete other;
}

TEST(Component, InsertRemoveAndComponentIndex) {
  std::vector<AnsiString> log;
  std::unique_ptr<TWatcher> first(MakeWatcher(nullptr, "First", &log));
  std::unique_ptr<TWatcher> second(MakeWatcher(nullptr, "Second", &log));
  auto* c = MakeWatcher(first.get(), "C");
  MakeWatcher(first.get(), "D");
  MakeWatcher(first.get(), "E");
  log.clear();
  // Moving to another owner leaves the first one.
  second->InsertComponent(c);
  EXPECT_EQ(c->Owner(), second.get());
  EXPECT_EQ(first->ComponentCount(), 2);
  EXPECT_EQ(log, (std::vector<AnsiString>{"First hears remove C", "Second hears insert C"}));
  second->RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  EXPECT_EQ(c->ComponentIndex(), -1);
  delete c;
  auto* e = first->FindComponent("E");
  e->SetComponentIndex(-5);
  EXPECT_EQ(first->Components(0), e);
  e->SetComponentIndex(99);
  EXPECT_EQ(e->ComponentIndex(), 1);
}

TEST(Component, TagNamePathAndVirtualConstruction) {
  std::unique_ptr<TComponent> form(new TComponent(nullptr));
  TObject* made = TWatcher::StaticClass()->Create(form.get());
  auto* w = dynamic_cast<TWatcher*>(made);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Owner(), form.get());
  w->SetTag(-7);
  EXPECT_EQ(w->Tag(), -7);
  EXPECT_TRUE(w->ComponentState().Empty());
  w->SetName("W");
  EXPECT_EQ(w->GetNamePath(), "W");
  EXPECT_EQ(w->GetOwner(), form.get());
}

TEST(Persistent, AssignErrorsNameBothClasses) {
  TComponent a(nullptr);
  TWatcher b(nullptr);
  try {
    a.Assign(&b);
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TWatcher to a TComponent");
  }
  try {
    b.Assign(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a nil to a TWatcher");
  }
}

}  // namespace

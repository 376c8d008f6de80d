/*
 * Implements class identity, message dispatch and lookup of classes by name on top of the
 * metaclass chain. Ancestry tests and handler searches follow Parent links until they reach null
 * above the root. Dispatch starts at the object's own class, while InheritedDispatch starts above
 * the class whose handler is running; both fall back to DefaultHandler. The name registry is one
 * map shared by the process, and its functions hold its mutex while they touch it.
 */
#include "platform/rtl/Object.h"

#include <map>
#include <mutex>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RegisteredClassList.h"
#include "platform/rtl/StrUtils.h"

bool TMetaClass::InheritsFrom(TClass other) const {
  for (TClass c = this; c != nullptr; c = c->Parent)
    if (c == other) return true;
  return false;
}

// A null Factory and a factory that returns null raise the same error; rtl_detail::Construct
// returns null for an abstract class or one without a fitting constructor.
TObject* TMetaClass::Create(TObject* arg) const {
  if (Factory == nullptr) throw EAbstractError("Abstract Error");
  TObject* obj = Factory(arg);
  if (obj == nullptr) throw EAbstractError("Abstract Error");
  return obj;
}

// constinit makes the compiler reject this definition if it needs start-up code. The null parent
// is what ends the walks up the chain.
constinit const TMetaClass TObject::ClassMeta{"TObject", nullptr, &rtl_detail::Construct<TObject>,
                                              &TObject::MessageTable, &TObject::PublishedTable};

AnsiString TObject::ClassName() const { return ClassType()->Name; }

TClass TObject::ClassParent() const { return ClassType()->Parent; }

bool TObject::InheritsFrom(TClass other) const { return ClassType()->InheritsFrom(other); }

namespace {
// Finds the handler of `msg` starting at class `c`; a class without a table of its own inherits its
// parent's table function, so a table already searched is skipped.
void (*FindHandler(TClass c, Cardinal msg))(TObject*, void*) {
  // Comparing with the last table function is enough, since classes that share one by inheritance
  // sit next to each other in the chain.
  TMessageTable (*searched)() = nullptr;
  for (; c != nullptr; c = c->Parent) {
    if (c->Messages == searched) continue;
    searched = c->Messages;
    TMessageTable table = c->Messages();
    for (std::size_t i = 0; i < table.Count; ++i)
      if (table.Entries[i].Msg == msg) return table.Entries[i].Handler;
  }
  return nullptr;
}
}  // namespace

void TObject::Dispatch(void* message) {
  Cardinal msg = *static_cast<const Cardinal*>(message);
  if (auto handler = FindHandler(ClassType(), msg)) handler(this, message);
  else DefaultHandler(message);
}

void TObject::InheritedDispatch(TClass from, void* message) {
  Cardinal msg = *static_cast<const Cardinal*>(message);
  // A null `from` leaves start null, so no table is searched and the message goes to
  // DefaultHandler.
  TClass start = from ? from->Parent : nullptr;
  // Skip tables the class `from` shares with its parent by inheritance: those were searched already.
  while (start != nullptr && from->Messages == start->Messages) start = start->Parent;
  if (auto handler = FindHandler(start, msg)) handler(this, message);
  else DefaultHandler(message);
}

namespace {
struct ObjectRegistry {
  std::mutex lock;
  std::map<AnsiString, TClass> byName;  // keyed by upper-case name: class names are case-insensitive
};
// Built on first use, so a class may be registered from another unit's static initialiser.
ObjectRegistry& ObjectTheRegistry() {
  static ObjectRegistry r;
  return r;
}
}  // namespace

void RegisterClass(TClass cls) {
  ObjectRegistry& r = ObjectTheRegistry();
  std::lock_guard guard(r.lock);
  // A second class with the same name, whatever its case, replaces the first.
  r.byName[UpperCase(cls->Name)] = cls;
}

void RegisterClasses(std::initializer_list<TClass> classes) {
  // The lock is taken anew for each class, so another thread can see the list partly registered.
  for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
  ObjectRegistry& r = ObjectTheRegistry();
  std::lock_guard guard(r.lock);
  auto it = r.byName.find(UpperCase(cls->Name));
  // The entry goes only if it still refers to this class; one that has since been replaced under
  // the same name stays.
  if (it != r.byName.end() && it->second == cls) r.byName.erase(it);
}

TClass GetClass(const AnsiString& name) {
  ObjectRegistry& r = ObjectTheRegistry();
  std::lock_guard guard(r.lock);
  auto it = r.byName.find(UpperCase(name));
  return it == r.byName.end() ? nullptr : it->second;
}

std::vector<TClass> AllRegisteredClasses() {
  ObjectRegistry& r = ObjectTheRegistry();
  std::lock_guard guard(r.lock);
  std::vector<TClass> classes;
  // The result is ordered by upper-case name, not by time of registration.
  for (const auto& [name, cls] : r.byName) classes.push_back(cls);
  return classes;
}

TClass FindClass(const AnsiString& name) {
  TClass c = GetClass(name);
  if (c == nullptr) throw EClassNotFound("Class " + name + " not found");
  return c;
}

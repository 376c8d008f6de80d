/*
 * Sets up a small component tree to stream out and back. Controls keep a parent and child list
 * apart from the owner they get on construction: the parent decides where a child is listed, while
 * the owner decides whether GetChildren passes it on. The form adds its parentless components to
 * that list. Loaded calls and live controls go to two shared globals, and the helpers at the end
 * turn object text into binary and back through memory streams.
 */
#pragma once
// Small component classes that carry every kind of published property, for the streaming tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/NotifyEvent.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StringList.h"

namespace streaming_test {

enum class TAlign { alNone, alTop, alClient };
// The names must stay in the order of the enumerators above.
DECLARE_ENUM_NAMES(TAlign, "alNone", "alTop", "alClient")
enum class TAnchor { akLeft, akTop, akRight, akBottom };
DECLARE_ENUM_NAMES(TAnchor, "akLeft", "akTop", "akRight", "akBottom")

inline const TIdentMapEntry ColorEntries[] = {{0x000000, "clBlack"}, {0x0000FF, "clRed"}, {0xFFFFFF, "clWhite"}};
// The 3 is the length of ColorEntries and must change when an entry is added or removed.
inline const TIdentMap ColorIdents{ColorEntries, 3};

// Every component and loaded call, in order, and the number of test components alive.
inline std::vector<std::string> LoadedLog;
// Only the constructor and destructor of TTestControl change this, so grids and forms are counted,
// while timers, fonts and columns are not.
inline int LiveControls = 0;

class TTestFont : public TPersistent {
  DECLARE_METACLASS(TTestFont, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  AnsiString FName;
  Integer FSize = 8;
};

class TColumn : public TCollectionItem {
  DECLARE_METACLASS(TColumn, TCollectionItem)
  DECLARE_PUBLISHED_TABLE
 public:
  using TCollectionItem::TCollectionItem;
  AnsiString FCaption;
  Integer FWidth = 64;
};

class TTestControl : public TComponent {
  DECLARE_METACLASS(TTestControl, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TTestControl(TComponent* AOwner) : TComponent(AOwner) { ++LiveControls; }
  ~TTestControl() override {
    // Both directions of the link are cut, so neither the old parent nor a child keeps a pointer
    // to this object. Each SetParent(nullptr) takes the last child out of FChildren, which is what
    // ends the loop.
    SetParent(nullptr);
    while (!FChildren.empty()) FChildren.back()->SetParent(nullptr);
    --LiveControls;
  }

  void SetParent(TTestControl* Value) {
    // Leaving the old list comes first, so a control is never listed twice; setting the same
    // parent again moves it to the end.
    if (FParent != nullptr) std::erase(FParent->FChildren, this);
    FParent = Value;
    if (FParent != nullptr) FParent->FChildren.push_back(this);
  }
  TTestControl* Parent() const { return FParent; }
  const std::vector<TTestControl*>& Children() const { return FChildren; }
  TComponent* GetParentComponent() const override { return FParent; }
  bool HasParent() const override { return true; }

  double GetRatio() const { return FRatio; }
  void SetRatio(double Value) { FRatio = Value; }
  void SetBuddy(TTestControl* Value) { FBuddy = Value; }
  // A Tag2 of 13 reports itself as not stored although it differs from the default 0, which tells
  // the Stored test apart from the default test.
  bool IsTag2Stored() const { return FTag2 != 13; }

  Integer FLeft = 0;
  AnsiString FCaption;
  TAlign FAlign = TAlign::alNone;
  Set<TAnchor> FAnchors{TAnchor::akLeft, TAnchor::akTop};
  bool FVisible = true;
  Integer FColor = 0;
  AnsiChar FPasswordChar = '\0';
  std::unique_ptr<TTestFont> FFont = std::make_unique<TTestFont>();
  double FRatio = 0;
  float FScale = 0;
  WideString FHint;
  Int64 FBig = 0;
  TTestControl* FBuddy = nullptr;
  Integer FTag2 = 0;
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
  TNotifyEvent FOnClick;
  std::vector<Byte> FData;  // stored as the binary property "Data"

 protected:
  void DefineProperties(TFiler* Filer) override {
    TComponent::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Data",
        [this](TStream* s) {
          // The whole size of the stream is taken as the length of the data, so the stream must
          // hold the bytes of this property alone. The buffer is sized before the read fills it.
          FData.resize(static_cast<std::size_t>(s->Size()));
          s->ReadBuffer(FData.data(), static_cast<Integer>(FData.size()));
        },
        [this](TStream* s) { s->WriteBuffer(FData.data(), static_cast<Integer>(FData.size())); }, !FData.empty());
    // An old name of Caption that older streams may carry; read, never written.
    Filer->DefineProperty("OldCaption", [this](TReader* r) { FCaption = r->ReadString(); }, nullptr, false);
  }
  void SetParentComponent(TComponent* Value) override {
    // A component of another class is ignored and the present parent stays.
    if (Is<TTestControl>(Value)) SetParent(static_cast<TTestControl*>(Value));
  }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    // A child owned by something other than Root is left out, even though it is in the list.
    for (TTestControl* c : FChildren)
      if (c->Owner() == Root) Proc(c);
  }
  void Loaded() override {
    TComponent::Loaded();
    LoadedLog.push_back(Name());
  }

 private:
  TTestControl* FParent = nullptr;
  std::vector<TTestControl*> FChildren;
};

class TTestGrid : public TTestControl {
  DECLARE_METACLASS(TTestGrid, TTestControl)
  DECLARE_PUBLISHED_TABLE
 public:
  using TTestControl::TTestControl;
  std::unique_ptr<TCollection> FColumns = std::make_unique<TCollection>(TColumn::StaticClass());
};

// A component without a parent: the form writes it among its children all the same.
class TTestTimer : public TComponent {
  DECLARE_METACLASS(TTestTimer, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  using TComponent::TComponent;
  Integer FInterval = 1000;

 protected:
  void Loaded() override {
    TComponent::Loaded();
    LoadedLog.push_back(Name());
  }
};

class TTestForm : public TTestControl {
  DECLARE_METACLASS(TTestForm, TTestControl)
  DECLARE_PUBLISHED_TABLE
 public:
  using TTestControl::TTestControl;
  void ButtonClick(TObject* Sender) { Clicked.push_back(Sender); }
  void Resized(Integer NewWidth) {}
  std::vector<TObject*> Clicked;

 protected:
  // Components without a parent first, then the child controls.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    // HasParent is true for a control even while FParent is null, so a control owned by the form
    // but without a parent is passed by neither this loop nor the call below.
    for (Integer i = 0; i < ComponentCount(); ++i)
      if (!Components(i)->HasParent()) Proc(Components(i));
    TTestControl::GetChildren(Proc, Root);
  }
};

inline void RegisterTestClasses() {
  // TTestFont and TColumn are left out: the control makes its own font, and the collection is
  // given the column class directly.
  RegisterClasses({TTestControl::StaticClass(), TTestGrid::StaticClass(), TTestTimer::StaticClass(),
                   TTestForm::StaticClass()});
}

inline std::string TextToBinary(const std::string& text) {
  TMemoryStream in, out;
  in.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
  // Writing leaves the position at the end; without the rewind the converter would find nothing to
  // read.
  in.SetPosition(0);
  ObjectTextToBinary(&in, &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

inline std::string BinaryToText(const std::string& binary) {
  TMemoryStream in, out;
  in.WriteBuffer(binary.data(), static_cast<Integer>(binary.size()));
  in.SetPosition(0);
  ObjectBinaryToText(&in, &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// Meant for an empty stream: the bytes go in at the current position, and older content past them
// would remain.
inline void LoadStream(TMemoryStream& s, const std::string& bytes) {
  s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  s.SetPosition(0);
}

}  // namespace streaming_test

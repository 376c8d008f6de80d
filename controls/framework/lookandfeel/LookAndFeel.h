#pragma once
// Look-and-feel settings: which drawing style applies (Kind), whether the system's visual styles are
// used (NativeStyle) and which skin (SkinName), resolved through a tree of masters that ends in one
// root made at start-up; changes travel down as sets of changed values. The system-colour listener
// turns WM_SYSCOLORCHANGE into notifications, rebuilding the Office 2003 colours first.
#include <functional>
#include <memory>
#include <vector>

#include "controls/framework/base/RegisteredClasses.h"
#include "controls/framework/base/Theme.h"
#include "platform/rtl/EnumInfo.h"

enum TuiLookAndFeelKind : Byte { lfFlat, lfStandard, lfUltraFlat, lfOffice11 };
DECLARE_ENUM_NAMES(TuiLookAndFeelKind, "lfFlat", "lfStandard", "lfUltraFlat", "lfOffice11")
enum TuiLookAndFeelValue { lfvKind, lfvNativeStyle, lfvSkinName };
DECLARE_ENUM_NAMES(TuiLookAndFeelValue, "lfvKind", "lfvNativeStyle", "lfvSkinName")
using TuiLookAndFeelValues = Set<TuiLookAndFeelValue>;
inline constexpr TuiLookAndFeelValues uiAllLookAndFeelValues{lfvKind, lfvNativeStyle, lfvSkinName};
using TuxSkinName = AnsiString;

// A painter class is used through its one object; the painter unit installs them.
class TuiCustomLookAndFeelPainter;
using TuiLookAndFeelPainterClass = const TuiCustomLookAndFeelPainter*;
struct TuiLookAndFeelPainters {
  TuiLookAndFeelPainterClass ByKind[4] = {};  // in TuiLookAndFeelKind order
  TuiLookAndFeelPainterClass WinXP = nullptr;
};
void SetLookAndFeelPainters(const TuiLookAndFeelPainters& APainters);
const TuiLookAndFeelPainters& LookAndFeelPainters();
// Finds the painter of a named skin; without one installed no skin painter exists.
using TuiSkinPainterFinder = std::function<TuiLookAndFeelPainterClass(const AnsiString& ASkinName)>;
void SetSkinPainterFinder(TuiSkinPainterFinder AFinder);

struct TuiLookAndFeelData {
  TuiLookAndFeelKind Kind = lfUltraFlat;
  bool NativeStyle = false;
  TuxSkinName SkinName;
  TuiLookAndFeelPainterClass ChosenPainter = nullptr;
};

class TuiLookAndFeel;

class IuiLookAndFeelChangeListener {
 public:
  virtual ~IuiLookAndFeelChangeListener() = default;
  virtual TObject* GetListenerObject() = 0;
  virtual void MasterChanged(TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues) = 0;
  virtual void MasterLookAndFeelFreeing(TuiLookAndFeel* Sender) = 0;
};

class IuiPainterListListener {
 public:
  virtual ~IuiPainterListListener() = default;
  virtual void PainterListChanged() = 0;
};

// One per holder; the primary ones (painter unit, brush cache) are told before the others.
class TuiSystemPaletteChangedNotifier : public TObject {
  DECLARE_METACLASS(TuiSystemPaletteChangedNotifier, TObject)
 public:
  explicit TuiSystemPaletteChangedNotifier(bool AIsPrimary = false);
  ~TuiSystemPaletteChangedNotifier() override;
  bool IsPrimary() const { return FIsPrimary; }
  virtual void Notify() {
    if (OnSystemColorsChanged) OnSystemColorsChanged(this);
  }
  TNotifyEvent OnSystemColorsChanged;

 private:
  bool FIsPrimary;
};
// The listener's hidden window while any notifier exists (WM_SYSCOLORCHANGE goes there).
HWND SystemPaletteChangedWindow();

using TuiLookAndFeelChangedEvent = std::function<void(TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues)>;

class TuiLookAndFeel : public TuiInterfacedPersistent,
                       public IuiLookAndFeelChangeListener,
                       public IuiPainterListListener {
  DECLARE_METACLASS(TuiLookAndFeel, TuiInterfacedPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiLookAndFeel(TPersistent* AOwner);
  ~TuiLookAndFeel() override;
  void Assign(TPersistent* Source) override;

  TuiLookAndFeelValues GetAssignedValues() const { return FAssignedValues; }
  void SetAssignedValues(TuiLookAndFeelValues Value);
  TuiLookAndFeelKind GetKind() const { return FCurrentState.Kind; }
  void SetKind(TuiLookAndFeelKind Value);
  bool GetNativeStyle() const { return FCurrentState.NativeStyle; }
  void SetNativeStyle(bool Value);
  TuxSkinName GetSkinName() const { return FCurrentState.SkinName; }
  void SetSkinName(const TuxSkinName& Value);
  TuiLookAndFeel* GetMasterLookAndFeel() const { return FMasterLookAndFeel; }
  TuiLookAndFeel* GetEffectiveMaster() const;
  void SetFollowedLookAndFeel(TuiLookAndFeel* Value);
  TuiLookAndFeelPainterClass GetPainter() const { return FCurrentState.ChosenPainter; }
  TuiLookAndFeelPainterClass SelectPainter(TuxThemedObject AThemedObjectType) const;
  TuiLookAndFeelPainterClass SelectPainter(TuxThemedObjects AThemedObjectTypes = {}) const;
  bool IsRoot() const { return FIsRoot; }
  // The painter of the skin in use; null without one.
  TuiLookAndFeelPainterClass SkinPainter() const { return FSkinPainter; }

  void RegisterListener(IuiLookAndFeelChangeListener* AListener);
  void UnregisterListener(IuiLookAndFeelChangeListener* AListener);
  Integer ListenerCount() const { return static_cast<Integer>(FListeners.size()); }
  void ResetAssignedValues() { SetAssignedValues({}); }

  // IuiLookAndFeelChangeListener, IuiPainterListListener
  TObject* GetListenerObject() override { return this; }
  void MasterChanged(TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues) override;
  void MasterLookAndFeelFreeing(TuiLookAndFeel* Sender) override;
  void PainterListChanged() override;

  TuiLookAndFeelChangedEvent OnChanged;

 protected:
  virtual TuiLookAndFeelKind ResolveKind() const;
  virtual bool ResolveNativeStyle() const;
  virtual TuxSkinName ResolveSkinName() const;
  virtual TuiLookAndFeelPainterClass ResolveSkinPainter() const;
  virtual bool FindSkinPainter(const TuxSkinName& ASkinName, TuiLookAndFeelPainterClass& APainter) const;
  virtual void SystemColorsChanged(TObject* Sender);
  void PublishChanges(TuiLookAndFeelValues AChangedValues);

 private:
  friend void InitLookAndFeelUnit();
  void SnapshotState();
  void PublishStateDifferences();
  TuiLookAndFeelData DefaultData() const;

  TuiLookAndFeelValues FAssignedValues;
  std::vector<IuiLookAndFeelChangeListener*> FListeners;
  TuiLookAndFeelData FCurrentState, FAssignedData;
  bool FDestroying = false;
  bool FIsRoot = false;
  TuiLookAndFeel* FMasterLookAndFeel = nullptr;
  TuiLookAndFeelPainterClass FSkinPainter = nullptr;
  TuiLookAndFeelData FPreviousState;
  std::unique_ptr<TuiSystemPaletteChangedNotifier> FNotifier;
};

// A form-level component that edits the root's values.
class TuiLookAndFeelController : public TComponent, public IuiLookAndFeelChangeListener {
  DECLARE_METACLASS(TuiLookAndFeelController, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiLookAndFeelController(TComponent* AOwner);
  ~TuiLookAndFeelController() override;
  TuiLookAndFeelKind GetKind() const;
  void SetKind(TuiLookAndFeelKind Value);
  bool GetNativeStyle() const;
  void SetNativeStyle(bool Value);
  AnsiString GetSkinName() const;
  void SetSkinName(const AnsiString& Value);

  TObject* GetListenerObject() override { return this; }
  void MasterChanged(TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues) override {}
  void MasterLookAndFeelFreeing(TuiLookAndFeel* Sender) override;
};

TuiLookAndFeel* GetRootLookAndFeel();
Integer LookAndFeelControllerCount();

void InitLookAndFeelUnit();
void DoneLookAndFeelUnit();

#pragma once
// The look of a container or container popup: border style and colour, edges, background colour,
// font, text colour and style, hot tracking, shadow and a transparent border band. Each value is
// assigned in the style itself, supplied by a shared style controller, or a default from the
// state, the parent style and the look-and-feel. A set holds four styles (normal, focused,
// disabled, hot); the normal one is the base style that the other three inherit from.
#include <functional>
#include <memory>
#include <vector>

#include "controls/framework/containers/ContainerViewInfo.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "platform/forms/Graphics.h"

// Style values; a descendant style adds values from 10 upward.
using TuiContainerStyleValue = Integer;
inline constexpr TuiContainerStyleValue csvBorderColor = 0, csvBorderStyle = 1, csvColor = 2, csvEdges = 3,
                                        csvFont = 4, csvHotTrack = 5, csvShadow = 6, csvTextColor = 7,
                                        csvTextStyle = 8, csvTransparentBorder = 9;
// A set of style values, one bit each (bit 0x001 is BorderColor).
class TuiContainerStyleValues {
 public:
  constexpr TuiContainerStyleValues() = default;
  constexpr TuiContainerStyleValues(std::initializer_list<TuiContainerStyleValue> AValues) {
    for (auto v : AValues) FBits |= Bit(v);
  }
  static constexpr TuiContainerStyleValues FromBits(std::uint32_t ABits) {
    TuiContainerStyleValues s;
    s.FBits = ABits;
    return s;
  }
  constexpr bool Contains(TuiContainerStyleValue V) const { return (FBits & Bit(V)) != 0; }
  constexpr void Include(TuiContainerStyleValue V) { FBits |= Bit(V); }
  constexpr void Exclude(TuiContainerStyleValue V) { FBits &= ~Bit(V); }
  constexpr std::uint32_t Bits() const { return FBits; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr bool operator==(const TuiContainerStyleValues&) const = default;

 private:
  static constexpr std::uint32_t Bit(TuiContainerStyleValue V) { return V >= 0 && V < 32 ? 1u << V : 0u; }
  std::uint32_t FBits = 0;
};

// States, the index into a style set.
enum : Byte { uicssNormal = 0, uicssFocused = 1, uicssDisabled = 2, uicssHot = 3 };

// What a style asks of the container that owns it; any other owner counts as no container.
class IuiStyledContainer {
 public:
  virtual ~IuiStyledContainer() = default;
  virtual bool StyledParentColor() = 0;
  virtual void SetStyledParentColor(bool Value) = 0;
  virtual bool StyledParentFont() = 0;
  virtual void SetStyledParentFont(bool Value) = 0;
  // The parent control's colour; false without a parent.
  virtual bool StyledParentControlColor(TColor& AColor) = 0;
  virtual bool UsesParentColorByDefault() = 0;
  virtual bool IsInPlaceEditor() = 0;
  virtual bool StyleValueIsShown(const AnsiString& APropertyName, bool ACheckExtended) = 0;
};

class TuiStyleController;
class TuiContainerStyle;
using TuiContainerStyleFactory =
    std::function<TuiContainerStyle*(TPersistent* AOwner, bool ADirectAccessMode, TuiContainerStyle* AParentStyle,
                                     Byte AState)>;

class TuiContainerStyle : public TuiInterfacedPersistent {
  DECLARE_METACLASS(TuiContainerStyle, TuiInterfacedPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  TuiContainerStyle(TPersistent* AOwner, bool ADirectAccessMode, TuiContainerStyle* AParentStyle, Byte AState);
  ~TuiContainerStyle() override;
  void Assign(TPersistent* Source) override;
  static TuiContainerStyleFactory Factory();

  // Virtual operations, in their slot order.
  virtual void NotifyChanged();
  virtual void StyleControllerChanged(TuiStyleController* AController);
  virtual void StyleControllerFreeing(TuiStyleController* AController);
  virtual TColor ComputeDefaultBorderColor();
  virtual TuiContainerBorderStyle ComputeDefaultBorderStyle();
  virtual TColor ComputeDefaultColor();
  virtual TuiBorders ComputeDefaultEdges() { return uiBordersAll; }
  virtual bool ComputeDefaultHotTrack() { return true; }
  virtual bool ComputeDefaultShadow() { return false; }
  virtual TColor ComputeDefaultTextColor();
  virtual TFontStyles ComputeDefaultTextStyle();
  virtual bool ComputeDefaultTransparentBorder() { return true; }
  virtual void HandleFontChange(TObject* Sender);
  virtual TColor ResolveColor();
  virtual TuiStyleController* GetFallbackStyleController();
  virtual TColor GetContainerColor();
  virtual TColor ResolveTextColor();
  virtual TFontStyles ResolveTextStyle();
  virtual TuiContainerStyleValues GetUnpublishedExtendedValues() {
    return {csvEdges, csvFont, csvHotTrack, csvShadow, csvTransparentBorder};
  }
  virtual Integer GetValueCount() { return 10; }
  virtual bool NameOfStyleValue(TuiContainerStyleValue AValue, AnsiString& AName);
  virtual bool CanHaveBorder();
  virtual bool ValueIsAssigned(TuiContainerStyleValue AValue);
  virtual void ResetToDefaults();

  void HoldChanges() { ++FUpdateCount; }
  void ReleaseChanges();
  TFont* ComposeVisibleFont();
  bool IsBase() const { return FParentStyle == nullptr; }
  TuiContainerStyle* FindBaseStyle() { return IsBase() ? this : FParentStyle; }
  TuiStyleController* StyleControllerInUse();
  IuiStyledContainer* GetOwnerContainer();
  void RefreshFont();
  bool FindStyleValue(const AnsiString& APropertyName, TuiContainerStyleValue& AValue);
  bool IsExtendedValuePublished(const AnsiString& APropertyName);
  bool DirectAccessMode() const { return FDirectAccessMode; }
  Byte State() const { return FState; }
  TuiContainerStyle* ParentStyle() const { return FParentStyle; }
  bool IsDestroying() const { return FDestroying; }

  // Properties.
  TuiContainerStyleValues ReadAssignedValues();
  void WriteAssignedValues(TuiContainerStyleValues Value);
  // Drops AValue from the assigned values and keeps what is stored (the style follows its owner).
  void ExcludeAssignedValue(TuiContainerStyleValue AValue) { FAssignedValues.Exclude(AValue); }
  TColor ResolveBorderColor();
  void WriteBorderColor(TColor Value);
  TuiContainerBorderStyle ResolveBorderStyle();
  void WriteBorderStyle(TuiContainerBorderStyle Value);
  void WriteColor(TColor Value);
  TuiBorders ResolveEdges();
  void WriteEdges(TuiBorders Value);
  TFont* ResolveFont();
  void WriteFont(TFont* Value);
  bool ResolveHotTrack();
  void WriteHotTrack(bool Value);
  bool ResolveShadow();
  void WriteShadow(bool Value);
  bool ResolveTransparentBorder();
  void WriteTransparentBorder(bool Value);
  void WriteTextColor(TColor Value);
  void WriteTextStyle(TFontStyles Value);
  TuiLookAndFeel* ResolveLookAndFeel();
  void WriteLookAndFeel(TuiLookAndFeel* Value);
  // Null while the default controller is used.
  TuiStyleController* ResolveStyleController();
  void WriteStyleController(TuiStyleController* Value);
  bool ShouldStoreValue(TuiContainerStyleValue AValue);
  bool ShouldStoreStyleController() { return FState == uicssNormal && ResolveStyleController() != nullptr; }
  bool ShouldStoreBorderColor() { return ShouldStoreValue(csvBorderColor); }
  bool ShouldStoreBorderStyle() { return ShouldStoreValue(csvBorderStyle); }
  bool ShouldStoreColor() { return ShouldStoreValue(csvColor); }
  bool ShouldStoreEdges() { return ShouldStoreValue(csvEdges); }
  bool ShouldStoreFont() { return IsBase() && ShouldStoreValue(csvFont); }
  bool ShouldStoreHotTrack() { return ShouldStoreValue(csvHotTrack); }
  bool ShouldStoreShadow() { return ShouldStoreValue(csvShadow); }
  bool ShouldStoreTextColor() { return ShouldStoreValue(csvTextColor); }
  bool ShouldStoreTextStyle() { return ShouldStoreValue(csvTextStyle); }
  bool ShouldStoreTransparentBorder() { return ShouldStoreValue(csvTransparentBorder); }
  bool ShouldStoreLookAndFeel() { return IsBase(); }
  bool IsStyleControllerStored() const { return Self()->ShouldStoreStyleController(); }

  // The published readers: the resolving readers above may consult the owner and the controller,
  // so they are not const themselves.
  TColor GetBorderColor() const { return Self()->ResolveBorderColor(); }
  TuiContainerBorderStyle GetBorderStyle() const { return Self()->ResolveBorderStyle(); }
  TColor GetColor() const { return Self()->ResolveColor(); }
  TuiBorders GetEdges() const { return Self()->ResolveEdges(); }
  TFont* GetFont() const { return Self()->ResolveFont(); }
  bool GetHotTrack() const { return Self()->ResolveHotTrack(); }
  bool GetShadow() const { return Self()->ResolveShadow(); }
  bool GetTransparentBorder() const { return Self()->ResolveTransparentBorder(); }
  TuiLookAndFeel* GetLookAndFeel() const { return Self()->ResolveLookAndFeel(); }
  TuiStyleController* GetStyleController() const { return Self()->ResolveStyleController(); }
  TColor GetTextColor() const { return Self()->ResolveTextColor(); }
  TFontStyles GetTextStyle() const { return Self()->ResolveTextStyle(); }

  TNotifyEvent OnChanged;

 protected:
  void DefineProperties(TFiler* Filer) override;
  // The style that supplies AValue: this one when assigned here, else the controllers' style of
  // the same state; null when none does.
  TuiContainerStyle* FindValueSource(TuiContainerStyleValue AValue);
  void CheckChanges();
  void Include(TuiContainerStyleValue V) { FAssignedValues.Include(V); }
  // The values assigned in this style itself (in direct-access mode too).
  TuiContainerStyleValues OwnAssignedValues() const { return FAssignedValues; }

 private:
  template <class T>
  void WriteOwnValue(TuiContainerStyleValue AValue, T& AField, const T& Value);
  TuiContainerStyle* Self() const { return const_cast<TuiContainerStyle*>(this); }

  TColor FBorderColor = clWindowFrame;
  TuiContainerBorderStyle FBorderStyle = TuiContainerBorderStyle::cbsNone;
  TuiBorders FEdges = uiBordersAll;
  bool FHotTrack = true, FShadow = false, FTransparentBorder = true;
  bool FDirectAccessMode;
  Integer FFontAssignedLock = 0;
  bool FDestroying = false;
  std::unique_ptr<TuiLookAndFeel> FLookAndFeel;
  bool FModified = false;
  TPersistent* FOwner;
  TuiContainerStyle* FParentStyle = nullptr;
  Byte FState;
  TFontStyles FTextStyle;
  Integer FUpdateCount = 0;
  std::unique_ptr<TFont> FVisibleFont;
  TuiContainerStyleValues FAssignedValues;
  TuiStyleController* FStyleController = nullptr;
  TColor FColor = clWindow;
  TFont* FFont = nullptr;
  std::unique_ptr<TFont> FOwnFont;
  TColor FTextColor = clWindowText;
};

class TuiContainerStyles : public TObject {
  DECLARE_METACLASS(TuiContainerStyles, TObject)
 public:
  TuiContainerStyles(TPersistent* AOwner, const TuiContainerStyleFactory& AStyleClass);
  ~TuiContainerStyles() override;
  TuiContainerStyle* StyleOfState(Byte AState) const { return FStyles[AState & 3]; }
  void AssignStyleOfState(Byte AState, TuiContainerStyle* Value) { FStyles[AState & 3]->Assign(Value); }
  TuiContainerStyle* Style() const { return FStyles[0]; }
  TuiContainerStyle* StyleFocused() const { return FStyles[1]; }
  TuiContainerStyle* StyleDisabled() const { return FStyles[2]; }
  TuiContainerStyle* StyleHot() const { return FStyles[3]; }
  void SetChangeEvent(const TNotifyEvent& AEvent);

 private:
  TuiContainerStyle* FStyles[4] = {};
};

class TuiStyleController : public TComponent {
  DECLARE_METACLASS(TuiStyleController, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiStyleController(TComponent* AOwner);
  ~TuiStyleController() override;

  virtual void AddStyleListener(TuiContainerStyle* AStyle);
  virtual TuiContainerStyleFactory GetContainerStyleClass() { return TuiContainerStyle::Factory(); }
  virtual void RemoveStyleListener(TuiContainerStyle* AStyle);

  void NotifyStyleListeners();
  void ScaleFont(Integer M, Integer D);
  // Made on first use, with the style class of the controller's class.
  TuiContainerStyles* Styles();
  TuiContainerStyle* Style() { return Styles()->Style(); }
  TuiContainerStyle* StyleOfState(Byte AState) { return Styles()->StyleOfState(AState); }
  bool IsDestroying() const { return FDestroying; }
  Integer ListenerCount() const { return static_cast<Integer>(FListeners.size()); }
  TuiStyleController* GetFakeStyleController() const {
    return const_cast<TuiStyleController*>(this)->Style()->ResolveStyleController();
  }
  void SetFakeStyleController(TuiStyleController*) {}

  TNotifyEvent OnStyleChanged;

 protected:
  void Loaded() override;

 private:
  bool FDestroying = false;
  bool FFontScaled = false;
  std::vector<TuiContainerStyle*> FListeners;
  std::unique_ptr<TuiContainerStyles> FStyles;
};

// The shared controller every style without one of its own uses: the editors' default controller,
// set by the editor unit at start-up and cleared at shut-down (null outside that span).
TuiStyleController* uiDefaultStyleController();
void uiSetDefaultStyleController(TuiStyleController* AController);

#pragma once
// The buttons an editor's Properties describe (ellipsis, drop-down arrow, glyph or text, on the
// left or right side), in a collection that reports every change to its owner.
#include <memory>

#include "platform/forms/Bitmap.h"
#include "platform/forms/ControlTypes.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/EnumInfo.h"
#include "platform/rtl/NotifyEvent.h"

enum TuiEditButtonKind { bkEllipsis, bkDown, bkGlyph, bkText };
DECLARE_ENUM_NAMES(TuiEditButtonKind, "bkEllipsis", "bkDown", "bkGlyph", "bkText")

class TuiEditButtons;

class TuiEditButton : public TCollectionItem {
  DECLARE_METACLASS(TuiEditButton, TCollectionItem)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiEditButton(TCollection* Collection);
  ~TuiEditButton() override;
  void Assign(TPersistent* Source) override;

  const AnsiString& GetCaption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  // The caption without accelerator prefixes: what the button's width is measured on.
  const AnsiString& VisibleCaption() const { return FVisibleCaption; }
  TAlignment GetContentAlignment() const { return FContentAlignment; }
  void SetContentAlignment(TAlignment Value);
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Made on first read.
  TBitmap* GetGlyph();
  // Null frees the glyph.
  void SetGlyph(TBitmap* Value);
  // The glyph without making one.
  TBitmap* AssignedGlyph() const { return FGlyph.get(); }
  TuiEditButtonKind GetKind() const { return FKind; }
  void SetKind(TuiEditButtonKind Value);
  bool GetLeftAlignment() const { return FLeftAlignment; }
  void SetLeftAlignment(bool Value);
  bool GetStretchable() const { return FStretchable; }
  void SetStretchable(bool Value);
  Integer GetTag() const { return FTag; }
  void SetTag(Integer Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  // 0 takes the width from the content; the layout counts a negative width as 0.
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer Value);
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor Value);

  bool IsGlyphStored() const { return FGlyph != nullptr && !FGlyph->Empty(); }
  bool IsTagStored() const { return FTag != 0; }

 private:
  template <class T>
  void Store(T& AField, const T& Value);
  void GlyphChanged(TObject* Sender) { Changed(false); }

  AnsiString FCaption, FVisibleCaption;
  TAlignment FContentAlignment = taCenter;
  bool FDefault = false, FEnabled = true, FLeftAlignment = false, FStretchable = true, FVisible = true;
  std::unique_ptr<TBitmap> FGlyph;
  TuiEditButtonKind FKind = bkDown;
  Integer FTag = 0, FWidth = 0;
  TColor FTextColor = clBtnText;
};

class TuiEditButtons : public TOwnedCollection {
  DECLARE_METACLASS(TuiEditButtons, TOwnedCollection)
 public:
  TuiEditButtons(TPersistent* AOwner, TClass AButtonClass) : TOwnedCollection(AOwner, AButtonClass) {}
  // The item class a Properties class creates its buttons with.
  static TClass ButtonClass() { return TuiEditButton::StaticClass(); }
  TuiEditButton* Items(Integer Index) const { return static_cast<TuiEditButton*>(TCollection::Items(Index)); }
  // The collection hears of a new item before the item's own fields exist: the change is held
  // until the button is whole.
  TuiEditButton* Add();
  Integer VisibleCount() const;
  TNotifyEvent OnChange;

 protected:
  void Update(TCollectionItem* Item) override;
};

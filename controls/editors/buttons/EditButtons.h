#pragma once
// The buttons an editor's Properties describe: a collection that reports every change to its owner.
// The buttons' own settings (kind, caption, glyph, width...) come with the editors' view calculation.
#include "platform/rtl/Collection.h"
#include "platform/rtl/NotifyEvent.h"

class TuiEditButton : public TCollectionItem {
  DECLARE_METACLASS(TuiEditButton, TCollectionItem)
 public:
  explicit TuiEditButton(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
};

class TuiEditButtons : public TOwnedCollection {
  DECLARE_METACLASS(TuiEditButtons, TOwnedCollection)
 public:
  TuiEditButtons(TPersistent* AOwner, TClass AButtonClass) : TOwnedCollection(AOwner, AButtonClass) {}
  // The item class a Properties class creates its buttons with.
  static TClass ButtonClass() { return TuiEditButton::StaticClass(); }
  TNotifyEvent OnChange;

 protected:
  void Update(TCollectionItem* Item) override;
};

/*
 * Checks how a collection orders, numbers and owns its items, and what it reports when they
 * change. The column collection writes its Update and Notify calls into one Log, so a test can
 * compare their exact order. Make fills a collection with one-letter captions and then empties the
 * log, which leaves only the test's own steps in it.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Collection.h"

namespace {

class TRowColumn : public TCollectionItem {
  DECLARE_METACLASS(TRowColumn, TCollectionItem)
 public:
  explicit TRowColumn(TCollection* collection) : TCollectionItem(collection) {}
  AnsiString Caption;
  void Assign(TPersistent* Source) override {
    if (auto* c = dynamic_cast<TRowColumn*>(Source)) {
      Caption = c->Caption;
      Changed(false);
    } else {
      // A source of another class goes to the base, which raises EConvertError.
      TCollectionItem::Assign(Source);
    }
  }

 protected:
  AnsiString GetDisplayName() const override { return Caption.empty() ? TCollectionItem::GetDisplayName() : Caption; }
};

DEFINE_METACLASS(TRowColumn)

// Records what the collection hears.
class TRowColumns : public TOwnedCollection {
  DECLARE_METACLASS(TRowColumns, TOwnedCollection)
 public:
  // The property name becomes the middle of an item's path, as in TGrid.Columns[1].
  explicit TRowColumns(TPersistent* owner) : TOwnedCollection(owner, TRowColumn::StaticClass()) { SetPropName("Columns"); }
  // Clearing here lets the removal notices reach this class's Notify while Log still exists. Once
  // a base destructor runs, both are gone.
  ~TRowColumns() override { Clear(); }
  std::vector<AnsiString> Log;
  TRowColumn* Col(Integer i) { return static_cast<TRowColumn*>(Items(i)); }
  AnsiString Captions() {
    AnsiString r;
    for (Integer i = 0; i < Count(); ++i) r += Col(i)->Caption;
    return r;
  }

 protected:
  // A null item stands for a change to the whole collection.
  void Update(TCollectionItem* item) override { Log.push_back(item ? "update " + item->DisplayName() : "update all"); }
  void Notify(TCollectionItem* item, TCollectionNotification action) override {
    Log.push_back(AnsiString(action == cnAdded ? "added" : action == cnExtracting ? "extracting" : "deleting"));
  }
};

DEFINE_METACLASS(TRowColumns)

class TGrid : public TPersistent {
  DECLARE_METACLASS(TGrid, TPersistent)
};

DEFINE_METACLASS(TGrid)

TRowColumns* Make(TPersistent* owner, const char* captions) {
  // The caller owns the result; the owner passed in does not free it.
  auto* c = new TRowColumns(owner);
  for (const char* p = captions; *p; ++p) static_cast<TRowColumn*>(c->Add())->Caption = AnsiString(1, *p);
  c->Log.clear();
  return c;
}

TEST(Collection, SettingAnItemIndexMovesIt) {
  struct TCase {
    Integer From, To;
    const char* Expected;
  };
  // The target index is the item's final place: moving B from 1 to 2 takes it out, leaving ACD,
  // and puts it back as ACBD. A move to the same index reports nothing.
  const TCase cases[] = {{0, 3, "BCDA"}, {3, 0, "DABC"}, {1, 2, "ACBD"}, {2, 2, "ABCD"}};
  TGrid grid;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << "->" << c.To);
    std::unique_ptr<TRowColumns> cols(Make(&grid, "ABCD"));
    TRowColumn* moved = cols->Col(c.From);
    moved->SetIndex(c.To);
    EXPECT_EQ(cols->Captions(), c.Expected);
    EXPECT_EQ(moved->Index(), c.To);
    EXPECT_EQ(cols->Log, c.From == c.To ? std::vector<AnsiString>{} : std::vector<AnsiString>{"update all"});
  }
  std::unique_ptr<TRowColumns> cols(Make(&grid, "AB"));
  try {
    cols->Col(0)->SetIndex(2);
    ADD_FAILURE() << "no exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (2)");
  }
  EXPECT_THROW(cols->Items(2), EListError);
}

TEST(Collection, AddInsertDeleteNotifyAndUpdate) {
  TGrid grid;
  std::unique_ptr<TRowColumns> cols(Make(&grid, "AB"));
  auto* c = static_cast<TRowColumn*>(cols->Insert(1));
  c->Caption = "X";
  EXPECT_EQ(cols->Captions(), "AXB");
  // A and B took the IDs 0 and 1, so the new item has ID 2 although it stands at index 1.
  EXPECT_EQ(c->ID(), 2);
  // Insert reports two updates, as an add at the end followed by a move would. Writing the Caption
  // field directly reports none.
  EXPECT_EQ(cols->Log, (std::vector<AnsiString>{"added", "update all", "update all"}));
  cols->Log.clear();
  cols->Delete(0);
  EXPECT_EQ(cols->Log, (std::vector<AnsiString>{"deleting", "extracting", "update all"}));
  // The item now stands at index 0 but is still found by ID 2, since IDs do not follow the
  // position.
  EXPECT_EQ(cols->FindItemID(2), c);
  EXPECT_EQ(cols->FindItemID(0), nullptr);
  // An item freed by itself leaves the collection.
  cols->Log.clear();
  delete c;
  EXPECT_EQ(cols->Captions(), "B");
  // Unlike Delete, freeing the item directly gives no "deleting" notice.
  EXPECT_EQ(cols->Log, (std::vector<AnsiString>{"extracting", "update all"}));
  // IDs are never reused.
  EXPECT_EQ(cols->Add()->ID(), 3);
}

TEST(Collection, UpdatesInsideBeginEndUpdateComeOnceAtTheEnd) {
  TGrid grid;
  std::unique_ptr<TRowColumns> cols(Make(&grid, "ABC"));
  cols->Col(1)->SetDisplayName("ignored");
  // The log shows B because this class takes its display name from Caption, which the call left
  // alone.
  EXPECT_EQ(cols->Log, (std::vector<AnsiString>{"update B"}));
  cols->Log.clear();
  cols->BeginUpdate();
  cols->Add();
  cols->Col(0)->SetIndex(2);
  cols->Col(1)->SetDisplayName("x");
  cols->EndUpdate();
  // Three changes end in a single update of everything, while the "added" notice is not held back.
  EXPECT_EQ(cols->Log, (std::vector<AnsiString>{"added", "update all"}));
}

TEST(Collection, AssignNamePathAndOwnership) {
  TGrid grid;
  std::unique_ptr<TRowColumns> a(Make(&grid, "PQ"));
  std::unique_ptr<TRowColumns> b(Make(&grid, "XYZ"));
  b->Assign(a.get());
  EXPECT_EQ(b->Captions(), "PQ");
  EXPECT_EQ(b->Col(1)->GetNamePath(), "TGrid.Columns[1]");
  EXPECT_EQ(b->Col(1)->DisplayName(), "Q");
  EXPECT_EQ(b->Owner(), &grid);
  EXPECT_EQ(b->Col(0)->GetOwner(), b.get());
  TCollection plain(TRowColumn::StaticClass());
  EXPECT_EQ(plain.Add()->GetNamePath(), "TCollection[0]");
  EXPECT_EQ(plain.Items(0)->DisplayName(), "TRowColumn");
  // Moving an item between collections.
  TRowColumn* moved = a->Col(0);
  moved->SetCollection(b.get());
  EXPECT_EQ(a->Captions(), "Q");
  // The moved item goes to the end of its new collection, which now owns it.
  EXPECT_EQ(b->Captions(), "PQP");
  EXPECT_THROW(b->Col(0)->Assign(&grid), EConvertError);
}

}  // namespace

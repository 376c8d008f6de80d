/*
 * Checks the cleared mark of edit data and its link to the editor it was made for. Clear sets the
 * mark; if the editor is using that data, the editor reacts and the mark is taken back. The data
 * watches its editor, so either of the two may be freed first.
 */
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "base/TestEditor.h"
#include "controls/editors/EditErrors.h"
#include "controls/editors/base/EditData.h"

namespace {

using TEditDataCalls = std::vector<std::string>;

class EditDataTest : public EditorsTest {};

std::unique_ptr<TuiCustomEditData> NewEditData(TComponent* AEdit) {
  return std::unique_ptr<TuiCustomEditData>(
      static_cast<TuiCustomEditData*>(TuiCustomEditData::StaticClass()->Create(AEdit)));
}

TEST_F(EditDataTest, ClearingTheEditorsCurrentDataLetsTheEditorReactAndTakesTheMarkBack) {
  TTestEditor editor;
  auto data = NewEditData(&editor);
  auto other = NewEditData(&editor);
  EXPECT_TRUE(data->Cleared());
  EXPECT_EQ(data->EditComponent(), &editor);
  // The editor reports this pointer as its current edit data, which is what separates data from
  // other when Clear is called.
  editor.CurrentData = data.get();
  data->Clear();
  EXPECT_FALSE(data->Cleared());
  EXPECT_EQ(editor.Calls, (TEditDataCalls{"edit data cleared"}));
  // Data the editor is not using now stays marked until it is used.
  other->SetCleared(false);
  other->Clear();
  EXPECT_TRUE(other->Cleared());
  EXPECT_EQ(editor.Calls.size(), 1u);
}

TEST_F(EditDataTest, AnEditorFreedFirstLeavesTheDataWithNoEditor) {
  auto editor = std::make_unique<TTestEditor>();
  auto data = NewEditData(editor.get());
  auto kept = NewEditData(editor.get());
  editor->CurrentData = data.get();
  // Data freed before the editor stops watching it.
  kept.reset();
  // The editor goes while it still points to data. The data must forget it, so that the later
  // Clear only sets the mark and calls no freed editor.
  editor.reset();
  EXPECT_EQ(data->EditComponent(), nullptr);
  data->SetCleared(false);
  data->Clear();
  EXPECT_TRUE(data->Cleared());

  // Only the watched editor counts: another component going changes nothing.
  TTestEditor second;
  auto onSecond = NewEditData(&second);
  { TComponent passerby(nullptr); }
  EXPECT_EQ(onSecond->EditComponent(), &second);
}

TEST_F(EditDataTest, DataWithoutAnEditorOrForANonEditor) {
  auto none = NewEditData(nullptr);
  EXPECT_EQ(none->EditComponent(), nullptr);
  EXPECT_TRUE(none->Cleared());
  TComponent plain(nullptr);
  EXPECT_THROW(NewEditData(&plain), EuiEditError);
}

}  // namespace

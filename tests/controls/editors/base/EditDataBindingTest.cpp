/*
 * Exercises the data binding that links an editor to its values, with the recording test editor
 * standing in for the control. Bindings are created through their metaclass with the editor as
 * owner, and each gets its values provider from the class it names. With no data source, the
 * binding reads and writes the editor directly, so the checks look at the editor's fields and call
 * log. The provider lives no longer than its binding, and Properties that point to it are released
 * first.
 */
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "base/TestEditor.h"
#include "controls/editors/EditErrors.h"
#include "controls/editors/base/EditDataBinding.h"
#include "controls/editors/base/EditUtils.h"

namespace {

using TEditDataBindingCalls = std::vector<std::string>;

// A provider whose source has no data and which refuses editing.
class TNoDataProvider : public TuiCustomEditDefaultValuesProvider {
  DECLARE_METACLASS(TNoDataProvider, TuiCustomEditDefaultValuesProvider)
 public:
  using TuiCustomEditDefaultValuesProvider::TuiCustomEditDefaultValuesProvider;
  bool HasSourceData() override { return false; }
  bool EditableDefault() override { return false; }
};
DEFINE_METACLASS(TNoDataProvider)

class TNoDataBinding : public TuiEditDataBinding {
  DECLARE_METACLASS(TNoDataBinding, TuiEditDataBinding)
 public:
  using TuiEditDataBinding::TuiEditDataBinding;
  // The binding creates its provider from this class, so this one override is enough to swap the
  // provider that GetValuesProvider hands out.
  TClass ProviderClass() override { return TNoDataProvider::StaticClass(); }
};
DEFINE_METACLASS(TNoDataBinding)

class EditDataBindingTest : public EditorsTest {
 protected:
  void SetUp() override {
    // The editor is made after the base set-up and freed before the base tear-down, so it exists
    // only while the base fixture's environment does.
    EditorsTest::SetUp();
    FEditor = std::make_unique<TTestEditor>();
  }
  void TearDown() override {
    FEditor.reset();
    EditorsTest::TearDown();
  }
  std::unique_ptr<TuiEditDataBinding> NewBinding(TClass AClass = TuiEditDataBinding::StaticClass()) {
    // The cast is unchecked, so AClass must be TuiEditDataBinding or a descendant. The caller owns
    // the result although the editor is its owner component; as a test's local it is freed before
    // TearDown frees the editor.
    return std::unique_ptr<TuiEditDataBinding>(static_cast<TuiEditDataBinding*>(AClass->Create(FEditor.get())));
  }
  std::unique_ptr<TTestEditor> FEditor;
};

TEST_F(EditDataBindingTest, WithoutASourceEveryStepAnswersFromTheEditor) {
  auto binding = NewBinding();
  EXPECT_EQ(binding->GetOwner(), FEditor.get());
  FEditor->InnerText = "12,5";
  FEditor->EditValue = Variant(7);
  Variant v;
  // The display value is the inner text as a string: "12,5" comes back unparsed, while the stored
  // value below keeps the integer type of 7.
  binding->GetDisplayValue(v);
  EXPECT_EQ(VarType(v), varString);
  EXPECT_EQ(VarToStr(v), "12,5");
  binding->GetStoredValue(v);
  EXPECT_TRUE(IsVariantEqualExact(v, Variant(7)));
  binding->ShowDisplayValue(Variant("3"));
  EXPECT_EQ(FEditor->InnerText, "3");
  // These four calls leave just two log entries, a reset followed by a single rebuild. Without a
  // source, PutValue has nowhere to write and adds no entry.
  binding->ResetValue();
  binding->SynchronizeEditor();
  binding->PutValue(Variant(1));
  binding->RefreshBinding();
  EXPECT_EQ(FEditor->Calls, (TEditDataBindingCalls{"reset", "rebuild"}));
  EXPECT_FALSE(binding->ExecuteAction(nullptr));
  EXPECT_FALSE(binding->UpdateAction(nullptr));

  // Modification: entering the edit state marks the editor modified; an unfocused edit only when
  // the editor has the focus after all.
  EXPECT_FALSE(binding->IsModified());
  EXPECT_FALSE(binding->CanPostValue());
  EXPECT_TRUE(binding->IsUnchangedOrDesigning());
  binding->EditWhileUnfocused();
  EXPECT_FALSE(FEditor->Modified);
  FEditor->IsFocused = true;
  binding->EditWhileUnfocused();
  EXPECT_TRUE(FEditor->Modified);
  // The flag is cleared by hand so that the checks below prove EnterEditState sets it, instead of
  // seeing the mark left by the unfocused edit.
  FEditor->Modified = false;
  EXPECT_TRUE(binding->EnterEditState());
  EXPECT_TRUE(binding->IsModified());
  EXPECT_TRUE(binding->IsValueInEditState());
  EXPECT_TRUE(binding->CanPostValue());
  EXPECT_FALSE(binding->IsUnchangedOrDesigning());
  // The editor is still modified here, so the answer turns true through the designing state alone.
  FEditor->SetState(TComponentStateFlag::csDesigning, true);
  EXPECT_TRUE(binding->IsUnchangedOrDesigning());
}

TEST_F(EditDataBindingTest, DefaultsChangedRefreshOnlyThisEditorWhenItUsesARepositoryItem) {
  auto binding = NewBinding();
  int own = 0, item = 0;
  FEditor->OwnProperties()->OnPropertiesChanged = [&](TObject*) { ++own; };
  // With no repository item, the editor's own Properties notify their listener once and
  // ActivePropertiesChanged is not called.
  binding->DefaultValuesChanged();
  EXPECT_EQ(own, 1);
  EXPECT_TRUE(FEditor->ActiveChanges.empty());

  // The item's Properties are shared: their listeners (the other editors) hear nothing, this
  // editor reacts by itself.
  TuiCustomEditProperties itemProps(nullptr);
  itemProps.OnPropertiesChanged = [&](TObject*) { ++item; };
  FEditor->ItemProperties = &itemProps;
  binding->DefaultValuesChanged();
  EXPECT_EQ(item, 0);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(FEditor->ActiveChanges, (std::vector<TObject*>{&itemProps}));
  // Holding back the item's notification must not leave its change bracket open, or the
  // SetAutoSelect below would not be heard.
  EXPECT_FALSE(itemProps.IsChanging());
  // Later changes of the item reach its listeners again.
  itemProps.SetAutoSelect(false);
  EXPECT_EQ(item, 1);
  // itemProps is a local that dies before the binding and the fixture's editor, so the editor has
  // to drop its pointer first.
  FEditor->ItemProperties = nullptr;
}

TEST_F(EditDataBindingTest, TheProviderComesFromTheBindingsClassAndGoesWithTheBinding) {
  auto binding = NewBinding();
  IuiEditDefaultValuesProvider* provider = binding->GetValuesProvider();
  ASSERT_NE(provider, nullptr);
  // A second request returns the same object: the provider is kept by the binding, not made anew
  // for each call.
  EXPECT_EQ(binding->GetValuesProvider(), provider);
  EXPECT_TRUE(binding->HasData());
  EXPECT_EQ(provider->ProviderObject()->ClassType(), TuiCustomEditDefaultValuesProvider::StaticClass());

  auto noData = NewBinding(TNoDataBinding::StaticClass());
  EXPECT_FALSE(noData->HasData());
  TuiCustomEditProperties* own = FEditor->OwnProperties();
  // The Properties only refer to the provider and do not own it. While they hold this one, its
  // refusal of editing makes CanModifyValue false.
  own->SetValuesProvider(noData->GetValuesProvider());
  EXPECT_FALSE(own->CanModifyValue());
  // Freeing the binding frees its provider, which first lets go of the Properties holding it.
  noData.reset();
  EXPECT_EQ(own->GetValuesProvider(), nullptr);
  EXPECT_TRUE(own->CanModifyValue());
  // The same release is checked with the stock provider, and the Properties must not be left
  // read-only by it.
  own->SetValuesProvider(binding->GetValuesProvider());
  binding.reset();
  EXPECT_EQ(own->GetValuesProvider(), nullptr);
  EXPECT_FALSE(own->GetReadOnly());
}

TEST_F(EditDataBindingTest, OnlyAnEditorCanHaveOne) {
  // A plain component lacks the editor's interface and is refused. Null is refused as well, unlike
  // with edit data, which can exist without an editor.
  TComponent plain(nullptr);
  EXPECT_THROW(TuiEditDataBinding::StaticClass()->Create(&plain), EuiEditError);
  EXPECT_THROW(TuiEditDataBinding::StaticClass()->Create(nullptr), EuiEditError);
}

}  // namespace

/*
 * Streams an edit control to binary, with or without an ancestor, turns the result into text and
 * checks when Height and Width appear in it. The last case reads a stream back into a second
 * control and checks its size and its link to its Properties.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditControlFixture.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"

namespace {

std::string TextOf(TComponent* C, TComponent* Ancestor = nullptr) {
  TMemoryStream bin, text;
  // Against an ancestor only the differences are written, so an equal property is missing from the
  // text.
  if (Ancestor) WriteDescendent(&bin, C, Ancestor);
  else WriteComponent(&bin, C);
  // Writing leaves the position at the end; the converter reads from the current position.
  bin.SetPosition(0);
  ObjectBinaryToText(&bin, &text);
  return std::string(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
}

int Count(const std::string& AText, const std::string& AWhat) {
  int n = 0;
  for (std::size_t p = AText.find(AWhat); p != std::string::npos; p = AText.find(AWhat, p + 1)) ++n;
  return n;
}

TEST_F(EditControlTest, HeightAndWidthAreWrittenAsDefinedPropertiesOnce) {
  static_cast<TComponent*>(Edit)->SetName("E");
  std::string text = TextOf(Edit);
  EXPECT_EQ(Count(text, "Height = 21"), 1) << text;
  // The leading spaces keep a longer name that ends in Width from matching.
  EXPECT_EQ(Count(text, "  Width = 160"), 1) << text;
  // After the published properties: they are the editor's own.
  EXPECT_GT(text.find("Height = 21"), text.find("TabOrder"));

  // Auto height leaves the height out; the width stays.
  Edit->SetAutoSize(true);
  text = TextOf(Edit);
  EXPECT_EQ(Count(text, "  Height ="), 0) << text;
  EXPECT_EQ(Count(text, "  Width ="), 1) << text;
}

TEST_F(EditControlTest, HeightAndWidthEqualToTheAncestorsAreLeftOut) {
  auto* ancestor = new TTestEdit(Form.get());
  // A new TTestEdit has auto size on, which would govern its height instead of SetBounds.
  ancestor->SetAutoSize(false);
  ancestor->SetParent(Form.get());
  ancestor->SetBounds(0, 0, 160, 21);
  EXPECT_EQ(Count(TextOf(Edit, ancestor), "Height"), 0);
  EXPECT_EQ(Count(TextOf(Edit, ancestor), "Width"), 0);
  ancestor->SetBounds(0, 0, 100, 30);
  EXPECT_EQ(Count(TextOf(Edit, ancestor), "  Height = 21"), 1);
  EXPECT_EQ(Count(TextOf(Edit, ancestor), "  Width = 160"), 1);
}

TEST_F(EditControlTest, ALoadedEditorTakesItsSizeAndReconnectsItsProperties) {
  static_cast<TComponent*>(Edit)->SetName("E");
  Edit->SetBounds(10, 10, 140, 25);
  TMemoryStream bin;
  WriteComponent(&bin, Edit);
  bin.SetPosition(0);
  auto holder = std::make_unique<TTestEdit>(nullptr);
  TTestEdit* copy = holder.get();
  copy->SetAutoSize(false);
  copy->SetParent(Form.get());
  ReadComponent(&bin, copy);
  EXPECT_EQ(copy->GetWidth(), 140);
  EXPECT_EQ(copy->GetHeight(), 25);
  ASSERT_TRUE(static_cast<bool>(copy->Properties()->OnPropertiesChanged));
  // A change of the Properties reaches the editor again.
  copy->SetValueValidated(true);
  // The flag was set by hand above, so its fall shows that the notification arrived.
  copy->Properties()->SetReadOnly(true);
  EXPECT_FALSE(copy->ValueValidated());
  // The holder owns the copy, not the form, so it leaves its parent before it is freed.
  copy->SetParent(nullptr);
}

}  // namespace

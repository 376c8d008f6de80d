#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "app/Units.h"
#include "controls/editors/base/EditUnit.h"
#include "controls/editors/checkbox/CheckBoxPainting.h"
#include "controls/framework/painters/PainterResources.h"
#include "controls/editors/combo/ComboBoxProperties.h"
#include "controls/editors/combo/FilterComboBoxHelper.h"
#include "controls/editors/filter/FilterEditsController.h"
#include "controls/editors/filter/FilterTextEditHelper.h"
#include "controls/editors/mask/FilterMaskEditHelper.h"
#include "controls/editors/mask/MaskEditProperties.h"
#include "controls/editors/styles/EditStyle.h"
#include "controls/editors/text/TextEditProperties.h"
#include "controls/editors/values/ValueTypeClassList.h"
#include "controls/framework/lookandfeel/BrushCache.h"
#include "controls/framework/canvas/Canvas.h"
#include "platform/gdi/Gdi.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "image/codecs/gif/GifLzw.h"
#include "image/params/IOSettings.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/Resources.h"
#include "platform/ui/HostInput.h"

// The program's whole start-up list initializes and finalizes cleanly, as the program entry runs it,
// with every resource the units load present.
TEST(ProgramUnits, StartUpAndShutDown) {
  TStartupList units = ProgramUnits();
  ASSERT_NO_THROW(units.Initialize());
  // The GIF LZW coders are the defaults every parameter set copies.
  EXPECT_EQ(IEDefGIFLZWDecompress, &GifLzwDecode);
  EXPECT_EQ(IEDefGIFLZWCompress, &GifLzwEncode);
  // The control library: its cursors in the screen's list, the root look-and-feel, the Office 2003
  // colours held by the system-colour listener, the brush cache.
  ASSERT_NE(Screen, nullptr);
  for (TCursor c = crUiDragCopy; c <= crUiColorPicker; ++c) {
    SCOPED_TRACE(c);
    EXPECT_NE(Screen->Cursors(c), Screen->Cursors(crDefault));
    EXPECT_EQ(HostCursorStandardId(Screen->Cursors(c)), 0);
  }
  EXPECT_EQ(HostCursorStandardId(Screen->Cursors(crUiHandPoint2)), IDC_HAND);
  ASSERT_NE(GetRootLookAndFeel(), nullptr);
  EXPECT_EQ(GetRootLookAndFeel()->GetKind(), lfUltraFlat);
  EXPECT_GT(Office11ColorsRefCount(), 0);
  EXPECT_NE(Office11ExpandGlyph(true), nullptr);
  EXPECT_NE(uiSharedSolidBrushCache(), nullptr);
  EXPECT_EQ(GetValueTypeClassList()->Count(), 14);
  // The editor base: its wheel cursor, and its default style controller serving the containers too.
  EXPECT_NE(Screen->Cursors(crUiEditMouseWheel), Screen->Cursors(crDefault));
  EXPECT_EQ(HostCursorStandardId(Screen->Cursors(crUiEditMouseWheel)), 0);
  ASSERT_NE(GetDefaultEditStyleController(), nullptr);
  EXPECT_EQ(uiDefaultStyleController(), GetDefaultEditStyleController());
  // The text editor registered by name.
  const Integer textEdit = EditPropertiesRegistry()->IndexOf(TuiTextEditProperties::StaticClass());
  ASSERT_GE(textEdit, 0);
  EXPECT_EQ(EditPropertiesRegistry()->DescriptionAt(textEdit), "TextEdit");
  // The check box too, with the mark its flat look draws through, taken from the platform's sheet.
  const Integer checkBox = EditPropertiesRegistry()->IndexOf(TuiCheckBoxProperties::StaticClass());
  ASSERT_GE(checkBox, 0);
  EXPECT_EQ(EditPropertiesRegistry()->DescriptionAt(checkBox), "CheckBox");
  ASSERT_NE(uiCheckMarkMask(), nullptr);
  EXPECT_EQ(uiCheckMarkMask()->Width(), uiFixedCheckSize().cx);
  // The mask editor too, and the filter-edit pairs of both.
  const Integer maskEdit = EditPropertiesRegistry()->IndexOf(TuiMaskEditProperties::StaticClass());
  ASSERT_GE(maskEdit, 0);
  EXPECT_EQ(EditPropertiesRegistry()->DescriptionAt(maskEdit), "MaskEdit");
  for (auto [properties, helper] : {std::pair{TuiTextEditProperties::StaticClass(), TuiFilterTextEditHelper::StaticClass()},
                                    std::pair{TuiMaskEditProperties::StaticClass(), TuiFilterMaskEditHelper::StaticClass()}}) {
    Integer index = -1;
    ASSERT_TRUE(FilterEditsController()->Find(properties, index)) << properties->Name;
    EXPECT_EQ(FilterEditsController()->Items(index).RegisteredClass, helper);
  }
  // The combo box too, with its filter-edit pair.
  const Integer comboBox = EditPropertiesRegistry()->IndexOf(TuiComboBoxProperties::StaticClass());
  ASSERT_GE(comboBox, 0);
  EXPECT_EQ(EditPropertiesRegistry()->DescriptionAt(comboBox), "ComboBox");
  Integer comboFilter = -1;
  ASSERT_TRUE(FilterEditsController()->Find(TuiComboBoxProperties::StaticClass(), comboFilter));
  EXPECT_EQ(FilterEditsController()->Items(comboFilter).RegisteredClass, TuiFilterComboBoxHelper::StaticClass());
  EXPECT_EQ(GetObjectType(uiCheckerPatternBrush()), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(uiSystemColorBrush(COLOR_BTNFACE)->GetColor(), clBtnFace);
  // The parameters dialog's class and its description, which CreateForm reads by the class's name.
  EXPECT_NE(GetClass("TForm8"), nullptr);
  EXPECT_TRUE(FindResource(RT_RCDATA, "TForm8").has_value());
  // The main window's class and description, and the classes its description names.
  EXPECT_NE(GetClass("TForm1"), nullptr);
  EXPECT_TRUE(FindResource(RT_RCDATA, "TForm1").has_value());
  for (const char* name : {"TIEImageIO", "TIEImageProc", "TIEImageVect", "TChart", "TBarSeries", "TuiSplitter"})
    EXPECT_NE(GetClass(name), nullptr) << name;
  // The kernel lists of the last measurement are emptied at the end.
  KernelLists().Squares.push_back(TSquare{3, 1});
  ASSERT_NO_THROW(units.Finalize());
  EXPECT_EQ(KernelLists().Squares.size(), 0u);
  EXPECT_EQ(units.InitializedCount(), 0u);
  EXPECT_EQ(GetClass("TForm8"), nullptr);
  EXPECT_EQ(GetRootLookAndFeel(), nullptr);
  EXPECT_EQ(Office11ColorsRefCount(), 0);
  EXPECT_EQ(uiCheckerPatternBrush(), nullptr);
  EXPECT_EQ(GetValueTypeClassList()->Count(), 0);
  EXPECT_EQ(GetDefaultEditStyleController(), nullptr);
  EXPECT_EQ(uiDefaultStyleController(), nullptr);
  EXPECT_EQ(uiCheckMarkMask(), nullptr);
  EXPECT_FALSE(FilterEditsControllerExists());
}

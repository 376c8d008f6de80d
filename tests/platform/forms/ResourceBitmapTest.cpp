#include "FormsTestSupport.h"
#include "platform/forms/Bitmap.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/Resources.h"

using ResourceBitmapTest = FormsTest;

// A BITMAP resource is either a whole BMP file or, as resource compilers store it, the DIB alone;
// both load, and a missing name raises.
TEST_F(ResourceBitmapTest, LoadsFilesAndHeaderlessDibs) {
  TBitmap source;
  source.SetPixelFormat(pf8bit);
  source.SetSize(11, 11);
  source.Canvas()->Brush()->SetColor(TColor(RGB(158, 174, 191)));
  source.Canvas()->FillRect(Rect(2, 3, 9, 4));
  TMemoryStream file;
  source.SaveToStream(&file);
  static std::vector<Byte> whole, dib;
  whole.assign(static_cast<const Byte*>(file.Memory()), static_cast<const Byte*>(file.Memory()) + file.Size());
  dib.assign(whole.begin() + 14, whole.end());
  static const TResourceEntry entries[] = {{RT_BITMAP, "T_WHOLE", whole.data(), whole.size()},
                                           {RT_BITMAP, "T_DIB", dib.data(), dib.size()}};
  RegisterResources(entries, 2);
  for (const char* name : {"T_WHOLE", "t_dib"}) {
    SCOPED_TRACE(name);
    TBitmap b;
    b.LoadFromResourceName(nullptr, name);
    EXPECT_EQ(b.Width(), 11);
    EXPECT_EQ(b.Height(), 11);
    EXPECT_EQ(b.PixelFormat(), pf8bit);
    EXPECT_EQ(b.Canvas()->Pixels(5, 3), source.Canvas()->Pixels(5, 3));  // the palette's nearest colour
    EXPECT_NE(b.Canvas()->Pixels(5, 3), clWhite);
    EXPECT_EQ(b.Canvas()->Pixels(5, 4), clWhite);
  }
  TBitmap missing;
  EXPECT_THROW(missing.LoadFromResourceName(nullptr, "T_NONE"), EResNotFound);
  UnregisterResources(entries, 2);
}

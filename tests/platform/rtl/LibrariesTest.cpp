// Run-time libraries: loaded by path, an entry point taken by name and called, each load given
// back once, and the library unmapped when the last load goes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/rtl/Libraries.h"

namespace {

bool Mapped(const char* Path) {
  void* h = dlopen(Path, RTLD_NOW | RTLD_NOLOAD);
  if (h != nullptr) dlclose(h);
  return h != nullptr;
}

TEST(LibrariesTest, ALoadedLibraryAnswersByNameAndGoesWithItsLastLoad) {
  ASSERT_FALSE(Mapped(VLET_LOADABLE));
  HMODULE first = LoadLibraryA(VLET_LOADABLE);
  ASSERT_NE(first, nullptr) << LibraryLastError();
  EXPECT_TRUE(LibraryLastError().empty());
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(first, "LoadableAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);

  EXPECT_EQ(GetProcAddress(first, "NoSuchEntry"), nullptr);
  EXPECT_NE(LibraryLastError().find("NoSuchEntry"), AnsiString::npos) << LibraryLastError();

  HMODULE second = LoadLibraryA(VLET_LOADABLE);
  EXPECT_EQ(second, first);
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_TRUE(Mapped(VLET_LOADABLE));  // one load remains
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_FALSE(Mapped(VLET_LOADABLE));
}

TEST(LibrariesTest, MissingLibrariesAndNullHandlesFailWithAReason) {
  EXPECT_EQ(LoadLibraryA("/nonexistent/libnothing.so"), nullptr);
  EXPECT_NE(LibraryLastError().find("libnothing"), AnsiString::npos) << LibraryLastError();
  EXPECT_EQ(LoadLibraryA(""), nullptr);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "LoadableAnswer"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace

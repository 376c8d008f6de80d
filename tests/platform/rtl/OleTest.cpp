// Component creation: only classes this process serves are found, the latest registration of a
// class wins until revoked, and a refused interface leaves no object behind.
#include <gtest/gtest.h>

#include "platform/rtl/Ole.h"

namespace {

const GUID ClassA = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
const GUID ClassB = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 12}};
const GUID Iid = {9, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9}};

// Builds a factory that hands out the address of the caller's int as the object, so a test can
// tell by pointer which registration answered. The lambda holds just that pointer, so the int must
// outlive the registration. On refusal *Out stays untouched, so the factory does not clear the
// caller's pointer.
TClassFactory Serving(int* Object) {
  return [Object](const GUID& InterfaceId, void** Out) {
    if (!IsEqualGUID(InterfaceId, Iid)) return E_NOINTERFACE;
    *Out = Object;
    return S_OK;
  };
}

TEST(OleTest, CreationFindsOnlyRegisteredClassesLatestFirst) {
  int first = 1, second = 2;
  // Starts non-null, so the null check after the failed call shows that the call itself cleared
  // it.
  void* object = &first;
  EXPECT_EQ(CoCreateInstance(ClassA, nullptr, CLSCTX_LOCAL_SERVER, Iid, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);

  DWORD a1 = 0, a2 = 0;
  ASSERT_EQ(CoRegisterClassObject(ClassA, Serving(&first), a1), S_OK);
  ASSERT_EQ(CoRegisterClassObject(ClassA, Serving(&second), a2), S_OK);
  EXPECT_NE(a1, a2);
  EXPECT_EQ(CoCreateInstance(ClassA, nullptr, CLSCTX_LOCAL_SERVER, Iid, &object), S_OK);
  EXPECT_EQ(object, &second);
  // ClassB differs from ClassA in its last byte alone, so this fails if the lookup compares just
  // the leading fields.
  EXPECT_EQ(CoCreateInstance(ClassB, nullptr, CLSCTX_LOCAL_SERVER, Iid, &object), REGDB_E_CLASSNOTREG);
  // ClassB stands in here as an interface id the factory does not know.
  EXPECT_EQ(CoCreateInstance(ClassA, nullptr, CLSCTX_LOCAL_SERVER, ClassB, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(CoCreateInstance(ClassA, nullptr, CLSCTX_LOCAL_SERVER, Iid, nullptr), E_POINTER);

  // Revoking the newer registration uncovers the older one.
  EXPECT_EQ(CoRevokeClassObject(a2), S_OK);
  EXPECT_EQ(CoCreateInstance(ClassA, nullptr, CLSCTX_LOCAL_SERVER, Iid, &object), S_OK);
  EXPECT_EQ(object, &first);
  EXPECT_EQ(CoRevokeClassObject(a2), CO_E_OBJNOTREG);
  EXPECT_EQ(CoRevokeClassObject(a1), S_OK);
  EXPECT_EQ(CoCreateInstance(ClassA, nullptr, CLSCTX_LOCAL_SERVER, Iid, &object), REGDB_E_CLASSNOTREG);

  // Starts at 7 to show that a refused registration writes 0 over the cookie.
  DWORD none = 7;
  EXPECT_EQ(CoRegisterClassObject(ClassA, nullptr, none), E_POINTER);
  EXPECT_EQ(none, 0u);
}

}  // namespace

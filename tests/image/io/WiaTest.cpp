// The device manager front end: with a manager served by the test it registers the three events
// in order and reports each known event once; without one it exists quietly. Going, it ends the
// registrations before it lets go of the manager, and a late event finds nobody.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/io/IEOle.h"
#include "image/io/TIEImageIO.h"

namespace {

using TWiaCalls = std::vector<std::string>;

std::string EventName(const GUID* G) {
  if (G == nullptr) return "none";
  if (IsEqualGUID(*G, WIA_EVENT_ITEM_CREATED)) return "created";
  if (IsEqualGUID(*G, WIA_EVENT_ITEM_DELETED)) return "deleted";
  if (IsEqualGUID(*G, WIA_EVENT_TREE_UPDATED)) return "tree";
  return "other";
}

// A registration: holds its receiver until it is released.
struct TFakeRegistration : IEUnknown {
  // Points at the manager's call list, so ends of registrations and the manager's release land in
  // one sequence and their order can be compared.
  TWiaCalls* Calls;
  std::string Name;
  IWiaEventCallback* Callback;
  // Takes its own reference on the receiver, which Release gives back, so the receiver outlives
  // its registration only if someone else holds it too.
  TFakeRegistration(TWiaCalls* C, std::string N, IWiaEventCallback* CB) : Calls(C), Name(std::move(N)), Callback(CB) {
    Callback->AddRef();
  }
  void AddRef() override {}
  // There is no count behind this: AddRef does nothing and the first Release deletes the object,
  // so a registration must be released exactly once.
  void Release() override {
    Calls->push_back("end " + Name);
    Callback->Release();
    delete this;
  }
};

// Lives inside the fixture and is not reference counted. Release only logs the call and clears
// Live, so a test can still read Calls after the front end has let go.
struct TFakeManager : IWiaDevMgr {
  TWiaCalls Calls;
  // Plain pointers without a reference of their own, valid only while a registration or the test
  // holds the receiver.
  std::vector<IWiaEventCallback*> Callbacks;
  bool Live = false;
  void AddRef() override {}
  void Release() override {
    Calls.push_back("release manager");
    Live = false;
  }
  HRESULT RegisterEventCallbackInterface(LongInt Flags, BSTR DeviceID, const GUID* EventGUID,
                                         IWiaEventCallback* Callback, IEUnknown** EventObject) override {
    // Flags other than 0 or a device ID add " odd" to the entry, so an exact comparison of Calls
    // also checks those arguments.
    Calls.push_back("register " + EventName(EventGUID) + (Flags == 0 && DeviceID == nullptr ? "" : " odd"));
    Callbacks.push_back(Callback);
    *EventObject = new TFakeRegistration(&Calls, EventName(EventGUID), Callback);
    return S_OK;
  }
  // Sends Event through the receiver registered for Via.
  HRESULT Fire(size_t Via, const GUID& Event) {
    return Callbacks.at(Via)->ImageEventCallback(&Event, nullptr, u"dev", nullptr, 0, nullptr, nullptr, 0);
  }
};

// The manager served while a test runs.
class WiaTest : public ::testing::Test {
 protected:
  TFakeManager Manager;
  DWORD Cookie = 0;
  void SetUp() override {
    // The factory captures the fixture, so TearDown revokes it by Cookie before Manager is
    // destroyed.
    ASSERT_EQ(CoRegisterClassObject(
                  CLSID_WiaDevMgr,
                  [this](const GUID& Iid, void** Object) {
                    if (!IsEqualGUID(Iid, IID_IWiaDevMgr)) return E_NOINTERFACE;
                    Manager.Live = true;
                    *Object = static_cast<IWiaDevMgr*>(&Manager);
                    return S_OK;
                  },
                  Cookie),
              S_OK);
  }
  void TearDown() override { CoRevokeClassObject(Cookie); }
};

TEST_F(WiaTest, RegistersTheThreeEventsInOrderAndEndsThemBeforeTheManager) {
  {
    TIEImageIO io(nullptr);
    TIEWia* wia = io.GetWIAParams();
    // The second call must return the same object. The list below, still three entries long, shows
    // that it registered nothing again.
    EXPECT_EQ(io.GetWIAParams(), wia);
    EXPECT_EQ(wia->Owner, &io);
    EXPECT_EQ(wia->DeviceManager, &Manager);
    for (IEUnknown* r : wia->DeviceEvents) EXPECT_NE(r, nullptr);
    EXPECT_EQ(Manager.Calls, (TWiaCalls{"register created", "register deleted", "register tree"}));
    // Emptied so that the comparison after the scope sees only what the component's destruction
    // adds.
    Manager.Calls.clear();
  }
  EXPECT_EQ(Manager.Calls, (TWiaCalls{"end created", "end deleted", "end tree", "release manager"}));
  EXPECT_FALSE(Manager.Live);
}

TEST_F(WiaTest, KnownEventsAreReportedAndOthersChangeNothing) {
  TIEImageIO io(nullptr);
  TIEWia* wia = io.GetWIAParams();
  const GUID unknown = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  // A tree update without a listener still records itself.
  EXPECT_EQ(Manager.Fire(0, WIA_EVENT_TREE_UPDATED), S_OK);
  EXPECT_EQ(wia->LastDeviceEvent, 1);

  std::vector<std::pair<TObject*, Byte>> heard;
  // Reads LastDeviceEvent inside the handler, which proves the event is recorded before the
  // listener is called.
  wia->OnDeviceEvent = [&](TObject* Sender) { heard.emplace_back(Sender, wia->LastDeviceEvent); };
  struct TCase {
    size_t Via;
    const GUID* Event;
    Byte Expected;
  };
  // Whichever registration delivers it, the event's own identifier decides.
  const TCase cases[] = {{2, &WIA_EVENT_ITEM_CREATED, 2}, {0, &WIA_EVENT_ITEM_DELETED, 3},
                         {1, &WIA_EVENT_TREE_UPDATED, 1}, {0, &unknown, 1}};
  // The order of the cases matters: the tree update leaves 1, and the unknown event after it must
  // keep that 1 and call nobody.
  for (const TCase& c : cases) {
    heard.clear();
    EXPECT_EQ(Manager.Fire(c.Via, *c.Event), S_OK);
    EXPECT_EQ(wia->LastDeviceEvent, c.Expected);
    if (c.Event == &unknown) {
      EXPECT_TRUE(heard.empty());
    } else {
      EXPECT_EQ(heard, (std::vector<std::pair<TObject*, Byte>>{{wia, c.Expected}}));
    }
  }
  // An event without an identifier is still answered with S_OK.
  EXPECT_EQ(Manager.Callbacks[0]->ImageEventCallback(nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0), S_OK);
}

TEST_F(WiaTest, AnEventArrivingAfterTheFrontEndWentFindsNobody) {
  IWiaEventCallback* late = nullptr;
  {
    TIEImageIO io(nullptr);
    io.GetWIAParams()->OnDeviceEvent = [](TObject*) { FAIL() << "a gone front end heard an event"; };
    late = Manager.Callbacks[1];
    // Ending the registration drops its reference, so this one keeps the receiver valid for the
    // call after the scope.
    late->AddRef();  // the manager still delivering while the front end goes
  }
  EXPECT_EQ(late->ImageEventCallback(&WIA_EVENT_ITEM_DELETED, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0),
            S_OK);
  late->Release();
}

TEST_F(WiaTest, ProgressReachesTheComponentAndStopsWhenAborting) {
  TIEImageIO io(nullptr);
  std::vector<Integer> seen;
  io.OnProgress = [&](TObject*, Integer Percent) { seen.push_back(Percent); };
  TIEWia* wia = io.GetWIAParams();
  ASSERT_TRUE(wia->ProgressCallback);
  EXPECT_TRUE(wia->ProgressCallback(40));
  io.Aborting = true;
  // The abort shows only in the return value: 70 still reaches OnProgress, as the list below
  // expects.
  EXPECT_FALSE(wia->ProgressCallback(70));
  EXPECT_EQ(seen, (std::vector<Integer>{40, 70}));
}

TEST(WiaWithoutManagerTest, ExistsWithoutRegistrationsAndOleStartsOnceForBothFrontEnds) {
  // Starts from a shut down state whatever ran earlier, so the counts below can be compared as
  // differences.
  IEShutdownOle();
  const Integer inits = OleInitializeCalls(), ends = OleUninitializeCalls();
  {
    TIEImageIO untouched(nullptr);
  }
  // A component whose front ends were never asked for does not start OLE.
  EXPECT_EQ(OleInitializeCalls(), inits);
  {
    TIEImageIO io(nullptr);
    TIEWia* wia = io.GetWIAParams();
    // This test does not use the fixture, so no class object is registered here and the front end
    // gets no manager.
    EXPECT_EQ(wia->DeviceManager, nullptr);
    for (IEUnknown* r : wia->DeviceEvents) EXPECT_EQ(r, nullptr);
    EXPECT_EQ(wia->LastDeviceEvent, 0);
    io.GetDShowParams();
  }
  EXPECT_EQ(OleInitializeCalls(), inits + 1);
  // Destroying the component leaves OLE running; only IEShutdownOle ends it.
  EXPECT_EQ(OleUninitializeCalls(), ends);
  IEShutdownOle();
  // The second shutdown finds nothing to end, so the count rises by one, not two.
  IEShutdownOle();
  EXPECT_EQ(OleUninitializeCalls(), ends + 1);
}

}  // namespace

/*
 * Connects to the WIA device manager through COM and turns its callbacks into a one-byte event
 * code and a notification. The constructor asks for the manager and registers one receiver for
 * each of three events. A receiver that is called stores the code in the TIEWia and has it run
 * OnDeviceEvent, if a handler is set. Receivers are reference counted and can outlive the TIEWia,
 * so each has a back pointer that the destructor clears first.
 */
#include "image/io/TIEWia.h"

#include "image/io/IEOle.h"

DEFINE_METACLASS(TIEWia)

const GUID CLSID_WiaDevMgr = {0xA1F4E726, 0x8CF1, 0x11D1, {0xBF, 0x92, 0x00, 0x60, 0x08, 0x1E, 0xD8, 0x11}};
const GUID IID_IWiaDevMgr = {0x5EB2502A, 0x8CF1, 0x11D1, {0xBF, 0x92, 0x00, 0x60, 0x08, 0x1E, 0xD8, 0x11}};
const GUID IID_IWiaEventCallback = {0xAE6287B0, 0x0084, 0x11D2, {0x97, 0x3B, 0x00, 0xA0, 0xC9, 0x06, 0x8F, 0x2E}};
const GUID WIA_EVENT_ITEM_CREATED = {0x4C8F4EF5, 0xE14F, 0x11D2, {0xB3, 0x26, 0x00, 0xC0, 0x4F, 0x68, 0xCE, 0x61}};
const GUID WIA_EVENT_ITEM_DELETED = {0x1D22A559, 0xE14F, 0x11D2, {0xB3, 0x26, 0x00, 0xC0, 0x4F, 0x68, 0xCE, 0x61}};
const GUID WIA_EVENT_TREE_UPDATED = {0xC9859B91, 0x4AB2, 0x4CD6, {0xA1, 0xFC, 0x58, 0x2E, 0xEC, 0x55, 0xE5, 0x85}};

HRESULT TWiaEventCallBack::ImageEventCallback(const GUID* EventGUID, BSTR, BSTR, BSTR, DWORD, BSTR, Cardinal*,
                                              Cardinal) {
  if (Wia == nullptr || EventGUID == nullptr) return S_OK;
  Byte event = 0;
  if (IsEqualGUID(*EventGUID, WIA_EVENT_TREE_UPDATED))
    event = 1;
  else if (IsEqualGUID(*EventGUID, WIA_EVENT_ITEM_CREATED))
    event = 2;
  else if (IsEqualGUID(*EventGUID, WIA_EVENT_ITEM_DELETED))
    event = 3;
  // The code is stored before the notification, so a handler can read LastDeviceEvent to learn
  // what happened.
  if (event != 0) {
    Wia->LastDeviceEvent = event;
    Wia->DoDeviceEvent();
  }
  return S_OK;
}

TIEWia::TIEWia(TIEImageIO* AOwner) : Owner(AOwner) {
  IEInitializeOle();
  void* manager = nullptr;
  // Its answer is not looked at: a manager is there exactly when the reference is set.
  CoCreateInstance(CLSID_WiaDevMgr, nullptr, CLSCTX_LOCAL_SERVER, IID_IWiaDevMgr, &manager);
  DeviceManager = static_cast<IWiaDevMgr*>(manager);
  // Without a manager the receivers and registrations stay null, which the destructor allows for.
  if (DeviceManager == nullptr) return;
  const GUID* events[3] = {&WIA_EVENT_ITEM_CREATED, &WIA_EVENT_ITEM_DELETED, &WIA_EVENT_TREE_UPDATED};
  for (size_t i = 0; i < 3; ++i) {
    auto* callback = new TWiaEventCallBack(this);  // its first reference is ours until this object goes
    FCallbacks[i] = callback;
    // A failed registration is not reported; the manager then holds no reference.
    DeviceManager->RegisterEventCallbackInterface(0, nullptr, events[i], callback, &DeviceEvents[i]);
  }
}

TIEWia::~TIEWia() {
  // Cut the receivers off before releasing the registrations: a call that arrives during the
  // release then finds Wia null and does nothing.
  for (TWiaEventCallBack* callback : FCallbacks)
    if (callback != nullptr) callback->Wia = nullptr;
  for (IEUnknown*& registration : DeviceEvents) {
    if (registration != nullptr) registration->Release();
    registration = nullptr;
  }
  if (DeviceManager != nullptr) DeviceManager->Release();
  DeviceManager = nullptr;
  // The creator's own references go last, after the registrations and the manager.
  for (TWiaEventCallBack*& callback : FCallbacks) {
    if (callback != nullptr) callback->Release();
    callback = nullptr;
  }
  ClearDeviceList();
  RootItem.reset();
}

void TIEWia::ClearDeviceList() { Devices.clear(); }

void TIEWia::DoDeviceEvent() {
  if (OnDeviceEvent) OnDeviceEvent(this);
}

#pragma once
// The image acquisition device manager and its device events: a TIEWia connects to the manager,
// registers for three events and reports the latest through OnDeviceEvent. No system service offers
// the manager on this platform, so a TIEWia usually stays without one and no event ever fires.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "image/io/IEUnknown.h"
#include "platform/rtl/NotifyEvent.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Ole.h"
#include "platform/rtl/Types.h"

class TIEImageIO;
class TIEWia;

// The manager's texts (device ids, descriptions, item names), UTF-16 as it hands them out.
using BSTR = const char16_t*;

extern const GUID CLSID_WiaDevMgr;
extern const GUID IID_IWiaDevMgr;
extern const GUID IID_IWiaEventCallback;
extern const GUID WIA_EVENT_ITEM_CREATED;
extern const GUID WIA_EVENT_ITEM_DELETED;
extern const GUID WIA_EVENT_TREE_UPDATED;

class IWiaEventCallback : public IEUnknown {
 public:
  virtual HRESULT ImageEventCallback(const GUID* EventGUID, BSTR EventDescription, BSTR DeviceID,
                                     BSTR DeviceDescription, DWORD DeviceType, BSTR FullItemName,
                                     Cardinal* EventType, Cardinal Reserved) = 0;
};

class IWiaDevMgr : public IEUnknown {
 public:
  // DeviceID null: every device. EventObject receives the registration; releasing it ends it.
  virtual HRESULT RegisterEventCallbackInterface(LongInt Flags, BSTR DeviceID, const GUID* EventGUID,
                                                 IWiaEventCallback* Callback, IEUnknown** EventObject) = 0;
};

// One registration's receiver; the manager keeps it alive while the registration lasts.
class TWiaEventCallBack : public TIECounted<IWiaEventCallback> {
 public:
  explicit TWiaEventCallBack(TIEWia* AWia) : Wia(AWia) {}
  // Always S_OK; the three known events reach the TIEWia, any other changes nothing.
  HRESULT ImageEventCallback(const GUID* EventGUID, BSTR EventDescription, BSTR DeviceID, BSTR DeviceDescription,
                             DWORD DeviceType, BSTR FullItemName, Cardinal* EventType, Cardinal Reserved) override;

  // Cleared when the TIEWia goes, so a late event finds nobody.
  TIEWia* Wia;
};

class TIEWia : public TObject {
  DECLARE_METACLASS(TIEWia, TObject)
 public:
  explicit TIEWia(TIEImageIO* AOwner);
  ~TIEWia() override;
  void ClearDeviceList();
  void DoDeviceEvent();

  TIEImageIO* Owner = nullptr;
  IWiaDevMgr* DeviceManager = nullptr;
  // Item created, item deleted, tree updated.
  std::array<IEUnknown*, 3> DeviceEvents{};
  std::vector<std::unique_ptr<TObject>> Devices;
  std::unique_ptr<TObject> RootItem;
  // Percent done; false stops the transfer.
  std::function<bool(Integer Percent)> ProgressCallback;
  TNotifyEvent OnDeviceEvent;
  // 0 none yet, 1 tree updated, 2 item created, 3 item deleted.
  Byte LastDeviceEvent = 0;

 private:
  // The creator's reference to each receiver, to cut its way back here before this object goes.
  std::array<TWiaEventCallBack*, 3> FCallbacks{};
};

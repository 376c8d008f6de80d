#pragma once
// The plain event: "something happened to Sender".
#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

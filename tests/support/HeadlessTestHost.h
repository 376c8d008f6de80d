#pragma once
// The test program's one headless host, made on first use and kept to the end. For test programs
// that link platform/host.
#include "platform/host/HeadlessHost.h"

inline THeadlessHost& TestHost() {
  static THeadlessHost host;
  return host;
}

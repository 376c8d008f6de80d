/*
 * Gives each call its own short-lived TWriter or TReader over the caller's stream; writing without
 * an ancestor is descendent writing with a null one.
 */
#include "platform/rtl/ComponentStreaming.h"

#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

void WriteComponent(TStream* Stream, TComponent* Instance) { WriteDescendent(Stream, Instance, nullptr); }

void WriteDescendent(TStream* Stream, TComponent* Instance, TComponent* Ancestor) {
  TWriter writer(Stream, 4096);
  writer.WriteDescendent(Instance, Ancestor);
}

TComponent* ReadComponent(TStream* Stream, TComponent* Instance) {
  TReader reader(Stream, 4096);
  return reader.ReadRootComponent(Instance);
}

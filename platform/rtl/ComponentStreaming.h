#pragma once
// Whole components to and from streams, and forms from their embedded resources.
#include "platform/rtl/Types.h"

class TStream;
class TComponent;

// Writes Instance with its properties and children as a component stream ("TPF0").
void WriteComponent(TStream* Stream, TComponent* Instance);
// As WriteComponent, leaving out what equals Ancestor.
void WriteDescendent(TStream* Stream, TComponent* Instance, TComponent* Ancestor);
// Reads a component stream into Instance, or, with Instance null, into a new component of the
// stream's (registered) class, which the caller then owns. Raises EReadError for a damaged stream.
TComponent* ReadComponent(TStream* Stream, TComponent* Instance);

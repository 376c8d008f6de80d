// TComponent's streaming hooks live beside the reader and writer they call.
#include "platform/rtl/Component.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

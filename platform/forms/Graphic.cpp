/*
 * Tracks changes to a graphic and passes file loading and saving on to its stream methods.
 */
#include "platform/forms/Bitmap.h"
#include "platform/rtl/FileStream.h"

void TGraphic::Changed(TObject*) {
  FModified = true;
  if (OnChange) OnChange(this);
}
void TGraphic::SetModified(bool Value) {
  // Setting goes through Changed and so notifies OnChange; clearing only drops the flag.
  if (Value) Changed(this);
  else FModified = false;
}
void TGraphic::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Changed(this);
}
void TGraphic::LoadFromFile(const AnsiString& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}
void TGraphic::SaveToFile(const AnsiString& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

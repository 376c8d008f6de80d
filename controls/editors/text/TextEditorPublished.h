#pragma once
// The published properties that every editor of text (the text and mask editors, the combo box,
// the popup edit) shares under the same names, for its published class C. AOwn are the class's own
// properties, read after the Properties that they may depend on.
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/rtl/PropInfo.h"

template <class C>
std::vector<TPropInfo> TextEditorPublishedProps(std::vector<TPropInfo> AOwn = {}) {
  std::vector<TPropInfo> props{
      Prop("AutoSize", &C::GetPublishedAutoSize, &C::SetPublishedAutoSize).Default(true),
      Prop("BeepOnEnter", &C::GetBeepOnEnter, &C::SetBeepOnEnter).Default(true),
      Prop("DragCursor", &C::DragCursor).Default(crDrag).WithIdents(CursorIdents()),
      Prop("DragMode", &C::GetDragMode, &C::SetDragMode).Default(dmManual),
      Prop("ImeMode", &C::GetImeMode, &C::SetImeMode).Default(imDontCare),
      Prop("ImeName", &C::GetImeName, &C::SetImeName),
      Prop("ParentColor", &C::GetParentColor, &C::SetParentColor).Default(false),
      Prop("Properties", &C::GetProperties, &C::SetProperties)};
  for (TPropInfo& p : AOwn) props.push_back(std::move(p));
  for (TPropInfo& p : std::vector<TPropInfo>{
           Prop("Style", &C::GetStyle, &C::SetStyle),
           Prop("StyleDisabled", &C::GetStyleDisabled, &C::SetStyleDisabled),
           Prop("StyleFocused", &C::GetStyleFocused, &C::SetStyleFocused),
           Prop("StyleHot", &C::GetStyleHot, &C::SetStyleHot),
           Prop("Text", &C::GetPublishedText, &C::SetPublishedText),
           Prop("OnContextPopup", &C::OnContextPopup),
           Prop("OnDragDrop", &C::OnDragDrop),
           Prop("OnDragOver", &C::OnDragOver),
           Prop("OnEditing", &C::OnEditing),
           Prop("OnEndDrag", &C::OnEndDrag),
           Prop("OnMouseEnter", &C::OnMouseEnter),
           Prop("OnMouseLeave", &C::OnMouseLeave),
           Prop("OnStartDrag", &C::OnStartDrag)})
    props.push_back(std::move(p));
  return props;
}

/*
 * Answers the linked queries with one test, a dynamic_cast of the held action, so a null or plain
 * action links nothing.
 */
#include "platform/forms/actions/ActionLink.h"

#include "platform/forms/actions/CustomAction.h"

DEFINE_METACLASS(TActionLink)

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }

bool TActionLink::IsCaptionLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() { return CustomAction() != nullptr; }

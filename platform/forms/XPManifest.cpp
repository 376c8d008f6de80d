/*
 * Defines the metaclass that the TXPManifest header declares, and nothing more.
 */
#include "platform/forms/XPManifest.h"

DEFINE_METACLASS(TXPManifest)

#pragma once
// The framework's standard controls, and their registration for form descriptions.
#include "platform/forms/BitBtn.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/GroupBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Memo.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Panel.h"
#include "platform/forms/ProgressBar.h"
#include "platform/forms/RadioButton.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/SpeedButton.h"
#include "platform/forms/TrackBar.h"
#include "platform/forms/UpDown.h"
#include "platform/forms/XPManifest.h"

// Registers the standard control classes by name (the forms unit's start-up calls it).
void RegisterStdControls();

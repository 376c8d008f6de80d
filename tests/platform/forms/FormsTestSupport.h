#pragma once
// The forms tests' fixture: a fresh application and screen for every test, on the headless host.
#include "support/HeadlessForms.h"

using FormsTest = HeadlessFormsTest;

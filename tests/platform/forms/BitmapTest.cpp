#include "FormsTestSupport.h"
#include "platform/forms/Bitmap.h"

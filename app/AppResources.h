#pragma once
// The program's embedded form descriptions, registered once whichever form's unit starts first.
void EnsureAppResources();

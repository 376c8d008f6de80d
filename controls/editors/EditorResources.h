#pragma once
// The editors' cursor and texts become findable resources once, by whichever part needs them first
// (the editor unit's start-up, or the mask engine and date words used on their own).
void EnsureEditorsResources();

#pragma once
// OLE for the acquisition front ends: started once by whichever front end comes first, ended once
// when the I/O unit shuts down.
void IEInitializeOle();
void IEShutdownOle();
bool IEOleInitialized();

#pragma once
// The end of a program whose X server has gone (stopped, its session ended, a forwarded connection
// dropped). Xlib's own handler ends the process with exit(), which runs the destructors of static
// objects in the middle of a message step, with windows still alive: they free what the others still
// use. This one says on standard error that the connection was lost and ends the process at once
// with status 1. Nothing can be shown or asked any more; files are written in one step of the message
// loop, so none is left half-written by it.
void EndProgramOnLostXServer();

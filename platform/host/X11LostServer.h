#pragma once
// The end of a program whose X server has gone (stopped, its session ended, a forwarded connection
// dropped). Xlib's own handler ends the process with exit(), which runs the destructors of static
// objects in the middle of a message step, with windows still alive: they free what the others still
// use. This one says on standard error that the connection was lost and ends the process at once
// with status 1. Nothing can be shown or asked any more. A file being saved is written beside its
// target and takes its place only when whole (platform/rtl/ReplacingFileStream.h), so an end here
// leaves the old file as it was. The loss is met on a read or on a write alike: the program entry
// catches SIGPIPE (platform/rtl/BrokenPipes.h), so a write to the dropped connection fails and comes
// here instead of ending the process without a word.
void EndProgramOnLostXServer();

/* A library the loader tests load, look into and give back. */
int LoadableAnswer(void) { return 42; }

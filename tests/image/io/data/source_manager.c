/* Stands in for a TWAIN source manager: a library with its one entry point. */
unsigned short DSM_Entry(void* Origin, void* Dest, unsigned int DG, unsigned short DAT, unsigned short MSG,
                         void* Data) {
  (void)Origin, (void)Dest, (void)DG, (void)DAT, (void)MSG, (void)Data;
  return 1; /* failure: no source is offered */
}

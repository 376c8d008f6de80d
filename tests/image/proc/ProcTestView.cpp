/*
 * Gives the TProcTestView class the metaclass definition that its header declares.
 */
#include "ProcTestView.h"

DEFINE_METACLASS(TProcTestView)

// Handlers of commands still to be written: classical reading files. Their signals are
// connected (see connectHandlers); each group moves to a file of its own when it is written.
#include "app/frmmeankinetictemp.h"

void FrmMeanKineticTemp::processClassicalFile(const QString &) {}

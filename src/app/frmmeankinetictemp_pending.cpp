// Handlers of commands still to be written: the reading list and grid interactions (the
// grids' tips among them). Their signals are connected (see connectHandlers); each group moves to
// a file of its own when it is written.
#include "app/frmmeankinetictemp.h"

void FrmMeanKineticTemp::cmdFind_Click() {}
void FrmMeanKineticTemp::chkPointOnly_Click() {}
void FrmMeanKineticTemp::cmdExpandGreenBox_Click() {}
void FrmMeanKineticTemp::lstTemp_Click() {}
void FrmMeanKineticTemp::lstTemp_DblClick() {}
void FrmMeanKineticTemp::lstTemp_KeyUp(int, Qt::KeyboardModifiers) {}
void FrmMeanKineticTemp::lstTemp_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, double, double) {}
void FrmMeanKineticTemp::fpVEZ_DblClick(int, int) {}
void FrmMeanKineticTemp::fpResult_DblClick(int, int) {}
std::optional<QString> FrmMeanKineticTemp::fpVEZ_TextTipFetch(int, int) { return std::nullopt; }
std::optional<QString> FrmMeanKineticTemp::fpResult_TextTipFetch(int, int) { return std::nullopt; }

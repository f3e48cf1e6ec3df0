// Loading a source file, the compute command and the options that shape the series. The
// signals are connected (see connectHandlers); the bodies come with the load and compute code.
#include "app/frmmeankinetictemp.h"

void FrmMeanKineticTemp::cboData_Click() {}
void FrmMeanKineticTemp::cmdComputeVEZ_Click() {}
void FrmMeanKineticTemp::chkAverages_Click() {}
void FrmMeanKineticTemp::chkLowHigh_Click() {}
void FrmMeanKineticTemp::chkExcludeColumn1_Click() {}
void FrmMeanKineticTemp::chkUnequalTime_Click() {}
void FrmMeanKineticTemp::chkAE_Click() {}
void FrmMeanKineticTemp::chkAllDataSet_Click() {}

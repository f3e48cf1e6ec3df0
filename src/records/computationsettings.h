#pragma once
// A computation's settings as the computation log holds them: its written form, for the
// window and vezcalc alike, and read back for History's "Open again".
#include "engine/computation.h"

#include <QJsonObject>

// The written form of `c` as the log line's "settings".
QJsonObject logSettings(const vez::Computation &c);

// A log line's "settings" read back: a line written before the form had a version reads as
// version 0; what another version wrote that this one does not know is named in `dropped`.
vez::ReadComputation readLogSettings(const QJsonObject &settings);

/*
 * The real clock: local current date and time, and a double in [0, 1) from Qt's global generator.
 */
#include "app/clock.h"

#include <QRandomGenerator>

QDate SystemClock::today() const { return QDate::currentDate(); }

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

double SystemClock::random() { return QRandomGenerator::global()->generateDouble(); }

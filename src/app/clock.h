#pragma once
// The current date and a random source, behind a seam so tests can fix them.
#include <QDate>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    // A number in [0, 1).
    virtual double random() = 0;
};

class SystemClock : public Clock {
public:
    QDate today() const override;
    double random() override;
};

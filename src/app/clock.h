#pragma once
// The current date and time and a random source, behind a seam so tests can fix them.
#include <QDate>
#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    // The date and time of day (the validation document prints when it was made).
    virtual QDateTime now() const = 0;
    // A number in [0, 1).
    virtual double random() = 0;
};

class SystemClock : public Clock {
public:
    QDate today() const override;
    QDateTime now() const override;
    double random() override;
};

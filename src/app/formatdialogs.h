#pragma once
// The seam of the format dialog: what the user changes of the way a CSV file is read, so the
// window can be driven headless in tests (a fake answers from a script).
#include "engine/csvformat.h"

#include <optional>

class QWidget;

class FormatDialogs {
public:
    virtual ~FormatDialogs() = default;
    // The overrides the user settles on for the file read as `found` under `current`, or
    // nothing when cancelled.
    virtual std::optional<vez::CsvOverrides> askOverrides(const vez::CsvFormat &found,
                                                          const vez::CsvOverrides &current) = 0;
};

// The Qt dialog behind the seam.
class QtFormatDialogs : public FormatDialogs {
public:
    explicit QtFormatDialogs(QWidget *parent) : m_parent(parent) {}
    std::optional<vez::CsvOverrides> askOverrides(const vez::CsvFormat &found,
                                                  const vez::CsvOverrides &current) override;

private:
    QWidget *m_parent;
};

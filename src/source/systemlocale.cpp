#include "source/systemlocale.h"

#include <QLocale>

namespace SystemLocale {

vez::NumberLocale numbers()
{
    const QLocale locale = QLocale::system();
    vez::NumberLocale n;
    n.decimal = locale.decimalPoint().toStdString();
    n.group = locale.groupSeparator().toStdString();
    if (n.decimal.empty())
        n.decimal.assign(1, '.');
    return n;
}

} // namespace SystemLocale

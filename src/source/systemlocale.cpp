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

namespace SystemLocale {

vez::DateOrder dateOrder()
{
    const QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
    const qsizetype d = f.indexOf(QLatin1Char('d')), m = f.indexOf(QLatin1Char('M'));
    if (d < 0 || m < 0)
        return vez::DateOrder::Unknown;
    return d < m ? vez::DateOrder::DayMonth : vez::DateOrder::MonthDay;
}

} // namespace SystemLocale

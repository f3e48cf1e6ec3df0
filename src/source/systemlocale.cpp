/*
 * Reads number and date settings from QLocale::system(), unless setNumbers has put a value in the
 * static optional, which numbers then returns as it is.
 */
#include "source/systemlocale.h"

#include <QLocale>

namespace SystemLocale {

namespace {
std::optional<vez::NumberLocale> &standIn()
{
    static std::optional<vez::NumberLocale> numbers;
    return numbers;
}
} // namespace

void setNumbers(const std::optional<vez::NumberLocale> &numbers) { standIn() = numbers; }

vez::NumberLocale numbers()
{
    if (standIn())
        return *standIn();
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
    // Compares the first 'd' and 'M' of the short format: "dd.MM.yy" gives 0 < 3, DayMonth;
    // "M/d/yy" gives MonthDay; a format without d or M gives Unknown.
    const qsizetype d = f.indexOf(QLatin1Char('d')), m = f.indexOf(QLatin1Char('M'));
    if (d < 0 || m < 0)
        return vez::DateOrder::Unknown;
    return d < m ? vez::DateOrder::DayMonth : vez::DateOrder::MonthDay;
}

} // namespace SystemLocale

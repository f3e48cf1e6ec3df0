#pragma once
// Everything the window says about its maker, in one place: the product line, the copyright
// notice, the credit line, the promotional text, the tips of the maker's labels and pictures,
// and the maker's web addresses.
#include "engine/makerinfo.h"

#include <QString>

namespace MakerTexts {

inline const QString companyUrl = QString::fromLatin1(maker::kCompanyUrl);
inline const QString productUrl = QString::fromLatin1(maker::kProductUrl);

inline const QString version = QStringLiteral("2.0");
inline const QString versionDate = QStringLiteral("October 2007");

inline const QString copyrightNotice = QString::fromUtf8(maker::kRightsNotice);
inline const QString creditLine = QStringLiteral("Designed and built by the Kalorix Labs software team.");

// lblProductName: product and version, the copyright notice, the credit line.
inline QString productName()
{
    return QStringLiteral("KALORIX II, Version ") + version + QStringLiteral(". ") + versionDate
           + QStringLiteral("\r\n") + copyrightNotice + QStringLiteral("\r\n") + creditLine;
}

// lblCopyright: the program is complimentary and where to get it; the maker's main product;
// an invitation to the web site and the anniversary line.
inline QString promotion()
{
    return QStringLiteral("KALORIX II is complimentary from Kalorix Labs and can be downloaded "
                          "free of charge from the Kalorix Labs web site.\r\n\r\n"
                          "KALORIX LOG, our main product,\r\n"
                          "watches warehouses, cold rooms\r\n"
                          "and stability chambers day and night.\r\n\r\n"
                          "Double-click here to visit our web site.\r\n"
                          "Kalorix Labs: ten years of know-how, 1997-2007.");
}

// lblCompany and lblROzir1.
inline const QString productLine = QStringLiteral("KALORIX II is free and complimentary from Kalorix Labs.");
inline const QString productAddress = productUrl;

inline const QString copyrightTip = QStringLiteral(" Double-click to visit the Kalorix Labs web site. ");
inline const QString logoTip =
    QStringLiteral(" Double-click to read the history of the VEZ concept on the Kalorix Labs web site. ");
inline const QString logoName = QStringLiteral("Kalorix Labs");

} // namespace MakerTexts

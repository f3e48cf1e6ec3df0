#pragma once
// What the reading list, the grids and Find say, word for word (the edit offer and the green
// box's button are the session's).
#include <QString>

namespace ListGridTexts {

inline const QString findPrompt = QStringLiteral("Type the value to find:");
inline const QString findTitle = QStringLiteral("Kalorix II");

// The reading list's tip without readings, and with them.
inline const QString listTipEmpty = QStringLiteral(" Select a source file to load data. ");
inline const QString listTipLoaded = QStringLiteral(
    " Select a continuous block of data and click <Graph selected> button to examine the temperature profile. "
    "Double-click to edit. ");

inline const QString sourceGridTip =
    QStringLiteral(" Double-click to load contents to an Excel spreadsheet. Fixed column, if any, is displayed in red. ");
inline const QString resultsGridTip =
    QStringLiteral(" Press Ctrl+C to copy the selected text to Clipboard. Double-click to expand or shrink. ");

} // namespace ListGridTexts

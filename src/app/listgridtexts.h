#pragma once
// What the reading list, the grids, Find and the green box's button say, word for word.
#include <QString>
#include <string>
#include <vector>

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

inline const QString expandCaption = QStringLiteral("Expand");
inline const QString expandTip = QStringLiteral(" Expand the green box. ");
inline const QString shrinkCaption = QStringLiteral("Shrink");
inline const QString shrinkTip = QStringLiteral(" Shrink the green box. ");

inline const QString editor = QStringLiteral("NOTEPAD.EXE");
inline const QString spreadsheet = QStringLiteral("EXCEL.EXE");

// The question before a source file is opened for editing; `reselectLine` names the kind of
// file to select again ("If changes are made, you must re-select the CSV file").
inline std::vector<std::string> editQuestion(const std::string &reselectLine)
{
    return {"Do you want to edit the displayed content?", "", "Make sure the file is saved to the desired folder.",
            reselectLine, "to re-calculate the Mean Kinetic Temperature."};
}

} // namespace ListGridTexts

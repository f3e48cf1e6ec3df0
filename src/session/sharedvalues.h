#pragma once
// The few values one command leaves for another (mostly for the graphs), shared by the main
// window, the change-folder window and the error report. The options are the window session's
// (session/options.h). None of this is saved.
#include <QString>
#include <cstdint>

struct SharedValues {
    QString dataFolder;           // the data folder, with its trailing separator
    QString sourceFilePath;       // the classical reading file opened last
    QString resultFilePath;       // the program's folder and VEZ_Result.csv
    int16_t kcalUnit = 0;         // 1 when the energy is entered in kcal/mole
    QString activationEnergyText; // the energy with its unit as last computed
    int16_t dataColumnCount = 0;
    int32_t dataRowCount = 0;
    int16_t dataInF = 0;
    QString dataSelectionText;
    int16_t lowHighMode = 0;
    int16_t rowSummaryMode = 0;
    int16_t multiResultMode = 0;
    int16_t pointsOnly = 0;
    int16_t suppressRecompute = 0;
    double readingMax = 0, readingMin = 0, plotXScale = 0;
    QString readingMaxText, readingMinText;
    double blockStart = 0, blockEnd = 0;

    // Trace tags: the window procedure and the shared-module procedure entered last.
    QString formTraceTag;
    QString moduleTraceTag;
};

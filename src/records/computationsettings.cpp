/*
 * Parses a computation's written form into the log's JSON object, and rewrites that object as
 * compact text to read it back.
 */
#include "records/computationsettings.h"

#include <QJsonDocument>

QJsonObject logSettings(const vez::Computation &c)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(vez::writtenForm(c))).object();
}

vez::ReadComputation readLogSettings(const QJsonObject &settings)
{
    return vez::readWrittenForm(QJsonDocument(settings).toJson(QJsonDocument::Compact).toStdString());
}

#pragma once

#include "checkreport.h"

#include <QHash>
#include <QString>

// The findings a project has accepted, kept in version control: a JSON file that names the
// tool's version and holds one finding per line, sorted, each with its fingerprint.
struct CheckBaseline
{
    QHash<QString, int> fingerprints; // how often each was found

    // Reads `path`; `error` names the file when it is damaged or from another version.
    static CheckBaseline Read(const QString &path, QString &error);

    // Takes out of `findings` each one the baseline holds (as often as it holds it); returns
    // how many were taken out.
    int leaveOutKnown(std::vector<ReportedFinding> &findings) const;
};

// The baseline's bytes for these findings.
QByteArray BaselineContent(const std::vector<ReportedFinding> &findings);

// Writes the baseline through the one atomic write; empty on success, else the message.
QString WriteBaseline(const QString &path, const std::vector<ReportedFinding> &findings);

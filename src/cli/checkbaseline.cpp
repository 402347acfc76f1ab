/*
 * Reads and writes the file of accepted findings and filters a run's findings against it. Reading
 * turns the file into a count per fingerprint, or into an empty baseline and an error text;
 * filtering then uses up those counts, one for each matching finding. Writing sorts the findings
 * and puts the tool's version in front, and reading accepts only a file with exactly that version,
 * so the two must agree on the field names and on the form of a fingerprint.
 */
#include "checkbaseline.h"

#include "clijson.h"

#include "core/document/version.h"
#include "core/langfiles/atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString FormatField = QStringLiteral("glossmithBaseline");
// Compared for equality when reading, so raising it makes every baseline written before unusable.
constexpr int FormatVersion = 1;

// Exactly 32 digits of lowercase hex; uppercase letters are refused, since fingerprints are later
// compared as plain text.
bool IsFingerprint(const QString &text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

} // namespace

CheckBaseline CheckBaseline::Read(const QString &path, QString &error)
{
    CheckBaseline baseline;
    const auto damaged = [&](const QString &why) {
        error = QStringLiteral("The baseline file \"%1\" cannot be used: %2.").arg(path, why);
        return CheckBaseline();
    };
    // A FIFO would block the reading and a device never end it, as for language files.
    const QFileInfo info(path);
    // A missing file passes this test and fails at the open below, which gives the system's own
    // reason.
    if (info.exists() && !info.isFile())
        return damaged(QStringLiteral("it is no regular file (a folder, a FIFO or a device)"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return damaged(file.errorString());
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError)
        return damaged(QStringLiteral("it is no JSON (%1 at byte %2)")
                           .arg(parse.errorString())
                           .arg(parse.offset));
    const QJsonObject root = doc.object();
    // A missing or non-numeric field reads as 0, which never equals the format version.
    if (!doc.isObject() || root.value(FormatField).toInt() != FormatVersion ||
        !root.value(QStringLiteral("findings")).isArray())
        return damaged(QStringLiteral("it is no baseline of glossmith-cli check"));
    const QString version = root.value(QStringLiteral("version")).toString();
    if (version != QLatin1String(GlossmithVersion)) {
        error = QStringLiteral("The baseline file \"%1\" was written by glossmith-cli %2, this "
                               "is %3: its findings may differ. Write it again with "
                               "--write-baseline.")
                    .arg(path, version.isEmpty() ? QStringLiteral("(no version)") : version,
                         QString::fromLatin1(GlossmithVersion));
        return {};
    }
    const QJsonArray findings = root.value(QStringLiteral("findings")).toArray();
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const QString fingerprint =
            findings[i].toObject().value(QStringLiteral("fingerprint")).toString();
        // An entry that is no object, or lacks the field, reads as an empty text and fails here
        // too. The message counts from 1.
        if (!IsFingerprint(fingerprint))
            return damaged(QStringLiteral("finding %1 has no valid fingerprint").arg(i + 1));
        // A new entry starts at 0, so a fingerprint listed twice ends at 2.
        ++baseline.fingerprints[fingerprint];
    }
    return baseline;
}

int CheckBaseline::leaveOutKnown(std::vector<ReportedFinding> &findings) const
{
    // A copy to count down, so the baseline itself stays unchanged. With a count of 2 and three
    // equal findings, the first two are taken out and the third is reported as new.
    QHash<QString, int> left = fingerprints;
    const auto known = [&](const ReportedFinding &f) {
        const auto it = left.find(f.fingerprint);
        if (it == left.end() || *it == 0)
            return false;
        --*it;
        return true;
    };
    // The predicate holds the counts by reference, so they stay right even if the algorithm copies
    // it. The findings that stay keep their order.
    const auto end = std::remove_if(findings.begin(), findings.end(), known);
    const int count = int(findings.end() - end);
    findings.erase(end, findings.end());
    return count;
}

QByteArray BaselineContent(const std::vector<ReportedFinding> &findings)
{
    // Sorted by what a reader looks for, so that a change shows as few lines in a diff.
    std::vector<const ReportedFinding *> sorted;
    sorted.reserve(findings.size());
    for (const ReportedFinding &f : findings)
        sorted.push_back(&f);
    const auto order = [](const ReportedFinding *f) {
        // The tuple refers to the strings instead of copying them. The fingerprint comes last, to
        // settle the order of findings alike in everything else.
        return std::tie(f->file, f->section, f->key, f->check, f->fingerprint);
    };
    std::sort(
        sorted.begin(), sorted.end(),
        [&](const ReportedFinding *a, const ReportedFinding *b) { return order(a) < order(b); });

    // The outer object is put together by hand, to keep each finding on a line of its own.
    QByteArray out = "{\n  \"" + FormatField.toLatin1() +
                     "\": " + QByteArray::number(FormatVersion) + ",\n  \"version\": \"" +
                     GlossmithVersion + "\",\n  \"findings\": [";
    for (size_t i = 0; i < sorted.size(); ++i) {
        const ReportedFinding &f = *sorted[i];
        const QJsonObject object{
            {QStringLiteral("fingerprint"), f.fingerprint},
            {QStringLiteral("file"), ReportPath(f.file)},
            {QStringLiteral("key"), f.sectionKey()},
            {QStringLiteral("check"), f.check},
            {QStringLiteral("message"), f.message},
        };
        out += i == 0 ? "\n    " : ",\n    ";
        out += ValidJson(QJsonDocument(object), false);
    }
    // Without findings the bracket closes on the line that opened it, giving "[]".
    out += sorted.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

QString WriteBaseline(const QString &path, const std::vector<ReportedFinding> &findings)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("Cannot write file \"%1\". It is a folder.").arg(path);
    return WriteFileAtomically(path, BaselineContent(findings), path, WriteRule::OurFile).error;
}

// The baseline of glossmith-cli check over any bytes: it never crashes; it either refuses the
// file with a message naming it, or every fingerprint it took is 32 hex digits, and the
// baseline written for findings with those fingerprints reads back as the same counts.
// "%V" in the input stands for this version, so inputs get past the version check.
#include "fuzzsupport.h"

#include "checkbaseline.h"

#include "core/document/version.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bytes.replace("%V", GlossmithVersion);
    const QString path = WriteFuzzFile(QStringLiteral("baseline.json"), bytes);
    QString error;
    const CheckBaseline baseline = CheckBaseline::Read(path, error);
    if (!error.isEmpty()) {
        FUZZ_CHECK(error.contains(path));
        FUZZ_CHECK(baseline.fingerprints.isEmpty());
        return 0;
    }
    std::vector<ReportedFinding> findings;
    for (auto it = baseline.fingerprints.cbegin(); it != baseline.fingerprints.cend(); ++it) {
        FUZZ_CHECK(it.key().size() == 32 && it.value() > 0);
        for (const QChar c : it.key())
            FUZZ_CHECK((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
        ReportedFinding finding;
        finding.file = QStringLiteral("English.lng");
        finding.fingerprint = it.key();
        for (int n = 0; n < it.value(); ++n)
            findings.push_back(finding);
    }
    const QString again = WriteFuzzFile(QStringLiteral("again.json"), BaselineContent(findings));
    const CheckBaseline read = CheckBaseline::Read(again, error);
    FUZZ_CHECK(error.isEmpty());
    FUZZ_CHECK(read.fingerprints == baseline.fingerprints);
    // Known findings are left out as often as the baseline holds them, no more.
    std::vector<ReportedFinding> twice = findings;
    twice.insert(twice.end(), findings.begin(), findings.end());
    FUZZ_CHECK(read.leaveOutKnown(twice) == int(findings.size()));
    FUZZ_CHECK(twice.size() == findings.size());
    return 0;
}

// The review record's reader over any bytes: it never crashes; it either refuses the file with
// an error naming it and a line, or what it read, written in any order of its keys, reads back
// as the same record and writes the same bytes again. Git's conflict markers read as both
// sides: a second side's hash is kept only for a key whose first side differs, and what is
// written holds no conflict. Needs Review marks read and write back as marks, never as
// ignored findings.
#include "fuzzsupport.h"

#include "core/editor/reviewrecord.h"
#include "core/langfiles/fileerror.h"

#include <cstdint>

namespace {

bool SameRecord(const ReviewRecord &a, const ReviewRecord &b)
{
    if (a.confirmed != b.confirmed || a.needsReview != b.needsReview ||
        a.ignored.size() != b.ignored.size())
        return false;
    for (auto it = a.ignored.cbegin(); it != a.ignored.cend(); ++it) {
        const auto other = b.ignored.constFind(it.key());
        if (other == b.ignored.cend() || other->size() != it->size())
            return false;
        for (size_t i = 0; i < it->size(); ++i)
            if ((*it)[i].check != (*other)[i].check || (*it)[i].textsHash != (*other)[i].textsHash)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("/lang/.glossmith/fuzz.review");
    ReviewRecord record;
    try {
        record = ParseReviewRecord(bytes, name);
    } catch (const FileError &error) {
        FUZZ_CHECK(error.message().contains(name));
        FUZZ_CHECK(error.message().contains(QStringLiteral("line ")));
        return 0;
    }
    FUZZ_CHECK((record.conflicts > 0) || record.otherSide.isEmpty());
    for (auto it = record.otherSide.cbegin(); it != record.otherSide.cend(); ++it)
        FUZZ_CHECK(record.confirmed.contains(it.key()) && record.confirmed.value(it.key()) != *it);
    // Every key once, in the order the hash tables give: sections may come apart.
    PhraseKeyIndex order;
    QSet<QByteArray> seen;
    const auto add = [&](const QByteArray &id) {
        if (seen.contains(id))
            return;
        seen.insert(id);
        const qsizetype cut = id.indexOf('\n');
        FUZZ_CHECK(cut >= 0);
        order.push_back({id.left(cut), id.mid(cut + 1), 0});
    };
    for (auto it = record.confirmed.cbegin(); it != record.confirmed.cend(); ++it)
        add(it.key());
    for (auto it = record.ignored.cbegin(); it != record.ignored.cend(); ++it)
        add(it.key());
    for (auto it = record.needsReview.cbegin(); it != record.needsReview.cend(); ++it)
        add(it.key());
    // A Needs Review mark never passes for an ignored finding.
    for (auto it = record.ignored.cbegin(); it != record.ignored.cend(); ++it)
        for (const IgnoredFinding &finding : *it)
            FUZZ_CHECK(finding.check != NeedsReviewId);
    const QByteArray written = FormatReviewRecord(record, order);
    const ReviewRecord back = ParseReviewRecord(written, name);
    FUZZ_CHECK(SameRecord(record, back));
    FUZZ_CHECK(back.conflicts == 0 && back.otherSide.isEmpty());
    FUZZ_CHECK(FormatReviewRecord(back, order) == written);
    return 0;
}

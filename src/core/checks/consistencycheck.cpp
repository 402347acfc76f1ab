/*
 * Finds source texts that read the same but are translated in more than one way, and reports each
 * key involved. Sources and translations are both compared through ConsistencyForm(), so
 * differences in case, accelerators or trailing marks do not count. A first pass groups rows by
 * source and counts translations; only groups with at least two have their translations compared.
 * Row translations are collected before the keys' own ones, because a key without its own falls
 * back on its row's. The findings then come out sorted by row.
 */
#include "consistencycheck.h"

#include "builtinchecks.h"

#include "core/langfiles/phrasecodec.h"

#include <algorithm>

namespace {

constexpr int ShownVariants = 3;
// Counted in UTF-16 units with the ellipsis included: a text of 41 is cut to 39 and gets the
// ellipsis, which makes 40.
constexpr int ShownLength = 40;

QString Decoded(const QString &stored)
{
    return stored.contains(u'\\') ? DecodePhraseText(stored) : stored;
}

QString Shortened(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return line.size() > ShownLength ? line.left(ShownLength - 1) + QChar(0x2026) : line;
}

// The distinct translations of one source text, as first seen.
struct Group
{
    // The two vectors run in parallel: forms[i] is what is compared, shown[i] the first text seen
    // with that form, used in messages. The index i is the variant number that add() returns, for
    // a known form as well as a new one.
    std::vector<QString> forms;
    std::vector<QString> shown;
    int add(const QString &form, const QString &text)
    {
        const auto it = std::find(forms.begin(), forms.end(), form);
        if (it != forms.end())
            return int(it - forms.begin());
        forms.push_back(form);
        shown.push_back(text);
        return int(forms.size()) - 1;
    }
};

// One key with the translation that applies to it: `group` is an index into the vector of groups,
// `variant` one into that group's forms.
struct KeyVariant
{
    int key;
    int row;
    int group;
    int variant;
};

class ConsistencyCheck : public PairCheck
{
public:
    QString id() const override { return QStringLiteral("inconsistent"); }
    QString name() const override { return QStringLiteral("Inconsistent translations"); }
    QString explanation() const override
    {
        return QStringLiteral("the same source text is translated differently elsewhere");
    }
    // On shipped catalogues most findings were different originals one master text stands
    // for (bench/README.md): off until switched on.
    bool onByDefault() const override { return false; }

    void runPair(const PhraseSnapshot &snapshot, const CheckOptions &,
                 std::vector<RowFindings> &out) const override
    {
        const PhraseTable &table = snapshot.table;
        // One pass over the sources: the group of each row, and how many translations each
        // group holds (rows with a text, own translations of keys). Most groups hold one and
        // need no look at their translation.
        QHash<QString, int> groupOf;
        groupOf.reserve(table.rowCount());
        // Rows left at -1 belong to no group: row 0, which the loops skip, and rows whose source
        // form is empty, such as a lone ":".
        std::vector<int> rowGroup(size_t(table.rowCount()), -1);
        std::vector<int> members;
        for (int row = 1; row < table.rowCount(); ++row) {
            const QString source = ConsistencyForm(Decoded(table.source(row)));
            if (source.isEmpty())
                continue;
            auto it = groupOf.find(source);
            if (it == groupOf.end()) {
                it = groupOf.insert(source, int(members.size()));
                members.push_back(0);
            }
            rowGroup[size_t(row)] = *it;
            // This counts translations, not distinct ones, so it is an upper bound: below two, a
            // group cannot disagree and is skipped later.
            if (table.hasTarget(row))
                ++members[size_t(*it)];
        }
        for (auto own = snapshot.ownTargets.cbegin(); own != snapshot.ownTargets.cend(); ++own) {
            const size_t key = size_t(own.key());
            // Table rows lie one above the phrase numbers of the key index. A negative key turns
            // into a huge size_t and fails the bound, as an outdated one does.
            const int row = key < snapshot.keys.size() ? snapshot.keys.phrase(key) + 1 : -1;
            if (row >= 1 && row < table.rowCount() && rowGroup[size_t(row)] >= 0 && !own->isEmpty())
                ++members[size_t(rowGroup[size_t(row)])];
        }
        // The translations of the groups that hold several.
        std::vector<int> slot(members.size(), -1);
        std::vector<Group> groups;
        std::vector<int> rowVariant(size_t(table.rowCount()), -1);
        // Creates the Group on first use and records its index in `slot`. A later call may grow
        // `groups` and move its elements, so the returned pointer must be used before the next
        // call.
        const auto groupOfRow = [&](int row) -> Group * {
            const int group = rowGroup[size_t(row)];
            if (group < 0 || members[size_t(group)] < 2)
                return nullptr;
            if (slot[size_t(group)] < 0) {
                slot[size_t(group)] = int(groups.size());
                groups.emplace_back();
            }
            return &groups[size_t(slot[size_t(group)])];
        };
        for (int row = 1; row < table.rowCount(); ++row) {
            if (!table.hasTarget(row))
                continue;
            if (Group *group = groupOfRow(row)) {
                const QString target = Decoded(table.target(row));
                rowVariant[size_t(row)] = group->add(ConsistencyForm(target), target);
            }
        }
        // Then each key of those groups: its row's variant, or that of its own translation.
        std::vector<KeyVariant> keys;
        for (size_t key = 0; key < snapshot.keys.size(); ++key) {
            const int row = snapshot.keys.phrase(key) + 1;
            if (row < 1 || row >= table.rowCount())
                continue;
            Group *group = groupOfRow(row);
            if (!group)
                continue;
            // An own translation overrides the row's. An empty one leaves the key with no
            // translation at all, so the key is dropped even if its row has a text.
            int variant = rowVariant[size_t(row)];
            if (const auto own = snapshot.ownTargets.constFind(int(key));
                own != snapshot.ownTargets.cend())
                variant = own->isEmpty() ? -1 : group->add(ConsistencyForm(*own), *own);
            if (variant >= 0)
                keys.push_back(
                    KeyVariant{int(key), row, slot[size_t(rowGroup[size_t(row)])], variant});
        }
        // Keys of one row must be adjacent, since a new RowFindings is started below whenever the
        // row changes. The stable sort keeps them in key order within the row.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const KeyVariant &a, const KeyVariant &b) { return a.row < b.row; });
        for (const KeyVariant &k : keys) {
            const Group &group = groups[size_t(k.group)];
            // All translations of the group came down to one form.
            if (group.forms.size() < 2)
                continue;
            QStringList others;
            for (size_t v = 0; v < group.shown.size(); ++v) {
                if (int(v) != k.variant && others.size() < ShownVariants)
                    others << Quoted(Shortened(group.shown[v]));
            }
            // With five variants, one is the key's own and three are listed, so 5 - 1 - 3 leaves
            // "and 1 more".
            const int more = int(group.shown.size()) - 1 - int(others.size());
            QString message = QStringLiteral("also translated as %1").arg(others.join(", "));
            if (more > 0)
                message += QStringLiteral(" and %1 more").arg(more);
            Finding finding = MakeFinding(Severity::Warning, message);
            finding.check = id();
            finding.key = k.key;
            if (out.empty() || out.back().row != k.row)
                out.push_back(RowFindings{k.row, {}});
            out.back().findings.push_back(std::move(finding));
        }
    }
};

} // namespace

QString ConsistencyForm(const QString &text)
{
    // Most texts have no accelerator and no blank or mark to drop at either end.
    const auto trailing = [](QChar c) {
        return c.isSpace() || c == u'.' || c == u':' || c == QChar(0x2026) || c == QChar(0xFF1A);
    };
    // A final period only leads to the slow path; there "Done." keeps it, as only three in a row
    // are dropped.
    if (text.isEmpty() ||
        (!text.contains(u'&') && !trailing(text.back()) && !text.front().isSpace()))
        return text.toCaseFolded();
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // An "&" at the end or before a blank is no accelerator, so "Salt & Pepper" stays whole.
        if (c != u'&' || i + 1 >= n || text[i + 1].isSpace()) {
            out += c;
            continue;
        }
        // Of "&&" one is kept and the second skipped, or it would be read as an accelerator. For
        // "(&F)" the bracket already copied is taken back and the letter and closing bracket are
        // skipped. In other cases just the "&" goes: "&File" gives "File".
        if (text[i + 1] == u'&') { // a literal ampersand
            out += c;
            ++i;
        } else if (out.endsWith(u'(') && i + 2 < n && text[i + 2] == u')') {
            out.chop(1); // "(&F)": the letter is there only for the accelerator
            i += 2;
        }
    }
    // Blanks and marks can alternate, so this repeats until neither is left: "Open : ..." loses
    // the dots, the blank, the colon and the last blank.
    for (;;) {
        while (!out.isEmpty() && out.back().isSpace())
            out.chop(1);
        if (out.endsWith(QLatin1String("...")))
            out.chop(3);
        else if (out.endsWith(QChar(0x2026)) || out.endsWith(u':') || out.endsWith(QChar(0xFF1A)))
            out.chop(1);
        else
            break;
    }
    while (!out.isEmpty() && out.front().isSpace())
        out.remove(0, 1);
    return out.toCaseFolded();
}

std::unique_ptr<PairCheck> MakeConsistencyCheck()
{
    return std::make_unique<ConsistencyCheck>();
}

#include "keymerge.h"

#include "inifile.h"

#include <QHash>

#include <algorithm>

namespace {

const QString MergeName = QStringLiteral("merge");

using Pairs = std::vector<std::pair<QByteArrayView, QByteArrayView>>;

// One section of a document: its keys in file order, each with the value ReadString gives
// it, as views into the store's lines.
struct Section
{
    QByteArray name; // as its first header spells it
    Pairs pairs;
    mutable QHash<QByteArrayView, int> firstOf; // key -> its first position; built when asked
    mutable bool indexed = false;

    // The position of `key` (its value is that of its first line), or -1. The three
    // documents mostly hold the same keys in the same order, so `hint`, the key's position
    // in another of them, is tried first.
    int find(QByteArrayView key, size_t hint) const
    {
        if (hint < pairs.size() && pairs[hint].first == key)
            return int(hint);
        index();
        return firstOf.value(key, -1);
    }
    // True when pairs[i] is the first line of its key.
    bool isFirst(size_t i) const
    {
        index();
        return firstOf.value(pairs[i].first) == int(i);
    }
    void index() const
    {
        if (indexed)
            return;
        firstOf.reserve(qsizetype(pairs.size()));
        for (size_t i = 0; i < pairs.size(); ++i)
            firstOf.emplace(pairs[i].first, int(i)); // keeps the first
        indexed = true;
    }
};

// Every section of a document once, in file order: the first of a name counts, names match
// without regard to case, as the store finds them.
class Document
{
public:
    explicit Document(const TIniFile32 &store)
    {
        for (const QByteArray &name : store.ReadSections()) {
            QByteArray lower = name.toLower();
            if (m_byLower.contains(lower))
                continue;
            m_byLower.insert(lower, int(m_sections.size()));
            m_sections.push_back({name, store.ReadSectionPairs(name), {}, false});
        }
    }
    const std::vector<Section> &sections() const { return m_sections; }
    const Section *section(const QByteArray &name) const
    {
        const int at = m_byLower.value(name.toLower(), -1);
        return at < 0 ? nullptr : &m_sections[size_t(at)];
    }
    bool hasKeyIn(const QByteArray &sectionName) const
    {
        const Section *found = section(sectionName);
        return found && !found->pairs.empty();
    }

private:
    std::vector<Section> m_sections;
    QHash<QByteArray, int> m_byLower;
};

// A key's value in a section (empty when the section or the key is missing) and whether the
// key is there at all.
struct Found
{
    QByteArrayView value;
    bool present = false;
};

Found Lookup(const Section *section, QByteArrayView key, size_t hint)
{
    if (!section)
        return {};
    const int at = section->find(key, hint);
    return at < 0 ? Found{} : Found{section->pairs[size_t(at)].second, true};
}

} // namespace

std::vector<KeyChange> CompareKeys(const QByteArray &base, const QByteArray &theirs,
                                   const QByteArray &ours, KeyCounts *counts)
{
    const TIniFile32 baseStore(MergeName, base);
    const TIniFile32 theirsStore(MergeName, theirs);
    const TIniFile32 oursStore(MergeName, ours);
    // Views into the three stores, which stay unchanged while they are compared.
    const Document baseDoc(baseStore);
    const Document theirsDoc(theirsStore);
    const Document oursDoc(oursStore);

    // A file without [General] is no language file: ours goes back in, whoever changed what.
    const bool restoreGeneral = oursDoc.hasKeyIn("General") && !theirsDoc.hasKeyIn("General");

    KeyCounts counted;
    std::vector<KeyChange> changes;
    // Each key once: first those of ours, then those only on disk, then those only in base.
    const auto compare = [&](const Section &section, size_t i, const Document &owner) {
        const QByteArrayView key = section.pairs[i].first;
        const Section *baseSection = &owner == &baseDoc ? &section : baseDoc.section(section.name);
        const Section *theirsSection =
            &owner == &theirsDoc ? &section : theirsDoc.section(section.name);
        const Section *oursSection = &owner == &oursDoc ? &section : oursDoc.section(section.name);
        const QByteArrayView baseValue = Lookup(baseSection, key, i).value;
        const Found theirsFound = Lookup(theirsSection, key, i);
        const QByteArrayView oursValue = Lookup(oursSection, key, i).value;
        if (!baseValue.isEmpty()) {
            ++counted.baseKeys;
            counted.keysLost += int(theirsFound.value.isEmpty());
        }
        const auto change = [&](KeyChange::Kind kind) {
            KeyChange made;
            made.section = section.name;
            made.key = key.toByteArray();
            made.base = baseValue.toByteArray();
            made.theirs = theirsFound.value.toByteArray();
            made.ours = oursValue.toByteArray();
            made.theirsPresent = theirsFound.present;
            made.kind = kind;
            changes.push_back(std::move(made));
        };
        const bool general = section.name.compare("General", Qt::CaseInsensitive) == 0;
        // A [General] key of ours that the disk lacks goes back in: every save writes those
        // keys, and a language file without them does not say what language it is.
        if (general && !oursValue.isEmpty() && (restoreGeneral || !theirsFound.present)) {
            counted.generalLost = counted.generalLost || (restoreGeneral && !baseValue.isEmpty());
            change(KeyChange::OursOnly);
            changes.back().theirsPresent = false;
            return;
        }
        const bool theyChanged = theirsFound.value != baseValue;
        const bool weChanged = oursValue != baseValue;
        if (!theyChanged && !weChanged)
            return;
        if (theyChanged && weChanged && theirsFound.value == oursValue)
            return;
        change(!weChanged     ? KeyChange::TheirsOnly
               : !theyChanged ? KeyChange::OursOnly
                              : KeyChange::Both);
    };
    for (const Section &section : oursDoc.sections())
        for (size_t i = 0; i < section.pairs.size(); ++i)
            if (section.isFirst(i))
                compare(section, i, oursDoc);
    for (const Section &section : theirsDoc.sections()) {
        const Section *oursSection = oursDoc.section(section.name);
        for (size_t i = 0; i < section.pairs.size(); ++i)
            if (!Lookup(oursSection, section.pairs[i].first, i).present && section.isFirst(i))
                compare(section, i, theirsDoc);
    }
    for (const Section &section : baseDoc.sections()) {
        const Section *oursSection = oursDoc.section(section.name);
        const Section *theirsSection = theirsDoc.section(section.name);
        for (size_t i = 0; i < section.pairs.size(); ++i) {
            const QByteArrayView key = section.pairs[i].first;
            if (!Lookup(oursSection, key, i).present && !Lookup(theirsSection, key, i).present &&
                section.isFirst(i))
                compare(section, i, baseDoc);
        }
    }
    if (counts)
        *counts = counted;
    return changes;
}

void ApplyMerge(TIniFile32 &theirsStore, const std::vector<KeyChange> &changes)
{
    for (const KeyChange &change : changes) {
        if (!change.resultIsTheirs())
            theirsStore.WriteString(change.section, change.key, change.ours);
    }
}

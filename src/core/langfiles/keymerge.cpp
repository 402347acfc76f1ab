#include "keymerge.h"

#include "inifile.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString MergeName = QStringLiteral("merge");

struct KeyName
{
    QByteArray section;
    QByteArray key;
};

// Every (section, key) of the document, first occurrence only, sections without regard to
// case.
void CollectKeys(const TIniFile32 &store, QSet<QByteArray> &seen, std::vector<KeyName> &keys)
{
    QSet<QByteArray> sections;
    for (const QByteArray &section : store.ReadSections()) {
        const QByteArray lower = section.toLower();
        if (sections.contains(lower))
            continue;
        sections.insert(lower);
        for (const QByteArray &key : store.ReadSection(section)) {
            QByteArray id = lower + '\n' + key;
            if (seen.contains(id))
                continue;
            seen.insert(std::move(id));
            keys.push_back({section, key});
        }
    }
}

bool HasGeneralKey(const QSet<QByteArray> &ids)
{
    return std::any_of(ids.begin(), ids.end(),
                       [](const QByteArray &id) { return id.startsWith("general\n"); });
}

} // namespace

std::vector<KeyChange> CompareKeys(const QByteArray &base, const QByteArray &theirs,
                                   const QByteArray &ours, KeyCounts *counts)
{
    const TIniFile32 baseStore(MergeName, base);
    const TIniFile32 theirsStore(MergeName, theirs);
    const TIniFile32 oursStore(MergeName, ours);

    // Which keys are on disk at all: an empty value and no key read alike.
    QSet<QByteArray> theirsIds;
    std::vector<KeyName> unused;
    CollectKeys(theirsStore, theirsIds, unused);

    QSet<QByteArray> seen;
    std::vector<KeyName> keys;
    CollectKeys(oursStore, seen, keys);
    const bool oursHasGeneral = HasGeneralKey(seen);
    CollectKeys(theirsStore, seen, keys);
    CollectKeys(baseStore, seen, keys);
    // A file without [General] is no language file: ours goes back in, whoever changed what.
    const bool restoreGeneral = oursHasGeneral && !HasGeneralKey(theirsIds);

    KeyCounts counted;
    std::vector<KeyChange> changes;
    for (const KeyName &name : keys) {
        KeyChange change;
        change.section = name.section;
        change.key = name.key;
        change.base = baseStore.ReadString(name.section, name.key, {});
        change.theirs = theirsStore.ReadString(name.section, name.key, {});
        change.ours = oursStore.ReadString(name.section, name.key, {});
        if (!change.base.isEmpty()) {
            ++counted.baseKeys;
            counted.keysLost += int(change.theirs.isEmpty());
        }
        const bool general = name.section.compare("General", Qt::CaseInsensitive) == 0;
        // A [General] key of ours that the disk lacks goes back in: every save writes those
        // keys, and a language file without them does not say what language it is.
        if (general && !change.ours.isEmpty() &&
            (restoreGeneral || !theirsIds.contains(name.section.toLower() + '\n' + name.key))) {
            counted.generalLost = counted.generalLost || (restoreGeneral && !change.base.isEmpty());
            change.kind = KeyChange::OursOnly;
            changes.push_back(std::move(change));
            continue;
        }
        const bool theyChanged = change.theirs != change.base;
        const bool weChanged = change.ours != change.base;
        if (!theyChanged && !weChanged)
            continue;
        if (theyChanged && weChanged && change.theirs == change.ours)
            continue;
        change.theirsPresent = theirsIds.contains(name.section.toLower() + '\n' + name.key);
        change.kind = !weChanged     ? KeyChange::TheirsOnly
                      : !theyChanged ? KeyChange::OursOnly
                                     : KeyChange::Both;
        changes.push_back(std::move(change));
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

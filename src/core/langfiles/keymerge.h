#pragma once

#include <QByteArray>

#include <vector>

class TIniFile32;

// One key whose value differs between the file as read (base), the file now on disk (theirs)
// and what the editor would write (ours). A missing key reads as an empty value: the editor
// writes an untranslated key as "key=", which means the same as no key at all.
struct KeyChange
{
    enum Kind
    {
        TheirsOnly, // only the other program changed it: the merge takes theirs
        OursOnly,   // only we changed it: the merge takes ours
        Both        // both changed it differently: the user chooses, ours by default
    };
    QByteArray section;
    QByteArray key;
    QByteArray base;
    QByteArray theirs;
    QByteArray ours;
    bool theirsPresent = false; // the key is in the file on disk
    Kind kind = TheirsOnly;
    bool takeTheirs = false; // the result for Both; fixed by the kind otherwise

    bool resultIsTheirs() const { return kind == TheirsOnly || (kind == Both && takeTheirs); }
};

// How much of the file as read is still on disk: a file cut short or emptied by mistake
// shows here.
struct KeyCounts
{
    int baseKeys = 0;         // keys with a value in the file as read
    int keysLost = 0;         // of those, keys with no value on disk
    bool generalLost = false; // the file as read had [General] keys, the disk has none
};

// The keys that differ, in the order of ours followed by keys only on disk. Sections match
// without regard to case, as the store finds them; only the first section of a name counts.
// When the disk holds no [General] key, every [General] key of ours is listed as ours: a
// language file never loses that section in a merge.
std::vector<KeyChange> CompareKeys(const QByteArray &base, const QByteArray &theirs,
                                   const QByteArray &ours, KeyCounts *counts = nullptr);

// Writes the merge's result into a store that holds theirs: every key whose result is ours
// gets our value. Keys taking theirs, and every line the other program added, stay as they
// are on disk.
void ApplyMerge(TIniFile32 &theirsStore, const std::vector<KeyChange> &changes);

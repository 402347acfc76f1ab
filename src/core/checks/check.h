#pragma once

#include "textfacts.h"

#include <QByteArrayList>
#include <QString>

#include <vector>

enum class Severity
{
    Warning,
    Error
};

// One problem a check found in a translation. `start` and `length` are in UTF-16 units of the
// decoded target text; a length of 0 means the problem has no place of its own (a placeholder
// that is missing, say).
struct Finding
{
    QString check; // the check id
    Severity severity = Severity::Warning;
    QString message;
    int start = 0;
    int length = 0;
    // The key the finding is about, as a position in the key index, when it concerns one key
    // of the row only (a key's own translation, a key whose source changed); -1 = the row and
    // all its keys.
    int key = -1;
};

// What a check looks at: one phrase row, decoded as the panes show it (line breaks as CR LF).
struct CheckInput
{
    QString source;
    QString target;
    int sourceLangId = 0; // Windows language identifiers; 0 = unknown
    int targetLangId = 0;
    // The keys the row is written under: a target line must not read back as a header.
    QByteArrayList keys;
    // What the two texts hold, found once for all checks of the row (CheckEngine::Run fills
    // them in); a check run on its own sees facts that rule nothing out.
    TextFacts sourceFacts;
    TextFacts targetFacts;
};

// Settings that several checks read.
struct CheckOptions
{
    // `length`: a target line may be this many times as long as the source's longest line.
    double lengthRatio = 2.5;
};

// One rule. Checks are stateless and const, so one engine may serve the live check of the
// shown row and a scan of the whole file on another thread at the same time.
class Check
{
public:
    virtual ~Check() = default;
    virtual QString id() const = 0;
    // What menus and lists show: a few words for people; the id is for settings and scripts.
    virtual QString name() const = 0;
    // One line for the user: what the check looks for.
    virtual QString explanation() const = 0;
    // Checks that need something the user must set up first (a dictionary) start switched off.
    virtual bool onByDefault() const { return true; }
    // Appends findings for a non-empty target.
    virtual void run(const CheckInput &input, const CheckOptions &options,
                     std::vector<Finding> &out) const = 0;
};

// The primary language of a language identifier (low 10 bits).
inline int PrimaryLanguage(int langId)
{
    return langId & 0x3ff;
}

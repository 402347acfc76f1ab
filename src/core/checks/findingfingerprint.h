#pragma once

#include <QString>

// What identifies a finding across runs: the file it belongs to, the key, the check, its
// message and both texts; never its line, so a finding keeps its identity when lines move
// and loses it once either text changes. Reports and baselines carry it.
struct FindingIdentity
{
    QString file;       // as the report names it
    QString sectionKey; // "section:key"
    QString check;
    QString message;
    QString source;
    QString target;
};

// 32 lowercase hex digits (128 bits of a SHA-256 over the fields, each led by its length).
QString FindingFingerprint(const FindingIdentity &finding);

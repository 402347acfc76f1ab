/*
 * Turns libgit2's error state and object ids into text for messages; an error gets a capital first
 * letter and a full stop, so "object not found" becomes "Object not found."
 */
#include "gitobjects.h"

namespace git {

QString LastError()
{
    const git_error *error = git_error_last();
    QString text = error && error->message ? QString::fromUtf8(error->message).trimmed()
                                           : QStringLiteral("Unknown error");
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

QString OidText(const git_oid &oid)
{
    char text[GIT_OID_HEXSZ + 1];
    git_oid_tostr(text, sizeof text, &oid);
    return QString::fromLatin1(text);
}

} // namespace git

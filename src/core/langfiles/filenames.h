#pragma once

#include <QString>

// Paths as the editor names language files, with "/" between folders.

// The file-name part of a path (after its last "/"), without the part from its last ".".
QString LangNameFromFileName(const QString &path);

// The folder, with a "/" added unless it ends in one, followed by the name with a leading
// "/" dropped.
QString JoinPath(const QString &folder, const QString &name);

// The file-name part of a path: what follows its last "/".
QString FileNamePart(const QString &path);

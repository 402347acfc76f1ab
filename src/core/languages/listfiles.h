#pragma once

#include <QStringList>

// The bare names of the regular files (hidden ones too) that match a pattern such as
// "/folder/*.lng". The name part may hold "*" and "?" and matches regardless of letter case;
// the names come sorted by their upper-case form, as Windows lists an NTFS folder, so the
// order never depends on the file system. A missing folder gives an empty list.
QStringList ListFiles(const QString &pattern);

// The regular files of `folder` ending in `suffix` (any case) whose names are not valid UTF-8.
// The file system holds them, but no QString path reaches them, so ListFiles cannot list them.
// Names are given with U+FFFD for the bytes that could not be read.
QStringList ListFilesWithUndecodableNames(const QString &folder, const QByteArray &suffix);

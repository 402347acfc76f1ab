#pragma once

#include <QStringList>

// The bare names of the regular files (hidden ones too) that match a pattern such as
// "/folder/*.lng". The name part may hold "*" and "?" and matches regardless of letter case;
// the names come sorted by their upper-case form, as Windows lists an NTFS folder, so the
// order never depends on the file system. A missing folder gives an empty list.
QStringList ListFiles(const QString &pattern);

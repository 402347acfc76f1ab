#pragma once

#include <QByteArray>
#include <QString>

// The hash DiskSnapshot::Take would give, read a piece at a time without holding the whole
// file; empty for a missing file. Throws FileError when the file cannot be read.
QByteArray HashOfFile(const QString &path);

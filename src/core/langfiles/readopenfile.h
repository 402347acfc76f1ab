#pragma once

#include <QByteArray>

class QFile;

// The rest of an open file, read into a buffer of the file's size (and more only when the
// file grew while being read). QIODevice::readAll() grows its buffer by doubling: an 11 MB
// file takes 16 MB. Check file.error() afterwards.
QByteArray ReadOpenFile(QFile &file);

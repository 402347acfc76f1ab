/*
 * Reads the rest of an open file into one buffer allocated up front.
 */
#include "readopenfile.h"

#include <QFile>

#include <algorithm>

QByteArray ReadOpenFile(QFile &file)
{
    const qint64 size = std::max<qint64>(file.size() - file.pos(), 0);
    QByteArray data(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < data.size()) {
        const qint64 n = file.read(data.data() + got, data.size() - got);
        if (n <= 0)
            break;
        got += n;
    }
    data.truncate(got);
    // After an error or early end, the caller gets just the bytes read so far.
    if (file.error() == QFileDevice::NoError && got == size)
        data += file.readAll(); // the file grew while being read
    return data;
}

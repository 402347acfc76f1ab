#pragma once

#include <QString>

// A count with its noun in the right number: "1 phrase", "2 phrases" (never "phrase(s)").
inline QString Counted(qint64 count, const char *one, const char *many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

#pragma once

#include <QByteArray>
#include <QString>

// The UTF-8 form that the host application reads and writes: every UTF-16 unit becomes
// one sequence of 1 to 3 bytes, so the two halves of a surrogate pair become two 3-byte
// sequences.
QByteArray EncodeUtf8(const QString &text);
// A target text as the save writes it into a language file: UTF-8, with a NUL character
// dropped, which would end the file for every reader.
QByteArray TargetFileValue(const QString &text);
// The same into `out`, which has room for 3 bytes a unit; returns the bytes written.
qsizetype EncodeUtf8Into(QStringView text, char *out);

// Sequences of 1 to 3 bytes become one UTF-16 unit each. A sequence cut short, a missing
// continuation byte, a stray continuation byte, a 4-byte lead or an overlong form makes the
// whole text decode to the empty text.
QString DecodeUtf8(QByteArrayView bytes);

// True when `bytes` is empty or decodes to a non-empty text; decodes nothing.
bool IsWellFormedUtf8(QByteArrayView bytes);

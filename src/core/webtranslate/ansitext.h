#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code page of the web translation page: windows-1252, the Western code page,
// whose bytes for Ä, Ö, Ü, ä, ö, ü and ß are C4, D6, DC, E4, F6, FC and DF.

// One byte per character; a character the code page cannot hold (a surrogate pair counts
// as one character) becomes "?".
QByteArray ToAnsiText(const QString &text);

// One character per byte. The five bytes the code page leaves unassigned (81, 8D, 8F, 90,
// 9D) become the control characters of the same value, so no byte is ever lost.
QString FromAnsiText(const QByteArray &bytes);

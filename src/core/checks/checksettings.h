#pragma once

#include <QByteArray>
#include <QString>

class CheckEngine;

// The checks' own section of the settings file. It holds only what the user changed: one key
// per check whose switch differs from its default ("printf=0"), and "LengthRatio". The
// editor's own keys are never touched.
inline const QByteArray ChecksSection = QByteArrayLiteral("Checks");

// Applies the section to the engine. A missing file or section changes nothing; a ratio
// that is no positive number is ignored. Throws FileError when the file cannot be read.
void ReadCheckSettings(const QString &settingsFile, CheckEngine &engine);

// Writes the switches and the ratio. Throws FileError when the file cannot be written.
void WriteCheckSettings(const QString &settingsFile, const CheckEngine &engine);

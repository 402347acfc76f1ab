#pragma once

#include <QString>
#include <QStringList>

// The distinct trigrams of a text with letter case folded, as the trigram index sees it.
QStringList Trigrams(const QString &text);

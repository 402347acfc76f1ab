#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

// The language identifier of a POSIX locale name such as "de_DE.UTF-8"; 0 when the locale
// data knows none ("C", "POSIX", "").
int LangIdFromLocaleName(const QByteArray &name);

// The user's language: the first of LC_ALL, LC_MESSAGES and LANG that is set, as the C
// library picks it. `systemDefault` when none of them names a language.
int UserDefaultLangIDFrom(const std::function<QByteArray(const char *)> &environment,
                          int systemDefault);

// The system's language: the same variables in the first system locale file that names a
// language; 1033 when none does.
int SystemDefaultLangIDFrom(const QStringList &localeFiles);

// The target language offered first: the user's, unless that is German (the language of
// the master file), then the system's, unless that is German too, then English.
int PreferredTargetLangID(int userDefault, int systemDefault);

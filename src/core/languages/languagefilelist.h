#pragma once

#include "languagecatalogue.h"

#include <QString>

#include <vector>

// One language file as the Select Languages lists show it.
struct LanguageFileItem
{
    QString path;
    QString text; // "LangName - file.lng", or the file name alone without LangName
    int langId = 0;
};

// Reads [General] LangName and LangID of the file. A file that cannot be read is listed like
// one without [General], so one bad file never hides the others.
LanguageFileItem ReadLanguageFileItem(const QString &path);

// Every "*.lng" file of the folder, in listing order.
std::vector<LanguageFileItem> ReadLanguageFileList(const QString &folder);

// The selections a showing of Select Languages starts with; -1 is none.
struct LanguagePreselection
{
    int source = -1;
    int target = -1;
    int allLanguages = -1;
};

// Source: the last German (1031) file, else the first file. Target: the first file of the
// preferred language, else the first file. Catalogue: `currentAllLanguages` when the user
// already chose one, else the first entry of the preferred language, else the first entry.
LanguagePreselection PreselectLanguages(const std::vector<LanguageFileItem> &files,
                                        const LanguageCatalogue &catalogue, int currentAllLanguages,
                                        int preferredTargetLangID);

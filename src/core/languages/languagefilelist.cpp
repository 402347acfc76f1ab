/*
 * Turns a folder's language files into list items and works out which rows start selected.
 * ReadLanguageFileItem builds one item, ReadLanguageFileList does so per listed name, and
 * PreselectLanguages then compares the items' identifiers. Its results are indexes into the
 * vectors it was given, so reordering either one afterwards makes them point at other rows.
 */
#include "languagefilelist.h"

#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/langfiles/utf8.h"
#include "listfiles.h"

#include <algorithm>

LanguageFileItem ReadLanguageFileItem(const QString &path)
{
    LanguageFileItem item;
    item.path = path;
    QString name;
    try {
        const TIniFile32 store(path);
        name = DecodeUtf8(store.ReadString("General", "LangName", {}));
        item.langId = store.ReadInteger("General", "LangID", 0);
    } catch (const FileError &) {
        // Listed by its file name; choosing it shows the error when it is loaded.
    }
    const QString fileName = FileNamePart(path);
    item.text = name.isEmpty() ? fileName : name + QStringLiteral(" - ") + fileName;
    return item;
}

std::vector<LanguageFileItem> ReadLanguageFileList(const QString &folder)
{
    std::vector<LanguageFileItem> items;
    for (const QString &name : ListFiles(JoinPath(folder, QStringLiteral("*.lng"))))
        items.push_back(ReadLanguageFileItem(JoinPath(folder, name)));
    return items;
}

LanguagePreselection PreselectLanguages(const std::vector<LanguageFileItem> &files,
                                        const LanguageCatalogue &catalogue, int currentAllLanguages,
                                        int preferredTargetLangID)
{
    LanguagePreselection result;
    if (!files.empty()) {
        result.source = 0;
        result.target = -1;
        for (size_t i = 0; i < files.size(); ++i) {
            // Later matches overwrite the source, while the test for a negative target keeps the
            // first one. With identifiers 1033, 1031, 1031 and 1033 preferred, source ends at 2
            // and target at 0.
            if (files[i].langId == 1031)
                result.source = int(i);
            if (result.target < 0 && files[i].langId == preferredTargetLangID)
                result.target = int(i);
        }
        if (result.target < 0)
            result.target = 0;
    }
    result.allLanguages = currentAllLanguages;
    // IndexOfLangId gives -1 for an identifier the catalogue lacks, which max turns into entry 0.
    if (result.allLanguages < 0 && !catalogue.empty())
        result.allLanguages = std::max(0, IndexOfLangId(catalogue, preferredTargetLangID));
    return result;
}

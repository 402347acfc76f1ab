#include "glossaryfile.h"

#include "core/langfiles/atomicfile.h"
#include "core/spelling/spellingdictionary.h"
#include "tbx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString ProjectGlossaryPath(const QString &sourceFile)
{
    return QFileInfo(sourceFile).dir().filePath(QStringLiteral("glossary.tbx"));
}

GlossaryLoad LoadGlossaryFile(const QString &path)
{
    GlossaryLoad load;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        load.error = QStringLiteral("Cannot open the glossary \"%1\". %2")
                         .arg(path, QFileInfo(path).exists() ? file.errorString()
                                                             : QStringLiteral("No such file."));
        return load;
    }
    GlossaryRead read = ReadTbx(file.readAll(), path);
    if (!read.ok()) {
        load.error = read.error;
        return load;
    }
    load.glossary = std::make_shared<const Glossary>(std::move(read.concepts));
    return load;
}

QString SaveGlossaryFile(const QString &path, const std::vector<GlossaryConcept> &concepts)
{
    return WriteFileAtomically(path, WriteTbx(concepts), path, WriteRule::OurFile).error;
}

QString LanguageTagOfLangId(int langId)
{
    return SpellingLocaleForLangID(langId).replace(u'_', u'-');
}

std::vector<GlossaryConcept> WithTerm(std::vector<GlossaryConcept> concepts,
                                      const GlossaryTerm &source, const GlossaryTerm &target)
{
    const QString sourceLanguage = PrimaryLanguageOf(source.language);
    const QString targetLanguage = PrimaryLanguageOf(target.language);
    const auto has = [](const GlossaryConcept &entry, const QString &language,
                        const QString &text) {
        return std::any_of(entry.terms.begin(), entry.terms.end(), [&](const auto &term) {
            return PrimaryLanguageOf(term.language) == language &&
                   term.text.compare(text, Qt::CaseInsensitive) == 0;
        });
    };
    for (GlossaryConcept &entry : concepts) {
        if (!has(entry, sourceLanguage, source.text))
            continue;
        if (!has(entry, targetLanguage, target.text))
            entry.terms.push_back(target);
        return concepts;
    }
    // A new id that no concept has, as TBX ids must be unique.
    int number = int(concepts.size()) + 1;
    const auto taken = [&](const QString &id) {
        return std::any_of(concepts.begin(), concepts.end(),
                           [&](const GlossaryConcept &c) { return c.id == id; });
    };
    while (taken(QStringLiteral("c%1").arg(number)))
        ++number;
    concepts.push_back({QStringLiteral("c%1").arg(number), {source, target}});
    return concepts;
}

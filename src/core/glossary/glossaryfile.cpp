/*
 * Locates, reads and extends glossary files. LoadGlossaryFile gives a finished constant Glossary,
 * while GlossaryEditor reads the file when it is made, collects additions in memory and touches
 * the disk only in save(). The editor keeps one full list of concepts, against which additions are
 * compared, and beside it a record of the terms added to concepts from the file. The number of
 * concepts read divides the old ones from the new, which decides how each addition is saved.
 */
#include "glossaryfile.h"

#include "core/editor/counted.h"
#include "core/langfiles/atomicfile.h"
#include "core/spelling/spellingdictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString ProjectGlossaryPath(const QString &sourceFile)
{
    // Built from the path alone, so the glossary need not exist.
    return QFileInfo(sourceFile).dir().filePath(QStringLiteral("glossary.tbx"));
}

QString ReadGlossaryInput(const QString &path, const QString &what, QByteArray &bytes)
{
    const QString cannot = QStringLiteral("Cannot open %1 \"%2\". ").arg(what, path);
    const QFileInfo info(path);
    if (!info.exists())
        return cannot + QStringLiteral("No such file.");
    if (info.isDir())
        return cannot + QStringLiteral("It is a folder, not a file.");
    if (!info.isFile())
        return cannot + QStringLiteral("It is not a regular file (it may be a pipe, a device or "
                                       "a socket).");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannot + file.errorString();
    // readAll returns what it got even when reading fails midway, so the file's error has to be
    // asked for afterwards.
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Cannot read %1 \"%2\". %3").arg(what, path, file.errorString());
    return {};
}

GlossaryLoad LoadGlossaryFile(const QString &path)
{
    GlossaryLoad load;
    QByteArray bytes;
    load.error = ReadGlossaryInput(path, QStringLiteral("the glossary"), bytes);
    if (!load.error.isEmpty())
        return load;
    GlossaryRead read = ReadTbx(bytes, path);
    if (!read.ok()) {
        load.error = read.error;
        return load;
    }
    load.glossary = std::make_shared<const Glossary>(std::move(read.concepts));
    return load;
}

QString LanguageTagOfLangId(int langId)
{
    // Locale names join their parts with an underscore, tags with a hyphen. An empty name stays
    // empty.
    return SpellingLocaleForLangID(langId).replace(u'_', u'-');
}

GlossaryEditor::GlossaryEditor(QString path) : m_path(std::move(path))
{
    // A link that leads nowhere inside the folder makes the file it names.
    m_exists = QFileInfo::exists(m_path);
    // A link out of the folder is refused before its target is read: what we would add goes
    // into the file it names.
    m_error = OurFileLinkProblem(m_path, m_path);
    // A file that does not exist is no error: the editor stays empty, and save() writes a whole
    // new document.
    if (!m_exists || !m_error.isEmpty())
        return;
    // The bytes are kept, because the offsets in the layout point into them and save() inserts
    // there.
    m_error = ReadGlossaryInput(m_path, QStringLiteral("the glossary"), m_data);
    if (!m_error.isEmpty())
        return;
    GlossaryRead read = ReadTbx(m_data, m_path);
    m_error = read.error;
    m_concepts = std::move(read.concepts);
    m_layout = std::move(read.layout);
    // Concepts from the file have the same index as their entries in an editable layout, so an
    // index below this count also names a place in the file.
    m_inFile = m_concepts.size();
}

bool GlossaryEditor::holds(const GlossaryConcept &item, const GlossaryTerm &term) const
{
    // "de-AT" and "de" count as one language here, and "Server" equals "server".
    const QString language = PrimaryLanguageOf(term.language);
    return std::any_of(item.terms.begin(), item.terms.end(), [&](const GlossaryTerm &t) {
        return PrimaryLanguageOf(t.language) == language &&
               t.text.compare(term.text, Qt::CaseInsensitive) == 0;
    });
}

void GlossaryEditor::addTo(size_t item, const GlossaryTerm &term)
{
    m_concepts[item].terms.push_back(term);
    // A concept that is not yet in the file is written whole, with this term in it. Recording the
    // term as well would name an entry the layout does not have.
    if (item < m_inFile)
        m_added.terms.emplace_back(int(item), term);
}

QString GlossaryEditor::newId() const
{
    // TBX ids are unique in the file, whatever element holds them.
    const auto taken = [&](const QString &id) {
        // The layout knows the ids in the file, the list also those given out since.
        return m_layout.ids.contains(id) ||
               std::any_of(m_concepts.begin(), m_concepts.end(),
                           [&](const GlossaryConcept &c) { return c.id == id; });
    };
    // Starts one above the number of concepts and climbs past ids in use: with 3 concepts it tries
    // c4, then c5 if c4 is taken.
    int number = int(m_concepts.size()) + 1;
    while (taken(QStringLiteral("c%1").arg(number)))
        ++number;
    return QStringLiteral("c%1").arg(number);
}

GlossaryEditor::Added GlossaryEditor::addTerm(const GlossaryTerm &source,
                                              const GlossaryTerm &target)
{
    // The first concept with the source term decides; later ones are not looked at.
    for (size_t c = 0; c < m_concepts.size(); ++c) {
        if (!holds(m_concepts[c], source))
            continue;
        if (holds(m_concepts[c], target))
            return Added::Nothing;
        addTo(c, target);
        return Added::ToConcept;
    }
    m_concepts.push_back({newId(), {source, target}});
    return Added::NewConcept;
}

GlossaryEditor::Added GlossaryEditor::addConcept(const GlossaryConcept &item)
{
    const auto hasLanguage = [](const GlossaryConcept &there, const GlossaryTerm &term) {
        const QString language = PrimaryLanguageOf(term.language);
        return std::any_of(there.terms.begin(), there.terms.end(), [&](const GlossaryTerm &t) {
            return PrimaryLanguageOf(t.language) == language;
        });
    };
    for (size_t c = 0; c < m_concepts.size(); ++c) {
        const GlossaryConcept &there = m_concepts[c];
        // The same concept: a term in common, and no other term in a language it has.
        bool shared = false;
        bool agrees = true;
        // Sharing a term is not enough. If the new concept has de "Datei" and en "file", and the
        // one there has de "Datei" and en "document", they share the German term but differ in
        // English, so they stay two concepts.
        for (const GlossaryTerm &term : item.terms) {
            if (holds(there, term))
                shared = true;
            else if (hasLanguage(there, term))
                agrees = false;
        }
        if (!shared || !agrees)
            continue;
        // addTo changes the very concept that `there` refers to, so the missing terms are gathered
        // first and judged against it as it stood.
        std::vector<GlossaryTerm> more;
        for (const GlossaryTerm &term : item.terms)
            if (!holds(there, term))
                more.push_back(term);
        for (const GlossaryTerm &term : more)
            addTo(c, term);
        return more.empty() ? Added::Nothing : Added::ToConcept;
    }
    GlossaryConcept added = item;
    // The id it came with may already be taken in this file.
    added.id = newId();
    m_concepts.push_back(std::move(added));
    return Added::NewConcept;
}

QString GlossaryEditor::addConcepts(const std::vector<GlossaryConcept> &concepts)
{
    int added = 0, joined = 0, skipped = 0;
    // Each concept is compared with those added before it in the same call, so repeats within the
    // list are joined or skipped too.
    for (const GlossaryConcept &item : concepts) {
        switch (addConcept(item)) {
        case Added::NewConcept:
            ++added;
            break;
        case Added::ToConcept:
            ++joined;
            break;
        case Added::Nothing:
            ++skipped;
            break;
        }
    }
    QString told = Counted(added, "concept", "concepts") + QStringLiteral(" added");
    if (joined > 0)
        told += QStringLiteral(", %1 joined to a concept already there").arg(joined);
    if (skipped > 0)
        told += QStringLiteral(", %1 skipped: already in the glossary").arg(skipped);
    return told;
}

QString GlossaryEditor::save()
{
    // Writing after a failed read could replace content that was never taken in.
    if (!m_error.isEmpty())
        return m_error;
    // Nothing added means no write, so a missing file is not created either.
    if (!changed())
        return {};
    QByteArray bytes;
    if (!m_exists) {
        bytes = WriteTbx(m_concepts);
    } else {
        // Assigned, not appended: when a save fails and is tried again, the new concepts are not
        // listed twice.
        m_added.concepts.assign(m_concepts.begin() + qsizetype(m_inFile), m_concepts.end());
        QString why;
        bytes = InsertIntoTbx(m_data, m_layout, m_added, why);
        if (!why.isEmpty())
            return QStringLiteral("Cannot add to the glossary \"%1\": %2. Nothing was written.")
                .arg(m_path, why);
    }
    if (const QString error = WriteFileAtomically(m_path, bytes, m_path, WriteRule::OurFile).error;
        !error.isEmpty())
        return error;
    // Written: the editor goes on from the file as it is now.
    *this = GlossaryEditor(m_path);
    // The fresh read replaced bytes, offsets and additions together, since the old offsets fit
    // only the old bytes. If it failed, error() tells, not this result.
    return {};
}

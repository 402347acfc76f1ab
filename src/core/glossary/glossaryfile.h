#pragma once

#include "glossary.h"
#include "tbxedit.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// The project glossary: "glossary.tbx" in the folder of the source language file.
QString ProjectGlossaryPath(const QString &sourceFile);

// Reads a whole file the glossary takes in (a TBX or a CSV); the error, or empty. `what` names
// it in the message ("the glossary", "file"). Only a regular file is opened: a FIFO would
// block, a folder or a device has no text.
QString ReadGlossaryInput(const QString &path, const QString &what, QByteArray &bytes);

// A glossary file read, or why not (then `glossary` is null).
struct GlossaryLoad
{
    std::shared_ptr<const Glossary> glossary;
    QString error;
};

// Reads a TBX file.
GlossaryLoad LoadGlossaryFile(const QString &path);

// The language tag a Windows language identifier is written with ("de-DE" for 1031); empty
// when unknown.
QString LanguageTagOfLangId(int langId);

// A glossary file opened to add to. It is read at once (a file that does not exist is a new,
// empty glossary); what is added goes into the file's own bytes on save (InsertIntoTbx), so
// nothing the file held is lost. Terms compare by primary language and in any case.
class GlossaryEditor
{
public:
    explicit GlossaryEditor(QString path);

    // Why the file cannot be read; then nothing may be added and save() refuses.
    const QString &error() const { return m_error; }
    const std::vector<GlossaryConcept> &concepts() const { return m_concepts; }

    enum class Added
    {
        Nothing,
        ToConcept,
        NewConcept
    };
    // A source term and its translation: the translation joins the concept that has the
    // source term (unless it has it already), else both start a new concept.
    Added addTerm(const GlossaryTerm &source, const GlossaryTerm &target);
    // A concept: it is one already there when they share a term and, in each language both
    // have, it has no term the other lacks. Then its terms in other languages join that
    // concept (ToConcept), or it adds nothing (Nothing); else it is new.
    Added addConcept(const GlossaryConcept &item);

    // Adds each concept (addConcept); what became of them, as "2 concepts added, 1 joined to a
    // concept already there, 3 skipped: already in the glossary".
    QString addConcepts(const std::vector<GlossaryConcept> &concepts);

    bool changed() const { return !m_added.terms.empty() || m_concepts.size() > m_inFile; }
    // Writes what was added through the one atomic write; the error, or empty.
    QString save();

private:
    bool holds(const GlossaryConcept &item, const GlossaryTerm &term) const;
    void addTo(size_t item, const GlossaryTerm &term);
    QString newId() const;

    QString m_path;
    QString m_error;
    bool m_exists = false;
    QByteArray m_data;
    TbxLayout m_layout;
    std::vector<GlossaryConcept> m_concepts;
    size_t m_inFile = 0;  // the concepts before this index are in the file
    TbxAdditions m_added; // terms for concepts in the file
};

#pragma once

#include "glossary.h"

#include <QString>

#include <memory>
#include <vector>

// The project glossary: "glossary.tbx" in the folder of the source language file.
QString ProjectGlossaryPath(const QString &sourceFile);

// A glossary file read, or why not (then `glossary` is null).
struct GlossaryLoad
{
    std::shared_ptr<const Glossary> glossary;
    QString error;
};

// Reads a TBX file.
GlossaryLoad LoadGlossaryFile(const QString &path);

// Writes the concepts to `path` as TBX 3 through the one atomic write; the error, or empty.
QString SaveGlossaryFile(const QString &path, const std::vector<GlossaryConcept> &concepts);

// The language tag a Windows language identifier is written with ("de-DE" for 1031); empty
// when unknown.
QString LanguageTagOfLangId(int langId);

// The concepts with a source term and its translation added: to the concept that already has
// the source term (in any case), or as a new concept. A translation the concept already has
// is not added twice.
std::vector<GlossaryConcept> WithTerm(std::vector<GlossaryConcept> concepts,
                                      const GlossaryTerm &source, const GlossaryTerm &target);

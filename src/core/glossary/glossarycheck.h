#pragma once

#include "core/checks/check.h"
#include "glossary.h"

#include <memory>

// The check "glossary": the source holds a term of the glossary and the target holds none of
// the term's agreed translations. It holds the glossary it was made with; a newer glossary
// comes as a new check (CheckEngine::addCheck replaces it by id). Without a glossary, or for
// a language the glossary lacks, it finds nothing.
class GlossaryCheck : public Check
{
public:
    explicit GlossaryCheck(std::shared_ptr<const Glossary> glossary);

    QString id() const override { return QStringLiteral("glossary"); }
    QString name() const override { return QStringLiteral("Glossary terms"); }
    QString explanation() const override;
    void run(const CheckInput &input, const CheckOptions &options,
             std::vector<Finding> &out) const override;

    const std::shared_ptr<const Glossary> &glossary() const { return m_glossary; }

private:
    std::shared_ptr<const Glossary> m_glossary;
};

std::unique_ptr<Check> MakeGlossaryCheck(std::shared_ptr<const Glossary> glossary);

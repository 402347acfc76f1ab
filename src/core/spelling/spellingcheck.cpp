#include "spellingcheck.h"

#include "core/checks/check.h"
#include "core/langfiles/fileerror.h"
#include "spellchecker.h"

#include <QHash>
#include <QMutex>

namespace {

class SpellingCheck : public Check
{
public:
    QString id() const override { return QStringLiteral("spelling"); }
    QString explanation() const override
    {
        return QStringLiteral("Words that the target language's spelling dictionary does not know");
    }
    bool onByDefault() const override { return false; }

    void run(const CheckInput &input, const CheckOptions &, std::vector<Finding> &out) const override
    {
        const SpellChecker *checker = checkerFor(input.targetLangId);
        if (!checker)
            return;
        for (const Misspelling &word : checker->check(input.target)) {
            out.push_back({id(), Severity::Warning,
                           QStringLiteral("Unknown word \"%1\"").arg(word.word), word.start,
                           word.length});
        }
    }

private:
    // Null for a language without a dictionary (or one that cannot be read): no findings.
    const SpellChecker *checkerFor(int langId) const
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_checkers.find(langId);
        if (it == m_checkers.end()) {
            std::shared_ptr<SpellChecker> checker;
            try {
                checker = SpellChecker::forLanguage(langId);
            } catch (const FileError &) {
                // The window says so in its status bar; the check stays quiet.
            }
            it = m_checkers.insert(langId, std::move(checker));
        }
        return it->get();
    }

    mutable QMutex m_mutex;
    mutable QHash<int, std::shared_ptr<SpellChecker>> m_checkers;
};

} // namespace

std::unique_ptr<Check> MakeSpellingCheck()
{
    return std::make_unique<SpellingCheck>();
}

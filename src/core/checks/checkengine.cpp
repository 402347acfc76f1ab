/*
 * Keeps the checks in one ordered list, beside a table of changed switches, and runs the enabled
 * ones over a row. The constructor fills the list with the built-in checks, and addCheck() appends
 * to it or replaces by id. The run() member picks the enabled checks and hands them to the static
 * Run(), which works out the text facts and lets each check append to one result vector. Run()
 * reads no engine state, so it also works with a list kept from enabledChecks().
 */
#include "checkengine.h"

#include "builtinchecks.h"
#include "consistencycheck.h"

namespace {

class FunctionCheck : public Check
{
public:
    FunctionCheck(QString id, QString name, QString explanation, bool onByDefault,
                  CheckFunction run)
        : m_id(std::move(id)), m_name(std::move(name)), m_explanation(std::move(explanation)),
          m_onByDefault(onByDefault), m_run(std::move(run))
    {
    }
    QString id() const override { return m_id; }
    QString name() const override { return m_name; }
    QString explanation() const override { return m_explanation; }
    bool onByDefault() const override { return m_onByDefault; }
    void run(const CheckInput &input, const CheckOptions &options,
             std::vector<Finding> &out) const override
    {
        // Findings before this index came from earlier checks and keep their ids; only the new
        // ones are stamped, which is why MakeFinding() can leave the id empty.
        const size_t first = out.size();
        m_run(input, options, out);
        for (size_t i = first; i < out.size(); ++i)
            out[i].check = m_id;
    }

private:
    QString m_id;
    QString m_name;
    QString m_explanation;
    bool m_onByDefault;
    CheckFunction m_run;
};

} // namespace

std::unique_ptr<Check> MakeCheck(const QString &id, const QString &name, const QString &explanation,
                                 bool onByDefault, CheckFunction run)
{
    return std::make_unique<FunctionCheck>(id, name, explanation, onByDefault, std::move(run));
}

CheckEngine::CheckEngine()
{
    AddFormatChecks(m_checks);
    AddSpacingChecks(m_checks);
    AddMarkupChecks(m_checks);
    AddWordingChecks(m_checks);
    m_checks.push_back(MakeConsistencyCheck());
    // Checks of other subsystems (spelling) join through addCheck(), after the built-in ones.
}

void CheckEngine::addCheck(std::unique_ptr<Check> check)
{
    // A replacement takes the old check's place in the order. The old object is destroyed here, so
    // pointers to it from check() or enabledChecks() must not be used afterwards.
    for (auto &existing : m_checks) {
        if (existing->id() == check->id()) {
            existing = std::move(check);
            return;
        }
    }
    m_checks.push_back(std::move(check));
}

QStringList CheckEngine::ids() const
{
    QStringList ids;
    for (const auto &check : m_checks)
        ids << check->id();
    return ids;
}

const Check *CheckEngine::check(const QString &id) const
{
    for (const auto &check : m_checks) {
        if (check->id() == id)
            return check.get();
    }
    return nullptr;
}

bool CheckEngine::isEnabled(const QString &id) const
{
    const Check *c = check(id);
    // An unknown id with no stored switch reads as off.
    return m_switches.value(id, c ? c->onByDefault() : false);
}

void CheckEngine::setEnabled(const QString &id, bool enabled)
{
    const Check *c = check(id);
    // Going back to the default drops the entry, so isSwitched() turns false again. An id without
    // a check is stored with either value and takes effect once such a check is added.
    if (c && c->onByDefault() == enabled)
        m_switches.remove(id);
    else
        m_switches.insert(id, enabled);
}

std::vector<const Check *> CheckEngine::enabledChecks() const
{
    std::vector<const Check *> on;
    for (const auto &check : m_checks) {
        if (m_switches.value(check->id(), check->onByDefault()))
            on.push_back(check.get());
    }
    return on;
}

std::vector<Finding> CheckEngine::run(const CheckInput &input) const
{
    return Run(enabledChecks(), options, input);
}

std::vector<Finding> CheckEngine::Run(const std::vector<const Check *> &checks,
                                      const CheckOptions &options, CheckInput input)
{
    std::vector<Finding> out;
    if (input.target.isEmpty())
        return out;
    // The input was taken by value, so the caller's own facts stay as they were.
    input.sourceFacts = TextFacts(input.source);
    input.targetFacts = TextFacts(input.target);
    for (const Check *check : checks)
        check->run(input, options, out);
    return out;
}

const char *SeverityName(Severity severity)
{
    return severity == Severity::Error ? "error" : "warning";
}

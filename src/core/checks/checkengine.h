#pragma once

#include "check.h"

#include <QHash>
#include <QStringList>

#include <memory>

// The checks of translations, each with an id, a one-line explanation and a switch.
//
// Another check joins with addCheck(): a class derived from Check, or MakeCheck() from
// builtinchecks.h over a function. Its switch is read from the settings like the others; a
// check that is off by default (onByDefault() false) stays off until switched on.
class CheckEngine
{
public:
    // The built-in checks, each at its default switch.
    CheckEngine();
    CheckEngine(const CheckEngine &) = delete;
    CheckEngine &operator=(const CheckEngine &) = delete;

    // Adds a check after the others; one with an id already present replaces it.
    void addCheck(std::unique_ptr<Check> check);

    QStringList ids() const;
    const Check *check(const QString &id) const; // nullptr when unknown

    bool isEnabled(const QString &id) const;
    void setEnabled(const QString &id, bool enabled);
    // True when the switch differs from the check's default.
    bool isSwitched(const QString &id) const { return m_switches.contains(id); }

    CheckOptions options;

    // The checks switched on, in order. A scan on another thread keeps this list, so that
    // switches flipped meanwhile do not reach it halfway.
    std::vector<const Check *> enabledChecks() const;

    // The findings of one row with the enabled checks; none for an empty target (an
    // untranslated row is not a problem of the translation). The texts' facts are found
    // here, once for all the checks.
    std::vector<Finding> run(const CheckInput &input) const;
    static std::vector<Finding> Run(const std::vector<const Check *> &checks,
                                    const CheckOptions &options, CheckInput input);

private:
    std::vector<std::unique_ptr<Check>> m_checks;
    QHash<QString, bool> m_switches; // only those that differ from the default
};

const char *SeverityName(Severity severity); // "error", "warning"

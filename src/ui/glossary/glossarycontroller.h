#pragma once

#include "core/glossary/glossaryfile.h"

#include <QObject>

#include <memory>
#include <optional>

class EditorShell;
class GlossaryHighlighter;
class ProblemsPanel;
class QAction;
class SuggestionsDock;

// The glossary in the main window. After each load it reads the project glossary
// (glossary.tbx beside the source file, or the one chosen for the session) when there is one,
// and then marks its terms in the source pane, lists the shown row's terms in the Suggestions
// panel and lets the "glossary" check run. The Memory menu gains "Choose Glossary...",
// "Add Term" (the selected source and target texts) and "Import Glossary (CSV)...". Without a
// glossary file the window is as it was: nothing marked, nothing listed.
class GlossaryController : public QObject
{
    Q_OBJECT

public:
    GlossaryController(EditorShell &shell, ProblemsPanel &problems, SuggestionsDock &dock);

    // The glossary file in use: the chosen one, else glossary.tbx beside the source file.
    QString glossaryPath() const;
    const std::shared_ptr<const Glossary> &glossary() const { return m_glossary; }

    QAction *ChooseGlossary1 = nullptr;
    QAction *AddTerm1 = nullptr;
    QAction *ImportGlossary1 = nullptr;

private:
    void reload();
    void setGlossary(std::shared_ptr<const Glossary> glossary);
    void showTerms();
    void chooseGlossary();
    void addTerm();
    void importCsv();
    // Writes what was added to the glossary file and reads it again; false after a message.
    bool save(GlossaryEditor &glossary);
    // The glossary file in use, read again; empty when it does not exist; nullopt (told) when
    // it cannot be read or no pair is loaded.
    std::optional<GlossaryEditor> openGlossary();

    EditorShell &m_shell;
    ProblemsPanel &m_problems;
    SuggestionsDock &m_dock;
    GlossaryHighlighter *m_highlighter = nullptr;
    std::shared_ptr<const Glossary> m_glossary;
    QString m_chosen; // chosen for the session; empty = beside the source file
    bool m_checkAdded = false;
};

// Adds the glossary to the window (one line in its constructor).
void InstallGlossary(EditorShell &shell, ProblemsPanel &problems, SuggestionsDock &dock);

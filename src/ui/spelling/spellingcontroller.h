#pragma once

#include "core/spelling/spellchecker.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class SpellHighlighter;

// Spelling in an edit pane: the wavy underline, the suggestions, "Add to Dictionary" and
// "Ignore All" in the pane's context menu, the menu entry that switches spelling on and off
// (remembered in the settings file) and the status-bar note for a language without a
// dictionary. The dictionary follows the target language and loads off the window thread.
class SpellingController : public QObject
{
    Q_OBJECT

public:
    struct Setup
    {
        QPlainTextEdit *pane = nullptr;
        QLabel *note = nullptr;                   // status-bar note; hidden while empty
        QString settingsFile;                     // where the on/off choice is remembered
        std::function<int()> languageId;          // the target language's identifier
        std::function<QString(int)> languageName; // for the note
        SpellingFolders folders;
    };

    explicit SpellingController(Setup setup, QObject *parent = nullptr);
    ~SpellingController() override;

    // "Check Spelling", checkable; triggering it switches spelling and remembers the choice.
    QAction *toggleAction() const { return m_toggle; }
    bool isOn() const;
    void setOn(bool on);

    // The checker of the current language; nullptr while off, loading or without dictionary.
    SpellChecker *checker() const { return m_checker.get(); }
    SpellHighlighter *highlighter() const { return m_highlighter; }

    // The pane's context menu at a point of the pane's viewport: the standard entries, with
    // suggestions, "Add to Dictionary" and "Ignore All" in front when the point is on a
    // misspelled word. The caller owns the menu.
    QMenu *contextMenu(const QPoint &viewportPos);

signals:
    // A dictionary finished loading (or turned out to be missing).
    void languageReady();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followLanguage();
    void loaded(int langId, std::shared_ptr<SpellChecker> checker, const QString &error);
    void showNote(const QString &text);
    void remember(bool on);

    Setup m_setup;
    QAction *m_toggle = nullptr;
    SpellHighlighter *m_highlighter = nullptr;
    std::shared_ptr<SpellChecker> m_checker;
    int m_langId = -1;    // language of m_checker, or being loaded
    int m_loadTicket = 0; // later loads win over earlier ones
};

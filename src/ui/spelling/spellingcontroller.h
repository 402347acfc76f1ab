#pragma once

#include "core/spelling/spellchecker.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class SpellHighlighter;

// A dictionary's entry in the menu: the language's name, then its file name ("French (France)
// – fr_FR"); the bare name where the name is no locale.
QString DictionaryCaption(const QString &name);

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
        std::function<QString()> targetFile;      // whose dictionary choice applies
        SpellingFolders folders;
    };

    explicit SpellingController(Setup setup, QObject *parent = nullptr);
    ~SpellingController() override;

    // "Check Spelling", checkable; triggering it switches spelling and remembers the choice.
    QAction *toggleAction() const { return m_toggle; }
    // "Spelling Dictionary": the target language's own, or one chosen for the target file.
    QMenu *dictionaryMenu() const { return m_dictionaryMenu; }
    // Uses the dictionary of `locale` for the current target file and remembers it; empty
    // goes back to the language's own.
    void chooseDictionary(const QString &locale);
    bool isOn() const;
    void setOn(bool on);

    // The checker of the current language; nullptr while off, loading or without dictionary.
    SpellChecker *checker() const { return m_checker.get(); }
    SpellHighlighter *highlighter() const { return m_highlighter; }

    // The pane's context menu at a point of the pane's viewport: the standard entries, with
    // suggestions, "Add to Dictionary" and "Ignore All" in front when the point is on a
    // misspelled word. The caller owns the menu.
    QMenu *contextMenu(const QPoint &viewportPos);
    // The same at a position of the pane's text (the cursor's, from the keyboard).
    QMenu *contextMenuAt(int position);

signals:
    // A dictionary finished loading (or turned out to be missing).
    void languageReady();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followLanguage();
    void readChoice();
    void fillDictionaryMenu();
    // Shows the context menu for the word at the text cursor (menu key, Shift+F10).
    void showMenuAtCursor();
    void loaded(int langId, std::shared_ptr<SpellChecker> checker, const QString &error);
    void showNote(const QString &text);
    void remember(bool on);

    Setup m_setup;
    QAction *m_toggle = nullptr;
    QMenu *m_dictionaryMenu = nullptr;
    SpellHighlighter *m_highlighter = nullptr;
    std::shared_ptr<SpellChecker> m_checker;
    int m_langId = -1;      // language of m_checker, or being loaded
    QString m_chosen;       // the dictionary chosen for m_targetFile; empty: the language's
    QString m_loadedChoice; // the choice m_checker was loaded with
    std::optional<QString> m_targetFile; // the file m_chosen was read for
    int m_loadTicket = 0;                // later loads win over earlier ones
};

/*
 * Checks the spelling of one text pane and offers corrections in its context menu. Text changes,
 * the toggle and a newly chosen dictionary all lead to followLanguage(), which compares the
 * language and the choice with those last loaded and, if they differ, reads the dictionary on a
 * worker thread. loaded() then hands the checker to the highlighter, and the context menu uses the
 * same m_checker. While that is null, the pane keeps its standard menu. File errors are caught
 * here and shown as a note.
 */
#include "spellingcontroller.h"

#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/spelling/dictionarychoice.h"
#include "spellhighlighter.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {
const QByteArray Section = QByteArrayLiteral("Glossmith");
const QByteArray Key = QByteArrayLiteral("Spelling");

// What the worker brings back to the window thread. Both members empty means that no dictionary
// was found, which is not an error.
struct Loaded
{
    std::shared_ptr<SpellChecker> checker;
    QString error;
};
} // namespace

SpellingController::SpellingController(Setup setup, QObject *parent)
    : QObject(parent), m_setup(std::move(setup))
{
    // The document becomes the highlighter's parent and deletes it, so it is not deleted here.
    m_highlighter = new SpellHighlighter(m_setup.pane->document());
    m_toggle = new QAction(QStringLiteral("Check Spelling"), this);
    m_toggle->setObjectName(QStringLiteral("CheckSpelling1"));
    m_toggle->setCheckable(true);
    bool on = false;
    // Checking stays off when the settings file cannot be read.
    try {
        on = TIniFile32(m_setup.settingsFile).ReadBool(Section, Key, false);
    } catch (const FileError &error) {
        showNote(error.message());
    }
    m_toggle->setChecked(on);
    m_dictionaryMenu = new QMenu(QStringLiteral("Spelling Dictionary"), m_setup.pane);
    m_dictionaryMenu->menuAction()->setObjectName(QStringLiteral("SpellingDictionary1"));
    m_dictionaryMenu->setObjectName(QStringLiteral("SpellingDictionary1"));
    // The folders may gain a dictionary while the program runs: listed when opened.
    connect(m_dictionaryMenu, &QMenu::aboutToShow, this, &SpellingController::fillDictionaryMenu);
    // triggered() comes from a click on the action, not from setChecked(), so only the user's own
    // choice is written to the settings.
    connect(m_toggle, &QAction::triggered, this, [this](bool checked) {
        setOn(checked);
        remember(checked);
    });
    // A new row (or a new pair) fills the pane: the language may have changed with it.
    connect(m_setup.pane, &QPlainTextEdit::textChanged, this, &SpellingController::followLanguage);
    // Both are watched: the pane receives the keys and keyboard menu requests, its viewport the
    // right clicks.
    m_setup.pane->viewport()->installEventFilter(this);
    m_setup.pane->installEventFilter(this);
    if (m_setup.note)
        m_setup.note->hide();
    // Starts the first load at once if checking was saved as on, without waiting for the pane's
    // text to change.
    followLanguage();
}

SpellingController::~SpellingController() = default;

bool SpellingController::isOn() const
{
    return m_toggle->isChecked();
}

// Changes the state for this run only; remember() is what saves it.
void SpellingController::setOn(bool on)
{
    m_toggle->setChecked(on);
    followLanguage();
}

void SpellingController::remember(bool on)
{
    try {
        TIniFile32 ini(m_setup.settingsFile, WriteRule::OurFile);
        ini.WriteBool(Section, Key, on);
    } catch (const FileError &error) {
        showNote(error.message());
    }
}

// Runs at each change of the pane's text, so it must return quickly when nothing relevant has
// changed.
void SpellingController::followLanguage()
{
    if (!isOn()) {
        // An m_langId of -1 means nothing is loaded or loading. Testing it as well as m_checker
        // catches a load still under way; raising the ticket keeps its answer from bringing the
        // checker back after checking was switched off.
        if (m_checker || m_langId != -1) {
            m_checker.reset();
            m_langId = -1;
            ++m_loadTicket;
            m_highlighter->setChecker(nullptr);
        }
        showNote(QString());
        return;
    }
    const int langId = m_setup.languageId ? m_setup.languageId() : 0;
    // Must come before the comparison, as it updates m_chosen when the target file has changed.
    // With language 7 and "en_GB" loaded, typing changes neither and returns here; choosing
    // "en_US" keeps 7 but starts a new load.
    readChoice();
    if (langId == m_langId && m_chosen == m_loadedChoice)
        return;
    // Noted before the load ends, so that keystrokes in the meantime do not start it again.
    m_langId = langId;
    m_loadedChoice = m_chosen;
    // The old checker goes at once, or the new text would be underlined by the previous language's
    // dictionary until the load is done.
    m_checker.reset();
    m_highlighter->setChecker(nullptr);
    const int ticket = ++m_loadTicket;
    // Reading a dictionary takes a tenth of a second or more: not on the window thread.
    auto *watcher = new QFutureWatcher<Loaded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ticket, langId] {
        watcher->deleteLater();
        // Only the latest load counts. If the language changes while ticket 3 is loading, the next
        // load takes ticket 4, and the answer to 3 is dropped even if it arrives last.
        if (ticket == m_loadTicket)
            loaded(langId, watcher->result().checker, watcher->result().error);
    });
    watcher->setFuture(QtConcurrent::run([langId, folders = m_setup.folders, chosen = m_chosen] {
        Loaded result;
        // Caught on the worker and carried as text; an exception leaving it would otherwise
        // surface on the window thread.
        try {
            result.checker = SpellChecker::forLanguage(langId, folders, chosen);
        } catch (const FileError &error) {
            result.error = error.message();
        }
        return result;
    }));
}

// Takes over the result, a null checker included. m_langId stays set in that case too, so a
// missing dictionary is not searched for at each keystroke, but only after the language or choice
// changes or checking is switched off and on.
void SpellingController::loaded(int langId, std::shared_ptr<SpellChecker> checker,
                                const QString &error)
{
    m_checker = std::move(checker);
    m_highlighter->setChecker(m_checker);
    if (!error.isEmpty()) {
        showNote(error);
    } else if (!m_checker) {
        QString name = m_setup.languageName ? m_setup.languageName(langId) : QString();
        if (name.isEmpty())
            name = QString::number(langId);
        showNote(QStringLiteral("No spelling dictionary for ") + name);
    } else {
        showNote(QString());
    }
    emit languageReady();
}

// An empty text hides the label. Without a label the messages are dropped.
void SpellingController::showNote(const QString &text)
{
    if (!m_setup.note)
        return;
    m_setup.note->setText(text);
    m_setup.note->setVisible(!text.isEmpty());
}

QMenu *SpellingController::contextMenu(const QPoint &viewportPos)
{
    return contextMenuAt(m_setup.pane->cursorForPosition(viewportPos).position());
}

// Builds the standard menu and, for a misspelled word at the document position, puts its
// corrections on top. The caller owns the menu and deletes it.
QMenu *SpellingController::contextMenuAt(int position)
{
    QPlainTextEdit *pane = m_setup.pane;
    QMenu *menu = pane->createStandardContextMenu();
    if (!m_checker)
        return menu;
    QTextCursor at(pane->document());
    at.setPosition(position);
    const QTextBlock block = at.block();
    // Misspellings count from the start of their paragraph, so the document position is converted
    // to match. The end is included below, so that a cursor just behind the word still finds it:
    // start 4 and length 5 match 4 to 9, though the last letter is at 8.
    const int inBlock = at.position() - block.position();
    std::optional<Misspelling> hit;
    for (const Misspelling &word : m_checker->check(block.text()))
        if (inBlock >= word.start && inBlock <= word.start + word.length)
            hit = word;
    if (!hit)
        return menu;

    // Each new entry is inserted before this one, which keeps them in the order they are added. It
    // is null if the menu is empty, and inserting before null appends.
    QAction *first = menu->actions().value(0);
    const int from = block.position() + hit->start;
    const int to = from + hit->length;
    const QStringList suggestions = m_checker->suggestions(hit->word);
    // The word's accelerator stays where it was ("Fi&chierr" becomes "Fi&chier").
    const qsizetype accelerator = block.text().mid(hit->start, hit->length).indexOf(u'&');
    for (const QString &suggestion : suggestions) {
        QAction *use = new QAction(suggestion, menu);
        QString replacement = suggestion;
        // Held within the suggestion's length: an accelerator at 7 with a suggestion of 5 letters
        // ends up behind the last letter.
        if (accelerator >= 0)
            replacement.insert(std::min(accelerator, replacement.size()), u'&');
        // The positions are those of the menu's creation. Inserting over the selection is a single
        // edit, so one Undo brings the old word back.
        connect(use, &QAction::triggered, this, [pane, from, to, replacement] {
            QTextCursor cursor(pane->document());
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            cursor.insertText(replacement);
        });
        menu->insertAction(first, use);
    }
    if (suggestions.isEmpty()) {
        QAction *none = new QAction(QStringLiteral("(no suggestions)"), menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    menu->insertSeparator(first);
    const QString word = hit->word;
    // The actions hold the checker that found the word. If another language is loaded before the
    // click, the word still goes to the dictionary it was checked against.
    std::shared_ptr<SpellChecker> checker = m_checker;
    QAction *add = new QAction(QStringLiteral("Add to Dictionary"), menu);
    add->setObjectName(QStringLiteral("AddToDictionary"));
    connect(add, &QAction::triggered, this, [this, checker, word] {
        try {
            checker->addToDictionary(word);
        } catch (const FileError &error) {
            showNote(error.message());
        }
        // The highlighter keeps its answers for long paragraphs and would go on underlining the
        // word there without a full recheck.
        m_highlighter->recheck();
    });
    QAction *ignore = new QAction(QStringLiteral("Ignore All"), menu);
    ignore->setObjectName(QStringLiteral("IgnoreAll"));
    connect(ignore, &QAction::triggered, this, [this, checker, word] {
        checker->ignoreAll(word);
        m_highlighter->recheck();
    });
    menu->insertAction(first, add);
    menu->insertAction(first, ignore);
    if (first)
        menu->insertSeparator(first);
    return menu;
}

void SpellingController::showMenuAtCursor()
{
    QPlainTextEdit *pane = m_setup.pane;
    // Scrolled into view first, as the menu is placed by the cursor's rectangle within the
    // viewport.
    pane->ensureCursorVisible();
    QMenu *menu = contextMenuAt(pane->textCursor().position());
    menu->setObjectName(QStringLiteral("PaneMenu"));
    menu->exec(pane->viewport()->mapToGlobal(pane->cursorRect().bottomLeft()));
    delete menu;
}

// Brings m_chosen up to date with the target file. The file is noted before reading, so a failed
// read leaves the choice empty, meaning by language, and is not tried again until the target file
// changes.
void SpellingController::readChoice()
{
    // Read once per target file, not at every keystroke that fills the pane.
    const QString targetFile = m_setup.targetFile ? m_setup.targetFile() : QString();
    if (m_targetFile == targetFile)
        return;
    m_targetFile = targetFile;
    try {
        m_chosen = ChosenDictionary(m_setup.settingsFile, targetFile);
    } catch (const FileError &error) {
        m_chosen.clear();
        showNote(error.message());
    }
}

void SpellingController::fillDictionaryMenu()
{
    readChoice();
    m_dictionaryMenu->clear();
    auto *group = new QActionGroup(m_dictionaryMenu);
    // Remembered per target file: a new target language has none yet.
    const bool savable = m_setup.targetFile && !m_setup.targetFile().isEmpty();
    const auto add = [&](const QString &text, const QString &locale, const QString &name) {
        QAction *item = m_dictionaryMenu->addAction(text);
        item->setObjectName(name);
        item->setCheckable(true);
        // The empty name stands for "By Target Language" and matches an empty m_chosen. A chosen
        // dictionary that is no longer in the folder leaves no entry checked.
        item->setChecked(locale == m_chosen);
        item->setEnabled(savable);
        item->setActionGroup(group);
        connect(item, &QAction::triggered, this, [this, locale] { chooseDictionary(locale); });
    };
    add(QStringLiteral("By Target Language"), QString(), QStringLiteral("DictionaryByLanguage"));
    m_dictionaryMenu->addSeparator();
    // People pick a language by its name; the code after it tells en_GB from en_US apart.
    std::vector<std::pair<QString, QString>> entries; // caption, dictionary name
    for (const DictionaryFile &dictionary : ListDictionaries(m_setup.folders.dictionaries))
        entries.emplace_back(DictionaryCaption(dictionary.name), dictionary.name);
    // Sorted by caption in the order of the user's locale, not by file name.
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    for (const auto &[caption, name] : entries)
        add(caption, name, QStringLiteral("Dictionary_") + name);
}

// Turns "de_DE_frami" into "German (Germany) – de_DE_frami". A name of one part, such as "eo",
// gets no territory, because QLocale would fill in one that the name does not state. A code
// QLocale does not know falls back to its C locale, and the name is then returned as it is.
QString DictionaryCaption(const QString &name)
{
    // "de_DE_frami" is German (Germany) too: the locale is read from the first two parts.
    const QStringList parts = name.split(QLatin1Char('_'));
    const QString code = parts.mid(0, 2).join(QLatin1Char('_'));
    const QLocale locale(code);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage ||
        !parts.value(0).compare(QStringLiteral("c"), Qt::CaseInsensitive))
        return name;
    QString language = QLocale::languageToString(locale.language());
    if (parts.size() > 1)
        language += QStringLiteral(" (%1)").arg(QLocale::territoryToString(locale.territory()));
    return QStringLiteral("%1 \u2013 %2").arg(language, name);
}

void SpellingController::chooseDictionary(const QString &locale)
{
    const QString targetFile = m_setup.targetFile ? m_setup.targetFile() : QString();
    try {
        SetChosenDictionary(m_setup.settingsFile, targetFile, locale);
    } catch (const FileError &error) {
        showNote(error.message());
    }
    // Set together, so that readChoice() inside followLanguage() finds the file unchanged and
    // keeps this choice. It therefore holds for the current target file even when it could not be
    // saved.
    m_targetFile = targetFile;
    m_chosen = locale;
    followLanguage();
}

// Returning true consumes the event, or the pane would open its standard menu as well. Without a
// checker the events pass through and that standard menu appears.
bool SpellingController::eventFilter(QObject *watched, QEvent *event)
{
    // The menu key and Shift+F10 open the menu of the word at the cursor, suggestions
    // included, as a right click does at the mouse.
    if (event->type() == QEvent::KeyPress && watched == m_setup.pane && m_checker) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            showMenuAtCursor();
            return true;
        }
    }
    // On X11 the menu key arrives as a context menu request of the pane itself, before the key.
    if (event->type() == QEvent::ContextMenu && watched == m_setup.pane && m_checker &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        showMenuAtCursor();
        return true;
    }
    if (event->type() == QEvent::ContextMenu && watched == m_setup.pane->viewport() && m_checker) {
        auto *request = static_cast<QContextMenuEvent *>(event);
        // pos() is relative to the viewport that received the event, as contextMenu() expects;
        // exec() needs the screen position.
        QMenu *menu = contextMenu(request->pos());
        menu->exec(request->globalPos());
        delete menu;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

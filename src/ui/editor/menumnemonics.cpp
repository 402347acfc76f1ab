#include "menumnemonics.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>

#include <functional>
#include <vector>

namespace {

// The character after a single "&", or a null QChar when the caption has none.
QChar MnemonicOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        // "& " is a literal "&" followed by a space, not a mnemonic.
        if (caption[i + 1] != QLatin1Char('&') && !caption[i + 1].isSpace())
            return caption[i + 1].toLower();
        if (caption[i + 1].isSpace())
            continue;
        ++i; // "&&" is a literal "&"
    }
    return {};
}

// "&" that is not already "&&" doubled, so that it shows as itself.
QString EscapeLoneAmpersands(const QString &caption)
{
    QString escaped;
    escaped.reserve(caption.size() + 2);
    for (qsizetype i = 0; i < caption.size(); ++i) {
        escaped += caption[i];
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
            escaped += caption[++i];
        else
            escaped += QLatin1Char('&');
    }
    return escaped;
}

// Where a caption could take its key, best first: the first characters of words, then any
// letter or digit; one position per character.
std::vector<qsizetype> Candidates(const QString &escaped)
{
    std::vector<qsizetype> at;
    QString seen;
    const auto add = [&](qsizetype i) {
        const QChar c = escaped[i].toLower();
        if (!seen.contains(c)) {
            seen += c;
            at.push_back(i);
        }
    };
    const auto usable = [&](qsizetype i) {
        return escaped[i].isLetterOrNumber() && (i == 0 || escaped[i - 1] != QLatin1Char('&'));
    };
    for (qsizetype i = 0; i < escaped.size(); ++i)
        if (usable(i) && (i == 0 || !escaped[i - 1].isLetterOrNumber()))
            add(i);
    for (qsizetype i = 0; i < escaped.size(); ++i)
        if (usable(i))
            add(i);
    return at;
}

void AssignMenu(QMenu *menu)
{
    QString taken;
    const QList<QAction *> actions = menu->actions();
    // Mnemonics already there keep their character; the others choose around them.
    for (const QAction *action : actions) {
        const QChar used = MnemonicOf(action->text());
        if (!used.isNull())
            taken += used;
    }
    struct Entry
    {
        QAction *action;
        QString escaped;
        std::vector<qsizetype> candidates;
        qsizetype chosen = -1;
    };
    std::vector<Entry> entries;
    for (QAction *action : actions) {
        if (action->isSeparator() || action->text().isEmpty() ||
            !MnemonicOf(action->text()).isNull())
            continue;
        const QString escaped = EscapeLoneAmpersands(action->text());
        entries.push_back({action, escaped, Candidates(escaped)});
    }
    // A matching of entries to free characters, so that a long menu (the checks) gives every
    // entry a key of its own where one exists: an entry may move an earlier one to the
    // earlier one's next choice.
    QHash<QChar, size_t> owner;
    std::function<bool(size_t, QSet<QChar> &)> place = [&](size_t e, QSet<QChar> &visited) {
        Entry &entry = entries[e];
        for (const qsizetype at : entry.candidates) {
            const QChar c = entry.escaped[at].toLower();
            if (taken.contains(c) || visited.contains(c))
                continue;
            visited.insert(c);
            const auto it = owner.constFind(c);
            if (it == owner.constEnd() || place(*it, visited)) {
                owner[c] = e;
                entry.chosen = at;
                return true;
            }
        }
        return false;
    };
    for (size_t e = 0; e < entries.size(); ++e) {
        QSet<QChar> visited;
        place(e, visited);
    }
    for (const Entry &entry : entries)
        if (entry.chosen >= 0)
            taken += entry.escaped[entry.chosen].toLower();
    for (const Entry &entry : entries) {
        // More entries than characters: WithMnemonic falls back to the first letter again.
        const QString marked = entry.chosen >= 0
                                   ? entry.escaped.left(entry.chosen) + QLatin1Char('&') +
                                         entry.escaped.mid(entry.chosen)
                                   : WithMnemonic(entry.escaped, taken);
        if (marked != entry.action->text())
            entry.action->setText(marked);
    }
}

void Install(QMenu *menu)
{
    if (menu->property("glossmithMnemonics").toBool())
        return;
    menu->setProperty("glossmithMnemonics", true);
    AssignMenu(menu);
    // Connected after the menu's own handlers, so captions they set are marked too.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        AssignMenu(menu);
        for (QAction *action : menu->actions())
            if (QMenu *sub = action->menu())
                Install(sub);
    });
    for (QAction *action : menu->actions())
        if (QMenu *sub = action->menu())
            Install(sub);
}

// A popup of its own (a context menu, not a menu of the bar or a submenu) opens with its first
// entry highlighted; menus of the bar do that already when opened by keyboard.
class FirstEntryHighlighter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu || menu->activeAction())
            return false;
        for (const QObject *owner : menu->menuAction()->associatedObjects())
            if (qobject_cast<const QMenu *>(owner) || qobject_cast<const QMenuBar *>(owner))
                return false;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible() && action->isEnabled()) {
                menu->setActiveAction(action);
                break;
            }
        }
        return false;
    }
};

} // namespace

QString WithMnemonic(const QString &caption, QString &taken)
{
    if (!MnemonicOf(caption).isNull())
        return caption;
    const QString escaped = EscapeLoneAmpersands(caption);
    const auto free = [&](qsizetype i) {
        const QChar c = escaped[i];
        return c.isLetterOrNumber() && !taken.contains(c.toLower());
    };
    qsizetype at = -1;
    for (qsizetype i = 0; i < escaped.size() && at < 0; ++i)
        if ((i == 0 || !escaped[i - 1].isLetterOrNumber()) && free(i) &&
            (i == 0 || escaped[i - 1] != QLatin1Char('&')))
            at = i;
    for (qsizetype i = 0; i < escaped.size() && at < 0; ++i)
        if (free(i) && (i == 0 || escaped[i - 1] != QLatin1Char('&')))
            at = i;
    // A caption of signs only ("?") takes its first sign.
    if (at < 0 && !escaped.isEmpty() && escaped[0] != QLatin1Char('&') && !escaped[0].isSpace() &&
        !taken.contains(escaped[0]))
        at = 0;
    // More entries than characters (a long list of checks): the first letter again; the
    // menu's key then steps through the entries that share it.
    for (qsizetype i = 0; i < escaped.size() && at < 0; ++i)
        if (escaped[i].isLetterOrNumber() && (i == 0 || escaped[i - 1] != QLatin1Char('&')))
            at = i;
    if (at < 0)
        return escaped;
    taken += escaped[at].toLower();
    return escaped.left(at) + QLatin1Char('&') + escaped.mid(at);
}

QString WithoutMnemonic(const QString &caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

void HighlightFirstEntries()
{
    if (qApp->property("glossmithFirstEntry").toBool())
        return;
    qApp->setProperty("glossmithFirstEntry", true);
    qApp->installEventFilter(new FirstEntryHighlighter(qApp));
}

void InstallMnemonics(QMenuBar *bar)
{
    HighlightFirstEntries();
    // F10 opens the first menu, as on other desktops; the arrow keys go on from there.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    f10->setObjectName(QStringLiteral("MenuBarKey"));
    f10->setWhatsThis(QStringLiteral("Opens the first menu"));
    QObject::connect(f10, &QShortcut::activated, bar, [bar] {
        for (QAction *action : bar->actions()) {
            if (action->isVisible() && action->isEnabled()) {
                bar->setActiveAction(action);
                return;
            }
        }
    });
    QString taken;
    const QList<QAction *> menus = bar->actions();
    for (const QAction *action : menus) {
        const QChar used = MnemonicOf(action->text());
        if (!used.isNull())
            taken += used;
    }
    for (QAction *action : menus) {
        QMenu *menu = action->menu();
        if (!menu)
            continue;
        menu->setTitle(WithMnemonic(menu->title(), taken));
        Install(menu);
    }
}

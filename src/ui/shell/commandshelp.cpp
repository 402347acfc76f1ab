#include "commandshelp.h"
#include "featureshelp.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {
// The commands the help document describes in its own words.
const QStringList DocumentedCommands = {QStringLiteral("SelectLanguage1"),
                                        QStringLiteral("SaveTargetLanguage1"),
                                        QStringLiteral("SaveTargetLanguageas1"),
                                        QStringLiteral("Properties1"),
                                        QStringLiteral("Quit1"),
                                        QStringLiteral("Search"),
                                        QStringLiteral("SearchNext"),
                                        QStringLiteral("Replace"),
                                        QStringLiteral("NextEmpty1"),
                                        QStringLiteral("GermanEnglish1"),
                                        QStringLiteral("GermanFrench1"),
                                        QStringLiteral("UpdateallLNGfile1"),
                                        QStringLiteral("Help"),
                                        QStringLiteral("About1")};

// A caption as read: without the "&" of its mnemonic.
QString Plain(const QString &caption)
{
    QString text = caption;
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// One shortcut as keys to press: "<kbd>Ctrl</kbd>+<kbd>G</kbd>".
QString KeyText(const QKeySequence &shortcut)
{
    QStringList keys;
    for (int i = 0; i < shortcut.count(); ++i) {
        const QString chord = QKeySequence(shortcut[i]).toString(QKeySequence::NativeText);
        // "Ctrl++" is Ctrl and the plus key.
        QStringList parts = chord.split(QLatin1Char('+'));
        if (chord.endsWith(QStringLiteral("++"))) {
            parts.removeLast();
            parts.last() = QStringLiteral("+");
        }
        for (QString &part : parts)
            part = QStringLiteral("<kbd>%1</kbd>").arg(part.toHtmlEscaped());
        keys << parts.join(QLatin1Char('+'));
    }
    return keys.join(QLatin1Char(' '));
}

QString AllKeys(const QList<QKeySequence> &shortcuts)
{
    QStringList all;
    for (const QKeySequence &shortcut : shortcuts)
        all << KeyText(shortcut);
    return all.join(QStringLiteral(", "));
}

QString Keys(const QAction &action)
{
    const QString keys = AllKeys(action.shortcuts());
    return keys.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(keys);
}

// Every command of the menus, depth first, with the path of menus that leads to it.
struct MenuCommand
{
    const QAction *action;
    QString path; // "Search > Find Next"
};

void CollectCommands(const QMenu &menu, const QString &path, QList<MenuCommand> &out)
{
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString caption = path + Plain(action->text());
        out.append({action, caption});
        if (const QMenu *sub = action->menu())
            CollectCommands(*sub, caption + QStringLiteral(" > "), out);
    }
}

QList<MenuCommand> MenuCommands(const QMainWindow &window)
{
    QList<MenuCommand> commands;
    for (const QAction *entry : window.menuBar()->actions())
        if (const QMenu *menu = entry->menu(); menu && entry->isVisible())
            CollectCommands(*menu, Plain(entry->text()) + QStringLiteral(" > "), commands);
    return commands;
}

// The table of every shortcut: each menu command that has one, in menu order, then the
// window's own keys that are no menu command (those that say what they do). Keys that do
// the same for a run of numbers stand on one line.
QString ShortcutTable(const QMainWindow &window)
{
    QList<std::pair<QString, QString>> rows; // keys, what they do
    for (const MenuCommand &command : MenuCommands(window))
        if (!command.action->shortcuts().isEmpty())
            rows.append({AllKeys(command.action->shortcuts()),
                         QStringLiteral("<b>%1</b>").arg(command.path.toHtmlEscaped())});
    QString lastWhat;
    QString firstKeys;
    for (const QShortcut *shortcut : window.findChildren<QShortcut *>()) {
        if (shortcut->whatsThis().isEmpty() || shortcut->key().isEmpty())
            continue;
        const QString what = shortcut->whatsThis().toHtmlEscaped();
        const QString keys = KeyText(shortcut->key());
        if (what == lastWhat && !rows.isEmpty()) {
            rows.last().first = firstKeys + QStringLiteral(" &hellip; ") + keys;
            continue;
        }
        rows.append({keys, what});
        lastWhat = what;
        firstKeys = keys;
    }
    QString html = QStringLiteral(
        "<h2 id=\"shortcuts\">All shortcuts</h2>\n"
        "<p>Every command that has a shortcut, as the menus have it now. The keys that move "
        "between rows are under <a href=\"#keys\">Keys</a>.</p>\n<table>\n"
        "<tr><th>Key</th><th>Command</th></tr>\n");
    for (const auto &[keys, what] : rows)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(keys, what);
    return html + QStringLiteral("</table>\n");
}

// How a feature page names a command: its menu path and its keys, as they are now.
QString CommandReference(const QList<MenuCommand> &commands, const QString &name)
{
    for (const MenuCommand &command : commands)
        if (command.action->objectName() == name ||
            (command.action->menu() && command.action->menu()->objectName() == name))
            return QStringLiteral("<b>%1</b>%2")
                .arg(command.path.toHtmlEscaped(), Keys(*command.action));
    return {};
}

// What a command does, when it says more than its caption.
QString Explanation(const QAction &action)
{
    QString tip = action.statusTip();
    if (tip.isEmpty() && action.toolTip() != Plain(action.text()))
        tip = action.toolTip();
    return tip.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QString Entries(const QMenu &menu, const QString &path)
{
    QString html;
    for (QAction *action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible() ||
            DocumentedCommands.contains(action->objectName()))
            continue;
        const QString caption = path + Plain(action->text());
        if (QMenu *sub = action->menu()) {
            // A submenu of switches (the checks) is named with its entries, not one by one.
            QStringList names;
            for (QAction *item : sub->actions())
                if (!item->isSeparator())
                    names << Plain(item->text()).toHtmlEscaped();
            html += QStringLiteral("<dt><b>%1</b></dt><dd>%2</dd>\n")
                        .arg(caption.toHtmlEscaped(), names.join(QStringLiteral(", ")));
            continue;
        }
        html += QStringLiteral("<dt><b>%1</b>%2</dt><dd>%3</dd>\n")
                    .arg(caption.toHtmlEscaped(), Keys(*action), Explanation(*action));
    }
    return html;
}

// The menu command that shows a panel: the one named as the panel is.
const QAction *PanelCommand(const QMainWindow &window, const QDockWidget &dock)
{
    for (const QMenu *menu : window.menuBar()->findChildren<QMenu *>())
        for (const QAction *action : menu->actions())
            if (!action->menu() && Plain(action->text()) == dock.windowTitle())
                return action;
    return nullptr;
}
} // namespace

QString CommandsHelp(const QMainWindow &window)
{
    const QList<MenuCommand> commands = MenuCommands(window);
    QString html = ShortcutTable(window) + FeaturesHelp([&commands](const QString &name) {
                       return CommandReference(commands, name);
                   });
    html += QStringLiteral("<h2 id=\"ourcommands\">More commands</h2>\n");
    for (QAction *entry : window.menuBar()->actions()) {
        const QMenu *menu = entry->menu();
        if (!menu || !entry->isVisible())
            continue;
        const QString entries = Entries(*menu, QString());
        if (entries.isEmpty())
            continue;
        html += QStringLiteral("<h3>%1 menu</h3>\n<dl>\n%2</dl>\n")
                    .arg(Plain(entry->text()).toHtmlEscaped(), entries);
    }
    html += QStringLiteral("<h2 id=\"panels\">Panels</h2>\n<dl>\n");
    for (const QDockWidget *dock : window.findChildren<QDockWidget *>()) {
        // The panel says what it holds through its view's description.
        const QWidget *body = dock->widget();
        const auto *view = qobject_cast<const QAbstractScrollArea *>(body);
        if (!view && body)
            view = body->findChild<QAbstractScrollArea *>();
        const QString about = view ? view->accessibleDescription() : QString();
        const QAction *command = PanelCommand(window, *dock);
        html += QStringLiteral("<dt><b>%1</b>%2</dt><dd>%3</dd>\n")
                    .arg(dock->windowTitle().toHtmlEscaped(), command ? Keys(*command) : QString(),
                         about.toHtmlEscaped());
    }
    html += QStringLiteral("</dl>\n");
    return html;
}

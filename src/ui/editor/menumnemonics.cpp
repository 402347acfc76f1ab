#include "menumnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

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
    for (QAction *action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        const QString marked = WithMnemonic(action->text(), taken);
        if (marked != action->text())
            action->setText(marked);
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

} // namespace

QString WithMnemonic(const QString &caption, QString &taken)
{
    if (!MnemonicOf(caption).isNull())
        return caption;
    QString escaped = caption;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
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

void InstallMnemonics(QMenuBar *bar)
{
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

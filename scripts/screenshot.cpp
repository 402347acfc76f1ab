// Draws the README's picture of the editor: the window on the sample pair, all its menus in the
// menu bar and one of them open. Run through scripts/screenshot.sh, which lays out the program
// folder; it runs on the offscreen platform, so it needs no display.
//
//   screenshot <program folder> <output.png> [menu object name] [WxH|asis] [action...]
//
// WxH sizes the main window (default 900x560; "asis" keeps the size the window chose itself).
// Each named action (Problems1, Statistics1, ...) is triggered before the picture; every other
// window it opens is saved beside the output as <output>-<window object name>.png.
#include "ui/shell/editorwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTableView>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: screenshot <program folder> <output.png> [menu]\n");
        return 64;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString menuName = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("Edit1");

    const QString size = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("900x560");
    QStringList actions;
    for (int i = 5; i < argc; ++i)
        actions << QString::fromLocal8Bit(argv[i]);

    auto window = CreateEditorWindow(QDir(folder).filePath(QStringLiteral("glossmith")));
    if (size != QLatin1String("asis")) {
        const QStringList wh = size.split(QLatin1Char('x'));
        window->resize(wh.value(0).toInt(), wh.value(1).toInt());
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()) ||
        !QTest::qWaitFor([&] { return window->formShowDone(); }, 10000) ||
        window->endedAtStartup()) {
        std::fprintf(stderr, "the editor did not open the sample pair in %s\n", argv[1]);
        return 1;
    }
    window->grid()->selectRow(3);
    QTest::qWait(200);
    for (const QString &name : actions) {
        QAction *action = window->findChild<QAction *>(name);
        if (!action) {
            std::fprintf(stderr, "the window has no action %s\n", qPrintable(name));
            return 1;
        }
        action->trigger();
        QTest::qWait(300);
    }
    QTest::qWait(500);
    const QString base = output.endsWith(QLatin1String(".png")) ? output.chopped(4) : output;
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window.get() || !other->isVisible() || qobject_cast<QMenu *>(other))
            continue;
        const QString file = base + QLatin1Char('-') + other->objectName() + QStringLiteral(".png");
        if (other->grab().save(file))
            std::printf("%s: %dx%d\n", qPrintable(file), other->width(), other->height());
    }

    QImage shot = window->grab().toImage();
    // "Search1/Checks1": the submenu of that entry drawn beside its menu.
    const QString subName = menuName.section(QLatin1Char('/'), 1);
    QMenu *menu = window->menuBar()->findChild<QMenu *>(menuName.section(QLatin1Char('/'), 0, 0));
    if (!menu) {
        std::fprintf(stderr, "the window has no menu %s\n", qPrintable(menuName));
        return 1;
    }
    // The open menu is a window of its own: drawn where it would drop down.
    const QRect title = window->menuBar()->actionGeometry(menu->menuAction());
    const QPoint at = window->menuBar()->mapTo(window.get(), title.bottomLeft());
    menu->popup(window->mapToGlobal(at));
    QTest::qWait(200);
    QPainter painter(&shot);
    painter.drawImage(at, menu->grab().toImage());
    if (!subName.isEmpty()) {
        QAction *entry = window->findChild<QAction *>(subName);
        if (!entry || !entry->menu()) {
            std::fprintf(stderr, "the menu has no submenu %s\n", qPrintable(subName));
            return 1;
        }
        emit entry->menu()->aboutToShow();
        const QPoint subAt = at + QPoint(menu->width() - 4, menu->actionGeometry(entry).top());
        entry->menu()->popup(window->mapToGlobal(subAt));
        QTest::qWait(200);
        painter.drawImage(subAt, entry->menu()->grab().toImage());
        entry->menu()->hide();
    }
    painter.end();
    menu->hide();

    if (!shot.save(output)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %dx%d\n", argv[2], shot.width(), shot.height());
    return 0;
}

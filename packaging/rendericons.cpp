// Renders the program's icon as PNG files for the desktop's icon theme, from the same drawing
// the program paints at run time: rendericons <folder> <size>... writes
// <folder>/<size>x<size>/glossmith.png.
#include "ui/shell/appicon.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: rendericons <folder> <size>...\n");
        return 2;
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        const int size = args[i].toInt();
        const QString folder = args[1] + QStringLiteral("/%1x%1").arg(size);
        const QString file = folder + QStringLiteral("/glossmith.png");
        if (size <= 0 || !QDir().mkpath(folder) || !GlossmithPixmap(size).save(file, "PNG")) {
            std::fprintf(stderr, "rendericons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

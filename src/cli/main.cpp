#include "clicommands.h"
#include "core/langfiles/largefileheap.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    UseHugePagesForLargeFiles(argv);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = RunCli(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}

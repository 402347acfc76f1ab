#include "clicommands.h"
#include "core/editor/settingslocation.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The editor's name: the memory and the word lists are the editor's own.
    QCoreApplication::setApplicationName(ApplicationName());
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = RunCli(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}

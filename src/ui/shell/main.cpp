#include "appicon.h"
#include "core/editor/settingslocation.h"
#include "editorwindow.h"

#include <QApplication>

#include <cstdio>

namespace {
// The editor is a window program; without a display Qt would abort with a terse message.
bool DisplayAvailable()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
} // namespace

int main(int argc, char *argv[])
{
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "Glossmith is a window program and needs a graphical display, but none is "
                     "set (DISPLAY is empty).\nRun it on a desktop, or under a virtual display: "
                     "xvfb-run -a %s\n",
                     argc > 0 ? argv[0] : "glossmith");
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplicationName());
    QApplication::setWindowIcon(GlossmithIcon());

    // The windows, each created once, in this order; the main window's closing ends the
    // program. Its EditorSession starts with EditorVersion (the project's version) and empty
    // texts.
    const std::unique_ptr<EditorWindow> mainForm =
        CreateEditorWindow(QCoreApplication::applicationFilePath());

    // Ends the message loop only: closing would write the settings.
    QObject::connect(mainForm.get(), &EditorWindow::startupEnded, &app,
                     [] { QCoreApplication::exit(0); });
    mainForm->show();
    return app.exec();
}

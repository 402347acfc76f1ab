#pragma once

#include <QTemporaryDir>

// Gives the test process a home and XDG folders of its own, removed when it ends: lock files,
// the memory, journals and Qt's test-mode folders never touch the user's, and two builds'
// tests running at once never share them. Set up before the application object, so Qt reads
// these paths; child processes (glossmith-cli) inherit them.
class PrivateHome
{
public:
    PrivateHome();

private:
    QTemporaryDir m_dir;
};

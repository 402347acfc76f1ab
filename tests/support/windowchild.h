#pragma once

#include <QAction>
#include <QObject>
#include <QString>

// A control or feature of a window, found by its type and object name. A test that asks for
// one the window lacks ends at once with its name, instead of following a null pointer.
template <typename T> T *Child(const QObject &window, const QString &name)
{
    T *child = window.findChild<T *>(name);
    if (!child)
        qFatal("the window has no %s named \"%s\"", T::staticMetaObject.className(),
               qPrintable(name));
    return child;
}

// A menu command by its object name.
inline QAction *Action(const QObject &window, const QString &name)
{
    return Child<QAction>(window, name);
}

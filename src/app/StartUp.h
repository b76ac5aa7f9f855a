#pragma once

#include <QStringList>

#include <exception>

// What the command line asks for. Only the first argument is looked at: "-rootpath <folder>"
// writes the access-rights unit and ends, "-compname <name>" sets the device name.
struct TStartArgs
{
    QString rootPath;
    QString compName;
};
// args without the program name.
TStartArgs ParseStartArgs(const QStringList &args);

// The text the application's error display shows for an error that reached the GUI thread's
// top: for a server answer with status 500 the server's own error text.
QString ApplicationErrorText(const std::exception &e);

// Shows errors that reach the top of the GUI thread in the program's dialog.
void InitOnException();

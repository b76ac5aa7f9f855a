#pragma once

#include <QString>

// The device as the server sees it: its name at login and in the web-service discovery, and a
// short description.
struct TDeviceInfo
{
    QString Model;
    QString OSName;
    QString OSVersion;
};

// Replaces the computer name as the device name when not empty ("-compname"). Written once at
// start-up before any worker thread exists; read from every thread afterwards. Every request
// that names the device (login, workplace registration, discovery) takes GetDeviceName().
void SetDebugComputerName(const QString &name);
QString DebugComputerName();

// DebugComputerName when set, else the machine's short network name (at most 15 characters).
QString GetDeviceName();
// Model "Unknown", the operating system's name and its major version.
TDeviceInfo GetDeviceInfo();

// The application identifier the web-service discovery sends.
QString AppIDParam();

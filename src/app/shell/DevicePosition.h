#pragma once

#include <QObject>

// The device's position source for the main form: the platform's (Qt Positioning), or a recorded
// NMEA file played back where "Settings.ini" names one in [Karte] NmeaFile (a desktop has no
// position source of its own). Started once, on first use; it lives as long as its parent. GUI
// thread only.
class TDevicePosition : public QObject
{
    Q_OBJECT

public:
    explicit TDevicePosition(QObject *parent);

    // Starts the source once; false when the device has none.
    bool Start();

Q_SIGNALS:
    // A valid position the source reported.
    void PositionUpdated(double latitude, double longitude);

private:
    bool fstarted = false;
};

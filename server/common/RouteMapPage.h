#pragma once

#include "core/ServerCore.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The map service's route page, which this server plays at "/maps" for a GET with "saddr" and
// "daddr" as the client sends them: it shows both as text and offers the hand-over to a map app
// ("intent://"). Nothing for another path.
std::optional<WebshopPage> RouteMapPageFor(const QString &path, const QByteArray &query);

// The map service's script library at "/maps/api/js", which the technicians' map page loads: a
// stand-in with the objects and calls that page makes (map, position, bounds, marker, info
// window, click listener). Markers are elements of the page: each shows its position and, once
// its info window is open, its caption; the stand-in opens every one when the map fits its
// bounds, and the page's title then names the markers shown. Nothing for another path.
std::optional<WebshopPage> MapScriptFor(const QString &path);

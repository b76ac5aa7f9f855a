#pragma once

#include "core/ServerCore.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The map service's route page, which this server plays at "/maps" for a GET with "saddr" and
// "daddr" as the client sends them: it shows both as text and offers the hand-over to a map app
// ("intent://"). Nothing for another path.
std::optional<WebshopPage> RouteMapPageFor(const QString &path, const QByteArray &query);

#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QList>
#include <QString>

// The interfaces that screens of many areas share, so that every area's door can name a screen
// with them. The typed names themselves live in the doors (src/doors/<area>/<Area>Door.h) of the
// areas that implement the screens.

// A screen that sets itself up without anything from its opener.
class IInitScreen
{
public:
    virtual ~IInitScreen() = default;
    virtual void Init() = 0;
};

// A screen that shows one document or page given by a local path or a web address.
class IAddressScreen
{
public:
    virtual ~IAddressScreen() = default;
    virtual void Init(const QString &address) = 0;
};

// A screen that shows an HTML text (from the server) without running its scripts.
class IHtmlScreen
{
public:
    virtual ~IHtmlScreen() = default;
    virtual void InitHTML(const QString &html) = 0;
};

// A search screen started with a search text ("" for an empty search); with
// openDetailAfterSearch a search that finds one row opens its detail at once.
class ISearchScreen
{
public:
    virtual ~ISearchScreen() = default;
    virtual void InitSearch(const QString &text, bool openDetailAfterSearch) = 0;
};

// A screen started with a list of article numbers (empty for none).
class IArtikelListScreen
{
public:
    virtual ~IArtikelListScreen() = default;
    virtual void InitArtikel(const QList<int> &artnrs) = 0;
};

#pragma once

#include "gui/framework/ScreenName.h"

#include <QString>

class MemTable;

// The screens that the article's action panel and procurement panel open for an article,
// with the interfaces through which they are initialised (the card indexes are in
// ArtikelCardFrames.h, the warehouse information in the logistics door, the service platform in
// the workshop door). The screens live in their own areas; a screen that is not registered
// leaves its button out. Screens loaded with the article number alone (the monthly sales, the
// branch stock, the shelf-label pairing) are reached through IFrameDetail
// (gui/framework/VelkoraInterfaces.h) by class name.

// The articles linked with one article (accessories, services, ...), in the sales area.
// AEnableSelect gives the rows check boxes and quantities; viewers open it without.
class IVerbundeneArtikelScreen
{
public:
    virtual ~IVerbundeneArtikelScreen() = default;
    virtual void Init(int artnr, bool AEnableSelect) = 0;
};

// The documents attached to a record, shown from their rows.
class IDocumentViewScreen
{
public:
    virtual ~IDocumentViewScreen() = default;
    virtual void Init(const MemTable &documents) = 0;
};

inline const TScreenName<IVerbundeneArtikelScreen> kVerbundeneArtikelScreen("TVerbundeneArtikelFr");
inline const TScreenName<IDocumentViewScreen> kDocumentViewScreen("TDocumentViewFr");

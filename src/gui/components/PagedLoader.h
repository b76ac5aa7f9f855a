#pragma once

#include "gui/components/Loadable.h"
#include "gui/framework/ServicesFr.h"
#include "platform/MemTable.h"

#include <QPointer>

#include <memory>

// One page of a paged search: the rows and whether the server has further pages.
struct TLoadedPage
{
    std::unique_ptr<MemTable> data;
    bool more = false;
};

// Fetches page `page` (counted from 1) on a worker thread; sets `more` when further pages exist.
using TPageDemand = std::function<std::unique_ptr<MemTable>(int page, bool &more)>;
// Fills the control with a page that arrived (GUI thread); the table is valid during the call.
using TPageFinished = std::function<void(MemTable &data)>;
// Runs on the GUI thread each time page `page` is asked for and returns the work that fetches it,
// so that a screen can take a copy of its request state at that moment instead of letting the
// worker read fields the GUI thread may change meanwhile.
using TPageComposer = std::function<TPageDemand(int page)>;

// The screen base's paged loader: clears a grid or list that the screen owns, loads page 1 as a
// background call of the screen, and loads the next page each time the control draws its last
// row while it is neither working nor all loaded. A page that arrives after the control was
// cleared again (a new search) is dropped. Failures go to the screen's failure display.
void LoadComponent(TServicesFr *frame, ILoadable *ALoadable, TPageDemand workDemand,
                   const QString &workname, TPageFinished workfinished);
// The same, with each page's work composed on the GUI thread when the page is asked for.
void LoadComposedComponent(TServicesFr *frame, ILoadable *ALoadable, TPageComposer composer,
                           const QString &workname, TPageFinished workfinished);

#include "gui/blocks/ArtikelPicker.h"

#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/ShellScreens.h"

TServicesFr *ArtikelPicker::Open(IScreenHost &host, std::function<void(IArtikelPicker &)> init)
{
    // The search is opened under its typed name, so the access check and the screen stack are
    // the shell's as for every other opening; the picker interface is the same object.
    return host.Open<ISearchScreen>(kArtikelSucheScreen,
                                    [init = std::move(init)](ISearchScreen &screen) {
                                        if (auto *picker = dynamic_cast<IArtikelPicker *>(&screen))
                                            if (init)
                                                init(*picker);
                                    });
}

IArtikelPicker *ArtikelPicker::Create(QWidget *owner)
{
    TServicesFr *screen
            = TScreenRegistry::Instance().Create(kArtikelSucheScreen.ClassName(), owner);
    auto *picker = dynamic_cast<IArtikelPicker *>(screen);
    if (screen && !picker)
        delete screen; // a stand-in without the picker interface is of no use to an embedder
    return picker;
}

#pragma once

#include <QList>

#include <functional>

// The articles that a paired companion device has sent to this one for synchronisation. The
// tethering module keeps them for the run; the article list of the "Tethering" tab reads them
// and wants to hear of each new one.
class IReceivedArtikel
{
public:
    using TReceiveNewArtikelEvent = std::function<void(int AArtNr)>;

    virtual ~IReceivedArtikel() = default;

    // The article numbers received so far, oldest first.
    virtual QList<int> ArtNrList() const = 0;
    // Forgets the first occurrence of the number (the user deleted its row), so that it does not
    // come back at the next load.
    virtual void RemoveArtNr(int AArtNr) = 0;
    // The one receiver of new article numbers; a later one replaces it, an empty one clears it.
    // The receiver must outlive its registration or guard itself (capture a QPointer).
    virtual void SetOnNewArtikelReceived(TReceiveNewArtikelEvent handler) = 0;
};

// The program's received articles; null before the tethering module exists. Not owned.
IReceivedArtikel *ReceivedArtikel();
void SetReceivedArtikel(IReceivedArtikel *source);

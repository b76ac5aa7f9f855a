#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"

#include <QImage>
#include <QSet>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class TMListView;
class TScanCodeQueue;
class TSwipeToDelete;

// A parcel service's logo as the loading lists show it: decoded as a picture and nothing else,
// refused when its stated size is beyond kMaxLogoSide in either direction, and fitted into
// side x side. A null image for anything else.
QImage DecodeLogo(const QByteArray &bytes, int side);

// The loading lists of the parcel services: the saved lists, a new list for a chosen service,
// and the shipment numbers of one list, added by scan and removed by deleting a row. Every change
// goes to the server at once; the screen shows a change once the server has accepted it.
// GUI thread only.
class TLadeListenFr : public TVelkoraFr, public IInitScreen
{
    Q_OBJECT

public:
    static constexpr int kMaxLogoSide = 2048;

    explicit TLadeListenFr(QWidget *owner = nullptr);

    void Init() override;

    int CurrentListNr() const { return FCurrentListNr; }
    int Count() const { return FCount; }
    int Page() const;

    void NeueLadelisteClick();
    void AendernClick();
    void PaketDienstClick(int pdid);
    // Deletes the shipment row on the server, then on the screen.
    void DeleteSendungsNr(int row);
    // The shipment numbers top to bottom.
    QStringList SendungsNummern() const;

    QLabel *lblBadge;
    QLabel *lblTitle;
    QLabel *lblCount;
    QPushButton *btnFertig;
    QPushButton *btnRefresh;
    QStackedWidget *TabControl1;
    TMListView *lvLadelisten;
    QPushButton *btnNeu;
    QPushButton *btnAendern;
    QScrollArea *sbPaketDienste;
    QWidget *RPaketDienste;
    QLineEdit *ESendungsNr;
    QPushButton *btnCamera;
    TMListView *lvSendungsNr;

private:
    QWidget *BuildListsPage();
    QWidget *BuildServicesPage();
    QWidget *BuildShipmentsPage();
    bool CheckRight();
    void SetPage(int page);
    void LoadLadelisten();
    void LogoWanted(int index);
    void LoadPaketDienste();
    void OpenList(int listnr);
    void SendungScanned(const QString &text);
    void InsertSendungsNr(const QString &nr);
    void ShowCount();
    void CameraClick();

    int FCurrentListNr = 0;
    int FPDID = 0;
    int FCount = 0;
    int fPaketDienste = 0;
    bool fCreating = false;
    bool fServicesLoading = false;
    int fListsSeq = 0;
    QSet<QString> fDeleting;
    QGridLayout *fTiles;
    TScanCodeQueue *fScans;
    TSwipeToDelete *fSwipe;
};

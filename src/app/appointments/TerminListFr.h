#pragma once

#include "app/appointments/TerminListRules.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "gui/components/ListView.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "shared/VelkoraTypen.h"

#include <QPoint>

#include <atomic>
#include <functional>
#include <memory>

class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
enum class TDialogResult;

// The card list: tells its screen of every card it is about to draw, so that the screen can
// fetch the card's details the first time, and remembers where a tap went down.
class TTerminCardListView : public TMListView
{
    Q_OBJECT

public:
    using TMListView::TMListView;
    std::function<void(int index)> OnUpdateObjects;
    QPoint PressPos() const { return fPressPos; }

    void PaintItem(QPainter *painter, const QStyleOptionViewItem &option, int index) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPoint fPressPos;
};

// The appointments of one staff member from a date on, one card each: category, time, customer
// with address and phone, the linked document or workshop order with its articles and booked
// time, and the note. A card's details are fetched when it is first drawn; taps on its icons
// call the customer, show the route, open the working time, start a document, mail the workshop
// order, or open the linked records.
class TTerminListFr : public TVelkoraFr, public ITerminListScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    explicit TTerminListFr(QWidget *owner = nullptr);

    // ITerminListScreen
    void Init() override;
    void Init(int vnr, const QString &komplettname, double date) override;
    void SetOnBack(std::function<void(int vnr, double date)> handler) override;
    // IHandleBackButton
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    QString FrameCaption() override;

    // The list is read again from the date field.
    void LoadTerminList();
    // A tap at (x, y) inside card index.
    void lvTerminItemClickEx(int index, double x, double y);
    // The document-type picker's choice.
    void BelegartSelected(TVerkaufTyp typ, const QString &caption);
    void NewBelegCreated(int rechnr);
    void BackFromArbeitsZeit();
    // The places the tap regions of a card depend on.
    TerminListRules::TCardGeometry CardGeometry() const;
    int SelectedCard() const { return fSelected; }
    int VNR() const { return FVNR; }

    QWidget *pnlTop;
    QDateEdit *DateEdit1;
    QPushButton *rctName;
    QLabel *lblName;
    QPushButton *btnRefresh;
    QPushButton *btnKalender;
    TTerminCardListView *lvTermin;
    QFrame *mvBelegart;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitLVLayout();
    void lvTerminUpdateObjects(int index);
    void FillCard(int index, MemTable &rows);
    void LoadFolge(int index, int nr, int rechnr, int repnr);
    void LoadBelegZeit(int index, int rechnr);
    void LoadWerkstattZeit(int index, int repnr);
    // Whether an answer for card index of load generation gen still belongs to a shown card.
    bool CardAlive(int generation, int index) const;
    // Notes the rows the list shows now in fShownRows.
    void NoteShownRows();
    QVariant Card(int index, const char *key) const;
    int CardInt(int index, const char *key) const;
    void SetCard(int index, const char *key, const QVariant &value);
    void SetImage(int index, const char *key, const QString &imageName);
    void ShowBelegartPopover();
    void DoPhoneCall(TDialogResult res);
    void PrintPDFAndSendEmail();
    void OpenArbeitszeit(int index);
    void rctNameClick();
    void btnKalenderClick();

    int FVNR = 0;
    int FNewBelegKundNr = 0;
    bool FIsLoading = false;
    // A load asked for while one ran: it runs when that one ends, so the list follows the date.
    bool fLoadPending = false;
    // Counts the loads; answers for cards of an earlier load are dropped.
    int fLoadGeneration = 0;
    int fSelected = -1;
    bool fBelegartReady = false;
    // The first and last row the list shows, read by the workers: a card's details that waited
    // in the queue until the card scrolled away are not fetched (a fast scroll over hundreds of
    // cards would keep the workers busy with cards nobody sees); the card fetches them when it
    // is drawn again.
    struct TShownRows
    {
        std::atomic<int> first{0};
        std::atomic<int> last{-1};
    };
    std::shared_ptr<TShownRows> fShownRows = std::make_shared<TShownRows>();
    std::function<void(int vnr, double date)> FOnBack;
};

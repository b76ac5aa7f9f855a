/*
 * Declares a screen that is both a TVelkoraFr widget and an IServiceTerminScreen, so a caller can
 * drive it through the interface alone. The caller sets the two handlers and passes the customer
 * and the time needed to Init(). Mode, times, duration and appointment number are kept as plain
 * members and read back through the const getters, which compute nothing.
 */
#pragma once

#include "doors/appointments/AppointmentsDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QVariant>

#include <vector>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class TPlanner;

// A service appointment for a sales document: a new one, placed by tapping a staff member's
// free time on a day, or one of the customer's existing appointments. The result goes to the
// caller through one of the two events; the caller closes the screen.
class TServiceTerminFr : public TVelkoraFr, public IServiceTerminScreen
{
    Q_OBJECT

public:
    explicit TServiceTerminFr(QWidget *owner = nullptr);

    // IServiceTerminScreen
    void Init(const TNullableInteger &kundnr, double zeitBedarf) override;
    // Holds one handler per event: a second call replaces the first.
    void SetOnTerminCreated(TTerminEvent handler) override { fOnTerminCreated = handler; }
    void SetOnTerminUsed(TTerminEvent handler) override { fOnTerminUsed = handler; }

    // True from construction on, so a screen without any choice yet already reports the
    // new-appointment mode.
    bool IsNewTerminMode() const { return fIsNewTerminCreated; }
    double Von() const { return fVon; }
    double Bis() const { return fBis; }
    // Stored on its own and not derived from Von() and Bis(); code that changes one of the three
    // must keep the others in step.
    double Dauer() const { return fDauer; }
    int TerminNr() const { return fTerminNr; }

    QDateEdit *DateEdit1 = nullptr;
    QPushButton *btnPersListToggle = nullptr;
    QPushButton *RLeft = nullptr;
    QPushButton *RRight = nullptr;
    QPushButton *RZoom = nullptr;
    TPlanner *TMSFMXPlanner1 = nullptr;
    QWidget *rectMitarbeiter = nullptr;
    QCheckBox *ckbAktFil = nullptr;
    QListWidget *lvGruppe = nullptr;
    QListWidget *lvMitarbeiter = nullptr;
    QPushButton *btnUseTermin = nullptr;
    QTableWidget *gridTermin = nullptr;
    QWidget *rectTop = nullptr;
    QLineEdit *editExtBelegNr = nullptr;
    QLineEdit *editInfo = nullptr;
    QLineEdit *editArbZeit = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DateEdit1Change();
    void LoadGruppen();
    void LoadPersonal(int gruppenr);
    void LoadTermine();
    void LoadKundenTerminen();
    void SelectCell(double start);
    void TakeArbZeit();
    void btnUseTerminClick();
    void btnOKClick();

    struct TKundenTermin
    {
        int id = 0;
        double datum = 0;
    };

    bool fIsNewTerminCreated = true;
    double fVon = 0;
    double fBis = 0;
    QVariant fKundNr;
    int fTerminNr = 0;
    int fVNR = 0;
    double fDauer = 0;
    bool fCreating = false;
    std::vector<TKundenTermin> fKundenTermine;
    // Separate counters, so advancing one leaves the others as they are.
    int fgruppenGeneration = 0;
    int fpersonalGeneration = 0;
    int ftermineGeneration = 0;
    int fkundenGeneration = 0;
    TTerminEvent fOnTerminCreated;
    TTerminEvent fOnTerminUsed;
};

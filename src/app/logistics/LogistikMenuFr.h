#pragma once

#include "app/logistics/LogistikSettingsDM.h"
#include "doors/logistics/LogisticsDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QPushButton>

#include <vector>

class QLabel;
class QVBoxLayout;

// One entry of the logistics menu: a caption with a detail line below, tagged with its rights
// key.
class TLogistikMenuEntry : public QPushButton
{
    Q_OBJECT

public:
    TLogistikMenuEntry(const QString &caption, const QString &rightsKey, QWidget *parent);
    QString Caption() const;
    void SetCaption(const QString &text);
    QString Detail() const;
    void SetDetail(const QString &text);
    const QString &RightsKey() const { return frightsKey; }

private:
    QLabel *fcaption;
    QLabel *fdetail;
    QString frightsKey;
};

// The entry of warehouse logistics: logs the device in with a warehouse vehicle or out again,
// asks the server whether the warehouse runs without pallets and offers the tasks that the
// user's rights and the session allow. Every task but the loading list needs a vehicle; the
// entries' named rights are the tasks' only gate here (the put-away screen checks its own again).
// GUI thread only.
class TLogistikMenuFr : public TVelkoraFr, public IInitScreen
{
    Q_OBJECT

public:
    explicit TLogistikMenuFr(QWidget *owner = nullptr);

    // The start-up checks: without pallets, then (without a vehicle) the server's log-in.
    void Init() override;
    // A vehicle is now logged in (the log-in screen's event).
    void Fahrzeuglogged(int fahrzeugnr, const QString &aBarcode, const QString &aBez);
    void DoAutoLogin(int fahrzeugnr);
    void UpdateLayout();

    TLogistikMenuEntry *lbiAnmeldung;
    TLogistikMenuEntry *lbiEinlagerung;
    TLogistikMenuEntry *lbiUmlagerungBeauftrag;
    TLogistikMenuEntry *lbiUmlagerungNaschuebe;
    TLogistikMenuEntry *lbiUmlagManuell;
    TLogistikMenuEntry *lbiUmlagerungBlocklager;
    TLogistikMenuEntry *lbiKommission;
    TLogistikMenuEntry *lbiInformation;
    TLogistikMenuEntry *lbiInventur;
    TLogistikMenuEntry *lbiLadelisten;
    // Every entry in list order.
    std::vector<TLogistikMenuEntry *> Entries() const;

private:
    TLogistikMenuEntry *AddEntry(const QString &caption, const QString &rightsKey);
    // Whether the screen behind an entry is part of the program yet.
    bool Landed(const TLogistikMenuEntry *entry) const;
    void AskFahrzeugLogged();
    void AnmeldungClick();
    void AbmeldenCallback(TDialogResult res);
    void OpenUmlagerung(TUmlType kind);
    void NachschuebeClick();
    void OpenTask(const QString &className);

    QVBoxLayout *flist;
};

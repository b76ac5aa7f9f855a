#pragma once

#include "app/workshop/WerkstattFieldList.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

class MemTable;

// The intake wizard's rules without widgets: where its buttons lead, which buttons show, the
// texts it composes and the fields a new order is created with.
namespace AnnahmeRules {

// The steps of the wizard, in page order.
enum TStep {
    kKunde = 0,
    kChooseGeraet,
    kGeraet,
    kErrorInfo,
    kInfo,
    kNeedTermin,
    kTermin,
    kLieferAdresse,
    kFinish,
    kStepCount
};

// The caption of each step ("1/8 Kunde", ...).
QString StepCaption(int step);

// What "Weiter" needs to know of the order.
struct TOrderState
{
    int kundnr = 0;
    bool isaussen = false;
    bool artikelEmpty = true;
    int atyp = 0;
};

// The step "Weiter" leads to from step, or step itself with the hint in message.
int NextStep(int step, const TOrderState &order, QString &message);
// The step "Zurück" leads to from step on the main page.
int PreviousStep(int step, bool needTermin, bool isaussen);

struct TButtons
{
    bool weiter = false;
    bool kartei = false;
    bool speichern = false;
    bool serviceplattform = false;
};
// The bottom bar for the page shown: onMain false while a picker page is shown.
TButtons Buttons(bool onMain, int step, bool isKorvanisDB);

// A saved delivery address as one line; empty parts are left out with their separators.
QString LieferAdresseText(const QString &vorname, const QString &name, const QString &plz,
                          const QString &ort, const QString &strasse);

// The note on an insurance the device's sales position carries.
QString VersicherungText(const QDate &beginn, const QString &versicherung,
                         const QString &vertragsart);

// The appointment times as the confirmation step shows them ("Montag, 03. März 2025 09:30").
QString TerminZeit(const QDateTime &at);

// One row of the server's device-kind suggestions.
struct TVorschlag
{
    int atyp = 0;
    int gruppennr = 0;
    int gerartnr = 0;
    QString geraeteart;
};
// The first row (in the server's order) for the order type whose group is any of the article's
// four group levels; -1 for none.
int Vorschlag(const std::vector<TVorschlag> &rows, int atyp, const std::vector<int> &groups);

// The field list a new order is created with, from the wizard's record: today's date without
// time; the cost limit as plain German number text; wfADID 2 for field service, else 1.
std::vector<WerkstattFieldList::TEntry> IntakeFields(const MemTable &record, const QDate &today);

// How far a focused edit at itemTop (height itemHeight) in a list of listHeight scrolled by
// scroll must move up so the keyboard of keyboardHeight leaves it visible: the list's new top
// margin, or 0 when the edit already shows above the keyboard.
int KeyboardLift(int listHeight, int scroll, int itemTop, int itemHeight, int keyboardHeight);

} // namespace AnnahmeRules

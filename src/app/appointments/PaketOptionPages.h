#pragma once

#include "shared/BaseDSShared.h"
#include "shared/VelkoraTypen.h"
#include "shared/VerkaufDSShared.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// The two appointment pages of the delivery package manager: the delivery options with the
// staff day planner, and the appointment-container options with their day strip. The manager
// knows them only through these interfaces; a page not built yet stays empty and its getters
// answer null and "no container".

class ILieferOptionsPage
{
public:
    virtual ~ILieferOptionsPage() = default;
    virtual QWidget *Widget() = 0;
    // For the chosen parcel service (null without one); firstuse loads the defaults.
    virtual void Init(const QVariant &paketdienst, bool firstuse) = 0;
    virtual void UpdatePaketTermin(const QVariant &paketdienst) = 0;
    virtual TVerkaufVersandTyp GetComboTerminTyp() const = 0;
    virtual void SetComboTerminTyp(TVerkaufVersandTyp kind) = 0;
    virtual QVariant GetVon() const = 0;
    virtual QVariant GetBis() const = 0;
    virtual QVariant GetDauer() const = 0;
    virtual void SetVon(const QVariant &v) = 0;
    virtual void SetBis(const QVariant &v) = 0;
    virtual void SetDauer(const QVariant &v) = 0;
    // The staff ticked in the planner: staff number as text, name.
    virtual std::vector<std::pair<QString, QString>> GetVerkaufPersonal() const = 0;
    virtual void SetVerkaufPersonal(const std::vector<std::pair<QString, QString>> &personal) = 0;
};

class ITerminContainerPage
{
public:
    virtual ~ITerminContainerPage() = default;
    virtual QWidget *Widget() = 0;
    // Loads the containers; done runs after the answer (when given).
    virtual void Load(std::function<void()> done) = 0;
    virtual void SetOnLoad(std::function<void()> handler) = 0;
    // Where a day of the strip learns the minutes the document's other packages book on it.
    virtual void SetOtherPaketsSource(std::function<void(double, QHash<int, float> &)> source) = 0;
    virtual void SetContainerNr(const QVariant &nr) = 0;
    virtual QVariant GetContainerNr() const = 0;
    virtual void SetKategorie(const QVariant &kategorie) = 0;
    virtual QVariant GetKategorie() const = 0;
    // "Termin nach Vereinbarung" ticked.
    virtual bool NachVereinbarung() const = 0;
    virtual QString Memo() const = 0;
    virtual void SetMemo(const QString &text) = 0;
    virtual double DauerMinutes() const = 0;
    virtual void SetDauerMinutes(double minutes) = 0;
    // The day strip: its chosen day (null without one) and slot.
    virtual QVariant GetTermin() const = 0;
    virtual QVariant GetSelectedZeitRaum() const = 0;
    virtual void ResetStrip() = 0;
    virtual void InitStrip(const QVariant &container, const QVariant &von, double dauer,
                           const QVariant &zeitraum)
            = 0;
    virtual void UpdateDauerByArbeitswert(const std::vector<TArtikelItem *> &lieferartikel) = 0;
    virtual void UpdateKategorieByVersand(const QVariant &versandtyp) = 0;
};

// Makes the pages; the defaults make the empty pages.
struct TPaketOptionPageFactories
{
    std::function<std::unique_ptr<ILieferOptionsPage>(QWidget *parent)> lieferOptions;
    std::function<std::unique_ptr<ITerminContainerPage>(QWidget *parent)> containerOptions;
};
TPaketOptionPageFactories &PaketOptionPageFactories();

std::unique_ptr<ILieferOptionsPage> MakeEmptyLieferOptionsPage(QWidget *parent);
std::unique_ptr<ITerminContainerPage> MakeEmptyTerminContainerPage(QWidget *parent);

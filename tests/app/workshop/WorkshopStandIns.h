/*
 * Lets the order card be tested without the real screens it opens. The classes here join a common
 * frame base to one door interface apiece, so the registry can hand one out wherever the card asks
 * for that door. Calls of interest go through Log() into the shared AreaLog() in the order they
 * happen, while calls with an empty body leave no trace there. Handlers that a test may need to
 * fire are moved into public members, and nothing here fires them itself.
 * RegisterWorkshopStandIns() ties it together and has to run after any real screens are
 * registered, because it looks for them only at that moment.
 */
#pragma once

// Recording stand-ins of the other areas' screens the order card opens. Each one writes what it
// was told into AreaLog() ("TEmailSendungFr.Init(20440,Name,Vorname,mail)") and keeps the
// events it was given, so a test can answer in the screen's place.

#include "ShellWorld.h"

#include "doors/appointments/AppointmentsDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/shell/ShellDoor.h"

#include <QStringList>

#include <stdexcept>

class TStandInBase : public TVelkoraFr
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;

protected:
    // The caller passes the screen's name as a literal instead of its own class name, so the
    // entries read as if the real screen had been called. Tests compare this text, which makes the
    // wording and punctuation of the entries part of their contract.
    void Log(const QString &name, const QString &text)
    {
        AreaLog().append(name + QLatin1Char('.') + text);
    }
};

// TStandInBase has to stay the first base: Qt's moc requires the QObject side of a multiple
// inheritance to come first. The same holds for the classes below.
class TKundenPickStandIn : public TStandInBase, public IKundenSucheScreen
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    // The flag is not logged, so a test cannot tell from the entry which value the card passed.
    // The quotes keep an empty search visible as InitSearch("").
    void InitSearch(const QString &text, bool) override
    {
        Log(QStringLiteral("TKundenSucheFr"), QStringLiteral("InitSearch(\"%1\")").arg(text));
    }
    void SetOnSelectedEvent(TOnSelectedEvent handler) override { onSelected = std::move(handler); }
    void SetDetailOnSelect(bool) override {}
    void SetReturnNewKundeImmediately(bool) override {}
    // Always 0, whatever a test reports through onSelected; the handler is the only way to deliver
    // a pick.
    int SelectedNr() const override { return 0; }
    TOnSelectedEvent onSelected;
};

class TEmailStandIn : public TStandInBase, public IEmailSendungScreen
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void Init(int kundnr, const QString &name, const QString &vorname,
              const QString &mailto) override
    {
        // The number fills %1 first, then the three strings fill %2 to %4 in a single pass, so a
        // percent sign followed by a digit inside a name is not taken for a placeholder.
        Log(QStringLiteral("TEmailSendungFr"),
            QStringLiteral("Init(%1,%2,%3,%4)").arg(kundnr).arg(name, vorname, mailto));
    }
    void SetSubject(const QString &text) override
    {
        Log(QStringLiteral("TEmailSendungFr"), QStringLiteral("Subject(%1)").arg(text));
    }
    void SetAttachment(const QString &path) override
    {
        Log(QStringLiteral("TEmailSendungFr"), QStringLiteral("Attachment(%1)").arg(path));
    }
};

class TCalendarStandIn : public TStandInBase, public ICalendarScreen
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void Init() override { Log(QStringLiteral("TCalendarFr"), QStringLiteral("Init()")); }
    void Init(double date, const std::vector<int> &personal) override
    {
        // The staff numbers keep the order in which the card passed them. A date of 45000.75 with
        // staff 3 and 7 gives Init(45000,[3,7]): the cast drops the time of day, and an empty list
        // shows as [].
        QStringList staff;
        for (int vnr : personal)
            staff << QString::number(vnr);
        Log(QStringLiteral("TCalendarFr"),
            QStringLiteral("Init(%1,[%2])").arg(int(date)).arg(staff.join(QLatin1Char(','))));
    }
    void SetOnBackClicked(TBackClicked handler) override { onBack = std::move(handler); }
    void SetOnNewTerminCreated(TNewTerminCreated) override {}
    TBackClicked onBack;
};

class TPdfViewerStandIn : public TStandInBase, public IAddressScreen
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void Init(const QString &address) override
    {
        Log(QStringLiteral("TPDFViewerFr"), QStringLiteral("Init(%1)").arg(address));
    }
};

class TBelegHubStandIn : public TStandInBase, public IBelegScreen
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    // This and the next three entry points record nothing; only InitKunde() shows up in the log.
    void InitFrom(int) override {}
    void InitFrom(int, const QString &) override {}
    void InitArtikel(const QList<int> &) override {}
    void InitArtikelHub(const QList<int> &, std::function<void(int)>) override {}
    void InitKunde(std::optional<int> kundnr, int anr, TVerkaufTyp typ, const QString &caption,
                   TInitFromTyp from, std::function<void(int)> created) override
    {
        // Each call replaces the handler of the call before, so a test answers for the latest
        // InitKunde() only.
        onCreated = std::move(created);
        // A missing customer is written as -1, and the enums as their numeric values. No customer,
        // anr 5, typ 1, caption "Text" and from 0 give InitKunde(-1,5,1,Text,0).
        Log(QStringLiteral("TInvoiceFr"), QStringLiteral("InitKunde(%1,%2,%3,%4,%5)")
                                                  .arg(kundnr.value_or(-1))
                                                  .arg(anr)
                                                  .arg(int(typ))
                                                  .arg(caption)
                                                  .arg(int(from)));
    }
    // Empty until InitKunde() has run with a handler; calling it empty throws
    // std::bad_function_call.
    std::function<void(int)> onCreated;
};

class TBelegartSelStandIn : public TStandInBase, public IBelegartSel
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void Init() override { Log(QStringLiteral("TBelegartSelFr"), QStringLiteral("Init()")); }
    void SetOnSelectedItem(std::function<void(TVerkaufTyp, const QString &)> event) override
    {
        onSelected = std::move(event);
    }
    // The handler is dropped, so code that waits for the item list to be ready is never called
    // back from here.
    void SetOnItemInited(std::function<void()>) override {}
    void InitWithVerkauftyp(TVerkaufTyp) override {}
    std::function<void(TVerkaufTyp, const QString &)> onSelected;
};

class TUploadFotosStandIn : public TStandInBase, public IUploadFotosFrame
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void Init(int nr, TModullTyp typ) override
    {
        Log(QStringLiteral("TUploadFotosFr"), QStringLiteral("Init(%1,%2)").arg(nr).arg(int(typ)));
    }
    void SetOnSave(std::function<void()>) override {}
    // The card never reads the photos it had taken.
    IDocumentView &DocumentView() override { throw std::logic_error("no document view"); }
};

class TImageListStandIn : public TStandInBase, public IWerkstattImageListFrame
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void SetImageSize(int size) override
    {
        Log(QStringLiteral("TWerkstattImageListFr"), QStringLiteral("SetImageSize(%1)").arg(size));
    }
    void Init(int repnr) override
    {
        Log(QStringLiteral("TWerkstattImageListFr"), QStringLiteral("Init(%1)").arg(repnr));
    }
    // Logged apart from Init() and SetImageSize(), so a test can check the order in which the card
    // makes the three calls.
    void InitImages() override
    {
        Log(QStringLiteral("TWerkstattImageListFr"), QStringLiteral("InitImages()"));
    }
};

class TAufgabenStandIn : public TStandInBase, public IAufgabenListFrame
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void Init(int nr, TAufgabeTyp typ) override
    {
        Log(QStringLiteral("TAufgabenListFr"), QStringLiteral("Init(%1,%2)").arg(nr).arg(int(typ)));
    }
    void SetOnSelectedItem(TOnSelectedItem) override {}
};

class TKundenGeoStandIn : public TStandInBase, public IKundenGeoFrame
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void Init(const QString &strasse, const QString &plz, const QString &ort,
              const QString &land) override
    {
        Log(QStringLiteral("TKundenGeoFr"),
            QStringLiteral("Init(%1,%2,%3,%4)").arg(strasse, plz, ort, land));
    }
};

// Registers every stand-in under its door's name, unless a real screen is there.
inline void RegisterWorkshopStandIns()
{
    TScreenRegistry &r = TScreenRegistry::Instance();
    // The pointer argument carries only a type: T is read from it and the null value is never
    // dereferenced. A plain nullptr would not do, since auto * cannot deduce a class from it,
    // hence the casts below.
    const auto add = [&r](const auto &name, auto *tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        if (!r.IsRegistered(name.ClassName()))
            r.RegisterStandIn<T>(name);
    };
    add(kKundenSucheScreen, static_cast<TKundenPickStandIn *>(nullptr));
    add(kEmailSendungScreen, static_cast<TEmailStandIn *>(nullptr));
    add(kCalendarScreen, static_cast<TCalendarStandIn *>(nullptr));
    add(kPDFViewerScreen, static_cast<TPdfViewerStandIn *>(nullptr));
    add(kInvoiceScreen, static_cast<TBelegHubStandIn *>(nullptr));
    add(kBelegartSelScreen, static_cast<TBelegartSelStandIn *>(nullptr));
    add(kUploadFotosFrame, static_cast<TUploadFotosStandIn *>(nullptr));
    add(kWerkstattImageListFrame, static_cast<TImageListStandIn *>(nullptr));
    add(kAufgabenListFrame, static_cast<TAufgabenStandIn *>(nullptr));
    add(kKundenGeoFrame, static_cast<TKundenGeoStandIn *>(nullptr));
}

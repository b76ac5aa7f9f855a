/*
 * Runs one complete server session per task, from connection and log-in to a written document,
 * with values read from the settings file. The steps depend on each other: the log-in needs the
 * connection, and the workplace number returned by the selection is set on the module before the
 * document is written. The module is local to the task, so tasks share no client state through it.
 */
#include "app/tools/LoadTest.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "services/AppFolder.h"
#include "services/DeviceIdentity.h"
#include "services/IniFile.h"
#include "shared/KundeDSShared.h"
#include "shared/VerkaufDSShared.h"

#include <cmath>

namespace {

int IntSetting(const IniFile &ini, const QString &key, int fallback)
{
    // Text that is not a whole number, such as "abc" or "2.5", clears ok and yields the fallback,
    // so a bad entry does not stop the test.
    bool ok = false;
    const int value = ini.ReadString(QStringLiteral("Lasttest"), key).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

TLoadTestSettings TLoadTestSettings::Read()
{
    const IniFile ini = IniFile::Load(AppFolder::FilePath(QStringLiteral("Settings.ini")));
    TLoadTestSettings s;
    // Each field's initial value is passed as its own fallback, which keeps the defaults in the
    // struct alone.
    s.Kunde = IntSetting(ini, QStringLiteral("Kunde"), s.Kunde);
    s.InfoKunde = IntSetting(ini, QStringLiteral("InfoKunde"), s.InfoKunde);
    s.Artikel = IntSetting(ini, QStringLiteral("Artikel"), s.Artikel);
    s.Menge = IntSetting(ini, QStringLiteral("Menge"), int(s.Menge));
    s.Zahlungsbed = IntSetting(ini, QStringLiteral("Zahlungsbed"), s.Zahlungsbed);
    s.Belegart = IntSetting(ini, QStringLiteral("Belegart"), s.Belegart);
    return s;
}

namespace LoadTest {

int TaskCount(double value)
{
    // The default rounding mode rounds halves to the even neighbour.
    return int(std::nearbyint(value));
}

void RunTask(const TConnectionData &profile, const TLoadTestSettings &settings)
{
    TClientModule2 module;
    module.InitConnection(profile.webservice, profile.user, profile.password);
    int usernr = 0;
    double auslistDat = 0;
    // A refused log-in is reported by the return value, so it is turned into an exception here to
    // end the task before any further call.
    if (!module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), profile.velkorauser,
                                               profile.velkorapass, usernr, auslistDat))
        throw Exception(QStringLiteral("Anmeldung fehlgeschlagen!"));
    int filiale = 0, firma = 0, lager = 0, arbplz = 0, filAuswahl = 0;
    QString filBez, firBez, arbplzBez;
    double auslDat = 0;
    module.GetLogonMethodsClient()->SelectArbplatz(GetDeviceName(), filiale, firma, lager, arbplz,
                                                   filBez, firBez, arbplzBez, filAuswahl, true,
                                                   auslDat, QString());
    module.SetArbPlatzNr(arbplz);

    // Read only to load the server as a sales screen does; the information itself is not used.
    module.GetKundeMethodsDMClient()->KundeInfo(settings.InfoKunde);

    // The list takes over the single article item; like the other arguments passed by address
    // below, it is a local that outlives the call.
    TArtikelList positions;
    positions.Add(std::make_unique<TArtikelItem>(settings.Artikel, QVariant(settings.Menge)));
    const TNullableInteger kunde{QVariant(settings.Kunde)};
    const TNullableInteger zahlungsbed{QVariant(settings.Zahlungsbed)};
    const std::unique_ptr<TNullableDouble> noDiscount = TNullableDouble::CreateNull();
    const TNullableInteger &none = TNullableInteger::NullNullableInt();
    // The payments, vouchers and coupons stay empty, so the document is written without any of
    // them.
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung downPayment;
    module.GetVerkaufMethodsDMClient()->BelegAnlegen(
            settings.Belegart, &positions, &kunde, DayNumber::Now(), 1, QString(), &zahlungsbed,
            noDiscount.get(), 0, &none, QString(), &none, QString(), &payments, false, QString(),
            &none, &none, &vouchers, &coupons, &downPayment, &none);
}

} // namespace LoadTest

/*
 * Turns the current table row about a sales document into a list row. AddItem reads the fields it
 * finds, lets the builder from BelegListEntry make the row or falls back to the plain row of the
 * base class, then attaches the caller's value and extra values to whichever row came out.
 */
#include "app/appointments/CustomSelBelegFr.h"

#include "doors/appointments/AppointmentsDoor.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/components/ListView.h"
#include "platform/MemTable.h"

namespace {

// Treats a missing field like a null one, as an empty string, so ads need not carry each text
// column.
QString TextOf(const MemTable &ds, const char *name)
{
    const MemField *f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

int TCustomSelBelegFr::AddItem(const MemTable &ads, int value, const QVariantList &specVals,
                               const QStringList &specValKeys)
{
    VASSERT_MSG(specVals.size() == specValKeys.size(),
                QStringLiteral("Schlüssel und Werte passen nicht zusammen"));
    // Trimming drops the space left over when one of the two names is empty.
    const QString name
            = QString(TextOf(ads, "nachname") + QLatin1Char(' ') + TextOf(ads, "vorname"))
                      .trimmed();
    const MemField *datum = ads.FindField(QStringLiteral("redatzeit"));
    const QDateTime when
            = datum && !datum->IsNull() ? DayNumber::ToDateTime(datum->AsDateTime()) : QDateTime();
    const MemField *rechnr = ads.FindField(QStringLiteral("rechnr"));
    const MemField *summe = ads.FindField(QStringLiteral("summe"));
    const MemField *erledigt = ads.FindField(QStringLiteral("erledigt"));
    const MemField *bezahlt = ads.FindField(QStringLiteral("bezahlt"));
    // The number shown comes from rechnr; value stands in when that field is missing or null.
    const int nr = rechnr && !rechnr->IsNull() ? rechnr->AsInteger() : value;

    int index;
    if (const auto &build = BelegListEntry::CreateItem()) {
        index = build(ListView1, name, TextOf(ads, "art"), TextOf(ads, "verkaeufer"), nr, when,
                      summe && !summe->IsNull() ? summe->AsFloat() : 0.0,
                      erledigt && !erledigt->IsNull() ? erledigt->AsInteger() : 0,
                      bezahlt && !bezahlt->IsNull() && bezahlt->AsInteger() != 0);
    } else {
        // Without the sales area the row still names the document, so that it can be seen
        // and removed and is sent back with the appointment.
        index = TCustomSelFr::AddItem(name.isEmpty() ? QString::number(nr) : name, QVariant(nr),
                                      QStringLiteral("%1 %2").arg(TextOf(ads, "art")).arg(nr));
    }
    // Set after either branch, so the row's value is the caller's even where rechnr gave another
    // number for display.
    ListView1->SetItemData(index, QStringLiteral("__itemval"), value);
    for (int k = 0; k < specValKeys.size(); ++k)
        ListView1->SetItemData(index, specValKeys[k], specVals[k]);
    return index;
}

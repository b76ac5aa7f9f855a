/*
 * Takes serials for goods issue after checking them against the stock list. Init relates the
 * article and, for snpEinkaufVerkauf, fills vtSerNr through a server call; DoInput ticks a listed
 * row, refuses an unknown serial or hands the text to TakeSerial.
 */
#include "app/logistics/SerialNrWarenAusgabeFr.h"

#include "api/ClientModule2.h"
#include "api/WarenAusgabeMethodsDMClient.h"
#include "gui/framework/UserQuestions.h"

#include <QLineEdit>
#include <QWidget>

TSerialNrWarenAusgabeFr::TSerialNrWarenAusgabeFr(QWidget *owner)
    : TSerialNrFr(owner, TNoAccessCheck{})
    , vtSerNr(QStringLiteral("vtSerNr"))
{
    ButtonColumn->hide();
    vtSerNr.AddField(QStringLiteral("sernr"), FieldType::String, 20);
}

void TSerialNrWarenAusgabeFr::Init(int AArtNr, int AMenge, const QString &AArtBez,
                                   TSerNrPflicht ANeedLoadSerNr)
{
    // Emptied on every call, so serials of the previous article cannot validate an input for the
    // new one.
    vtSerNr.Open();
    vtSerNr.EmptyTable();
    fRelatedProduct.artnr = AArtNr;
    fRelatedProduct.bez = AArtBez;
    fRelatedProduct.sernrPflicht = ANeedLoadSerNr;
    SetMenge(AMenge);
    if (ANeedLoadSerNr == TSerNrPflicht::snpEinkaufVerkauf)
        LoadSerNr(AArtNr);
    RefreshCounter();
    ENewSerNr->setFocus();
    UpdateLayout();
}

void TSerialNrWarenAusgabeFr::LoadSerNr(int artnr)
{
    QPointer<TSerialNrWarenAusgabeFr> self(this);
    Call<MemTable>(
            [artnr](int) { return ClientModule2->GetWarenAusgabeMethodsDMClient()->SerNr(artnr); },
            [self](MemTable *stock) {
                if (!self || !stock)
                    return;
                self->vtSerNr.AppendRecords(*stock);
            },
            QStringLiteral("TSerialNrWarenAusgabeFr SerNr"));
}

bool TSerialNrWarenAusgabeFr::IsSerNrValid(const QString &serial)
{
    // Record numbers start at 1. The search moves the table's current record and leaves it on the
    // match.
    for (int rec = 1; rec <= vtSerNr.RecordCount(); ++rec) {
        vtSerNr.SetRecNo(rec);
        if (vtSerNr.FieldByName(QStringLiteral("sernr")).AsString() == serial)
            return true;
    }
    return false;
}

void TSerialNrWarenAusgabeFr::DoInput()
{
    const QString text = ENewSerNr->text();
    if (text.isEmpty())
        return;
    if (TickListed(text)) {
        FinishInput(text);
        return;
    }
    // For snpEinkaufVerkauf the check applies even to an empty table, so an unlisted serial is
    // refused until the stock has been loaded. For other kinds an empty table means no check.
    const bool checked = !fRelatedProduct.artnr.isNull()
                         && (!vtSerNr.IsEmpty()
                             || fRelatedProduct.sernrPflicht == TSerNrPflicht::snpEinkaufVerkauf);
    if (checked && !IsSerNrValid(text)) {
        Questions().ShowMessage(QStringLiteral("Seriennummern nicht auf Lager."), QString());
        return;
    }
    TakeSerial(text);
}

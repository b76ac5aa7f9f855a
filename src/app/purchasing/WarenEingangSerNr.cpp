// The serial numbers of the goods receipt: every position's serials live in one table; the
// serial frame shows those of one position, found by a predicate on the position number. A
// serial is valid when the delivery note announces it for the position's article (or the note
// announces none).

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/purchasing/WarenEingangFr.h"
#include "app/purchasing/WarenEingangTables.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/UserQuestions.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <set>

namespace {

// Empty answer type for the two calls below that send serials and get no data back: the worker
// returns an instance so that the answer handler has something to receive.
struct TSerialSent
{
};

// The announced serials of the note lines for one article, in the order of the note.
std::vector<QString> AnnouncedSerials(const MemTable &lines, const MemTable &serials, int artnr)
{
    std::vector<QString> out;
    // Missing note lines or serials give an empty list, and so does a missing field further down,
    // instead of an error. IsSerNrValid therefore tests for an empty table itself before it reads
    // an empty list as a refusal.
    if (!lines.Active() || !serials.Active() || serials.IsEmpty())
        return out;
    const MemField *lineArt = lines.FindField(QStringLiteral("artnr"));
    const MemField *lineNote = lines.FindField(QStringLiteral("ilrechnr"));
    const MemField *serArt = serials.FindField(QStringLiteral("artnr"));
    const MemField *serNote = serials.FindField(QStringLiteral("ilrechnr"));
    const MemField *serNr = serials.FindField(QStringLiteral("sernr"));
    if (!lineArt || !lineNote || !serArt || !serNote || !serNr)
        return out;
    // The notes whose lines carry the article; a line without article announces nothing.
    std::set<int> notes;
    for (int pos = 0; pos < lines.RecordCount(); ++pos) {
        const int row = lines.RowAt(pos);
        // A null variant turns into 0 with toInt, so without the null test a line that has no
        // article would match article 0.
        if (!lineArt->VariantAt(row).isNull() && lineArt->VariantAt(row).toInt() == artnr)
            notes.insert(lineNote->VariantAt(row).toInt());
    }
    // Both article and note must fit: with article 7 on note 100, the pairs 7/100, 7/102 and 8/100
    // yield the serial of the first pair and skip the other two.
    for (int pos = 0; pos < serials.RecordCount(); ++pos) {
        const int row = serials.RowAt(pos);
        if (serArt->VariantAt(row).toInt() == artnr && notes.count(serNote->VariantAt(row).toInt()))
            out.push_back(serNr->VariantAt(row).toString());
    }
    return out;
}

} // namespace

// CreateRegisteredFrame returns the frame's interface and, through its last argument, the same
// frame as a widget: fSerialFrame takes the calls, fSerialFrameWidget is switched on and off. When
// no frame comes back, a label takes its place, and ActivateSerNr, SerialsApply and SerialsLaden
// return early on the null fSerialFrame.
void TWarenEingangFr::BuildSerials()
{
    tiSerialNums = new QWidget(TabControl1);
    auto *v = new QVBoxLayout(tiSerialNums);
    v->setContentsMargins(0, 0, 0, 0);
    TServicesFr *frame = nullptr;
    fSerialFrame = CreateRegisteredFrame(kSerialNrScreen, tiSerialNums, frame);
    fSerialFrameWidget = frame;
    if (fSerialFrame) {
        v->addWidget(frame, 1);
        fSerialFrame->SetOnApply([this](QObject *) { SerialsApply(); });
        fSerialFrame->SetOnCancel([this](QObject *) { SerialsCancel(); });
        fSerialFrame->SetOnLadenSerials([this](QObject *) { SerialsLaden(); });
    } else {
        v->addWidget(
                new QLabel(QStringLiteral("Seriennummern sind nicht verfügbar."), tiSerialNums));
    }
    TabControl1->addWidget(tiSerialNums);
}

// Looks through the serials of the whole receipt, not just those of one position. False means
// blank or already present, and only the second case brings the message. The comparison is exact:
// "ab1" and "AB1" count as two serials.
bool TWarenEingangFr::IsSerNrNotUsed(const QString &sernr, bool showMessages)
{
    if (sernr.trimmed().isEmpty())
        return false;
    const MemField &f = vtArtikelSerNrs.FieldByName(QStringLiteral("SerNr"));
    for (int pos = 0; pos < vtArtikelSerNrs.RecordCount(); ++pos)
        if (f.VariantAt(vtArtikelSerNrs.RowAt(pos)).toString() == sernr) {
            if (showMessages)
                Questions().ShowMessage(QStringLiteral("Seriennummer ist bereits vorhanden!"),
                                        QString());
            return false;
        }
    return true;
}

// As soon as the note announces a serial for some article, an article without announced serials
// gets false for whatever is entered.
bool TWarenEingangFr::IsSerNrValid(int artnr, const QString &sernr) const
{
    if (!vtLieferscheineImei.Active() || vtLieferscheineImei.IsEmpty())
        return true;
    for (const QString &announced :
         AnnouncedSerials(vtLieferscheineDetail, vtLieferscheineImei, artnr))
        if (announced == sernr)
            return true;
    return false;
}

// The server stores the serial first and the local row follows in the answer handler, so a failed
// call leaves vtArtikelSerNrs as it was. Testing before locating means that a refused serial does
// not move the current position.
void TWarenEingangFr::AddSerNr(int nr, const QString &sernr)
{
    if (!IsSerNrNotUsed(sernr, true) || !LocateNr(nr))
        return;
    const int wenr = CurrentWenr();
    // Relies on LocateNr above having made position nr current, since artnr is read from the
    // current row.
    const bool valid
            = IsSerNrValid(vtArtikels.FieldByName(QStringLiteral("artnr")).AsInteger(), sernr);
    const QString lsnr = vtLieferscheine.IsEmpty()
                                 ? QString()
                                 : vtLieferscheine.FieldByName(QStringLiteral("Lfsnr")).AsString();
    QPointer<TWarenEingangFr> self(this);
    Call<TSerialSent>(
            [wenr, nr, sernr](int) {
                ClientModule2->GetLogistikMethodsDMClient()->AddSernr(wenr, nr, sernr);
                return std::make_unique<TSerialSent>();
            },
            [self, wenr, nr, sernr, lsnr, valid](TSerialSent *) {
                if (!self)
                    return;
                // The values go in by place, in the field order set by DefineArtikelSerNrs:
                // WareneingangsNr, SerNr, lsnr, Nr, valid.
                self->vtArtikelSerNrs.AppendRecord({wenr, sernr, lsnr, nr, valid});
                self->UpdateArtikelView();
            },
            QStringLiteral("TWarenEingangFr AddSernr"));
}

// Opens the serial frame for the current row of vtArtikels. fSerialsNr remembers that position,
// because the current row may change before the user applies; SerialsApply and SerialsLaden locate
// it again by this number.
void TWarenEingangFr::ActivateSerNr(int more)
{
    if (vtArtikels.IsEmpty() || !fSerialFrame)
        return;
    const auto f = [this](const char *name) -> const MemField & {
        return vtArtikels.FieldByName(QString::fromLatin1(name));
    };
    fSerialsNr = f("nr").AsInteger();
    // The quantity is a float field and is rounded to whole pieces before more is added: 2.5
    // becomes 3, and with more = 1 the frame expects 4 serials.
    fSerialsExpected = int(std::llround(f("menge").AsFloat())) + more;
    SetTab(tiSerialNums);
    TRelatedArtikel &product = fSerialFrame->RelatedProduct();
    product.artnr = f("artnr").AsInteger();
    product.bez = f("Fabrikat").AsString() + QLatin1Char(' ') + f("artbez").AsString()
                  + QLatin1Char(' ') + f("farbe").AsString();
    // The frame shows the rows of this position only.
    MemTable rows;
    // The frame works on a separate table, so nothing reaches vtArtikelSerNrs before SerialsApply.
    // The note number is left empty in these rows, as SerialsApply fills it in anew.
    rows.CopyStructure(vtArtikelSerNrs);
    rows.Open();
    const MemField &n = vtArtikelSerNrs.FieldByName(QStringLiteral("Nr"));
    const MemField &s = vtArtikelSerNrs.FieldByName(QStringLiteral("SerNr"));
    const MemField &valid = vtArtikelSerNrs.FieldByName(QStringLiteral("valid"));
    for (int pos = 0; pos < vtArtikelSerNrs.RecordCount(); ++pos) {
        const int row = vtArtikelSerNrs.RowAt(pos);
        if (n.VariantAt(row).toInt() == fSerialsNr)
            rows.AppendRecord({CurrentWenr(), s.VariantAt(row), QVariant(), fSerialsNr,
                               valid.VariantAt(row).toBool()});
    }
    rows.First();
    fSerialFrame->Init(rows, QStringLiteral("SerNr"), QStringLiteral("valid"));
    fSerialFrame->SetMenge(fSerialsExpected);
    fSerialFrameWidget->setEnabled(true);
    ResetArtikelEdit();
}

void TWarenEingangFr::DeactivateSerNr()
{
    // Zero stands for "no position open"; SerialsApply and SerialsLaden return at once on it.
    fSerialsNr = 0;
    ArtikelTabs->setCurrentWidget(tiArtikel);
    SetTab(tiArtikelErfassung);
    ResetArtikelEdit();
}

void TWarenEingangFr::SerialsCancel()
{
    DeactivateSerNr();
    UpdateArtikelView();
}

void TWarenEingangFr::SerialsApply()
{
    // Kept in a local because the answer handler calls DeactivateSerNr, which sets fSerialsNr to
    // 0, and still needs the number afterwards.
    const int nr = fSerialsNr;
    if (nr == 0 || !fSerialFrame || !LocateNr(nr))
        return;
    // The table after the change, built here: the other positions' rows, then the frame's rows
    // of this one, ticked ones valid. The server takes it before the screen does.
    const int wenr = CurrentWenr();
    // Shared by the worker, which sends the table, and the answer handler, which copies it to the
    // screen; the shared pointer keeps it alive until both are done.
    auto table = std::make_shared<MemTable>(QStringLiteral("ads"));
    table->CopyStructure(vtArtikelSerNrs);
    table->Open();
    const MemField &n = vtArtikelSerNrs.FieldByName(QStringLiteral("Nr"));
    for (int pos = 0; pos < vtArtikelSerNrs.RecordCount(); ++pos) {
        const int row = vtArtikelSerNrs.RowAt(pos);
        if (n.VariantAt(row).toInt() == nr)
            continue;
        QVariantList values;
        for (int i = 0; i < vtArtikelSerNrs.FieldCount(); ++i)
            values.append(vtArtikelSerNrs.Field(i).VariantAt(row));
        table->AppendRecord(values);
    }
    const QString lsnr = vtLieferscheine.IsEmpty()
                                 ? QString()
                                 : vtLieferscheine.FieldByName(QStringLiteral("Lfsnr")).AsString();
    int ticked = 0;
    // Unticked serials are kept as rows too, but just the ticked ones count: with five listed and
    // three ticked, five rows are stored and the quantity becomes 3.
    fSerialFrame->ForeachSerialsDo([&](const QString &serial, bool valid) {
        table->AppendRecord({wenr, serial, lsnr, nr, valid});
        ticked += valid ? 1 : 0;
    });
    // One apply at a time: the frame waits for the answer.
    fSerialFrameWidget->setEnabled(false);
    QPointer<TWarenEingangFr> self(this);
    Call<TSerialSent>(
            [wenr, nr, table](int) {
                ClientModule2->GetLogistikMethodsDMClient()->SaveWareneingangsSerial(wenr, nr,
                                                                                     table.get());
                return std::make_unique<TSerialSent>();
            },
            [self, nr, table, ticked](TSerialSent *) {
                if (!self)
                    return;
                TWarenEingangFr &s = *self;
                s.fSerialFrameWidget->setEnabled(true);
                s.vtArtikelSerNrs.EmptyTable();
                WarenEingangTables::CopyRows(*table, s.vtArtikelSerNrs);
                s.DeactivateSerNr();
                // The position may be gone by the time the answer arrives; the serials are then
                // still taken over, but no quantity is written.
                if (s.LocateNr(nr)) {
                    s.vtArtikels.Edit();
                    s.vtArtikels.FieldByName(QStringLiteral("menge")).SetAsFloat(ticked);
                    s.vtArtikels.Post();
                    s.lastaddedartnr = nr;
                }
                s.UpdateArtikelView();
                s.ResetArtikelEdit();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // The frame keeps what was ticked and typed; the user may try again.
                self->fSerialFrameWidget->setEnabled(true);
                self->ExceptionHandling(e);
            },
            QStringLiteral("TWarenEingangFr SaveWareneingangsSerial"));
}

// With Menge 5 and two serials listed, three are missing. If the note announces A to F, the frame
// lists A and B, and D belongs to another position, then C, E and F are added.
void TWarenEingangFr::SerialsLaden()
{
    if (!fSerialFrame || fSerialsNr == 0 || !LocateNr(fSerialsNr))
        return;
    // Only this article's announced serials, only as many as are missing, none twice: neither
    // one the frame lists nor one another position holds.
    std::set<QString> listed;
    fSerialFrame->ForeachSerialsDo([&](const QString &serial, bool) { listed.insert(serial); });
    int missing = fSerialFrame->Menge() - int(listed.size());
    const int artnr = vtArtikels.FieldByName(QStringLiteral("artnr")).AsInteger();
    for (const QString &serial :
         AnnouncedSerials(vtLieferscheineDetail, vtLieferscheineImei, artnr)) {
        if (missing <= 0)
            break;
        if (listed.count(serial) || !IsSerNrNotUsed(serial, false))
            continue;
        fSerialFrame->AddSerial(serial, false);
        // Keeps a serial that the note announces twice from being added a second time.
        listed.insert(serial);
        --missing;
    }
}

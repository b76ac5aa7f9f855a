/*
 * Fills a pick list with staff from the server and hands back the checked ones. Both Init forms
 * end in LoadData, which empties the list and requests the staff; the answer passes each row
 * through AddItem, where the preselection in FPersonList decides its check mark. OnLoaded fires
 * once all rows are in. The three selection getters keep no state of their own but read the
 * checked rows, so they are empty until the answer has arrived.
 */
#include "app/appointments/PersonSelFr.h"

#include "api/ClientModule2.h"
#include "framework/Exception.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString kVnr = QStringLiteral("vnr");
// The order must match the value list in AddItem, because keys and values are paired by position.
// The getters look the values up under these names.
const QStringList &DataKeys()
{
    static const QStringList keys = {
            QStringLiteral("vnr"),       QStringLiteral("name"),         QStringLiteral("vorname"),
            QStringLiteral("abteilung"), QStringLiteral("komplettname"), QStringLiteral("strasse"),
            QStringLiteral("plz"),       QStringLiteral("ort"),          QStringLiteral("Text")};
    return keys;
}

} // namespace

TPersonSelFr::TPersonSelFr(QWidget *owner)
    : TCustomSelFr(owner)
{
    setObjectName(QStringLiteral("PersonSelFr"));
}

void TPersonSelFr::Init(const std::vector<int> &personal)
{
    // Stored before the load because AddItem compares each arriving staff number with it.
    FPersonList = personal;
    LoadData();
}

void TPersonSelFr::Init()
{
    LoadData();
}

void TPersonSelFr::LoadData()
{
    // fList mirrors the rows for the duplicate check, so it is emptied with them; otherwise a
    // second load would report each person as a duplicate.
    fList.clear();
    Clear();
    // The answer may arrive after the frame has been destroyed. The guarded pointer is then null
    // and the answer is ignored.
    QPointer<TPersonSelFr> self(this);
    Call<MemTable>([](int) { return ClientModule2->GetTerminenMethodsDMClient()->PersonalList(); },
                   [self](MemTable *rows) {
                       if (!self || !rows)
                           return;
                       const auto text = [rows](const char *name) {
                           return rows->FieldByName(QLatin1String(name)).AsString();
                       };
                       for (rows->First(); !rows->Eof(); rows->Next())
                           self->AddItem(rows->FieldByName(QStringLiteral("vnr")).AsInteger(),
                                         rows->FieldByName(QStringLiteral("abteilung")).AsInteger(),
                                         text("ort"), text("plz"), text("strasse"),
                                         text("komplettname"), text("vorname"), text("name"));
                       // Raised after the last row, so a handler already sees the preselected
                       // staff checked. An answer without rows raises it too, a null answer does
                       // not.
                       if (self->OnLoaded)
                           self->OnLoaded(self);
                   },
                   QStringLiteral("termperson"));
}

void TPersonSelFr::AddItem(int vnr, int abteilung, const QString &ort, const QString &plz,
                           const QString &strasse, const QString &komplettname,
                           const QString &vorname, const QString &name)
{
    // A staff number may occur once per load, since it identifies the row for the preselection and
    // in the results.
    VASSERT_MSG(std::find(fList.begin(), fList.end(), vnr) == fList.end(),
                QStringLiteral("Mitarbeiter %1 doppelt in der Liste").arg(vnr));
    fList.push_back(vnr);
    // A name of blanks counts as missing: number 42 is then listed as "(42)". The raw name is
    // still stored under its own key.
    const QString text
            = komplettname.trimmed().isEmpty() ? QStringLiteral("(%1)").arg(vnr) : komplettname;
    const int index = TCustomSelFr::AddItem(
            text, vnr, DataKeys(),
            {vnr, name, vorname, abteilung, komplettname, strasse, plz, ort, text}, QString());
    const bool preselected
            = std::find(FPersonList.begin(), FPersonList.end(), vnr) != FPersonList.end();
    // The row is touched only when its state differs from the preselection; a negative index is
    // passed over.
    if (index >= 0 && IsChecked(index) != preselected)
        MakeItemChecked(index);
}

std::vector<TPersonalData> TPersonSelFr::GetSelected() const
{
    // The records are rebuilt from the data stored with each row, so they hold what the server
    // sent, including a blank full name that the list shows as a number.
    std::vector<TPersonalData> result;
    for (int i = 0; i < ItemsCount(); ++i) {
        if (!IsChecked(i))
            continue;
        const auto data = [this, i](const char *key) {
            return ListView1->ItemData(i, QLatin1String(key));
        };
        TPersonalData p;
        p.nr = data("vnr").toInt();
        p.name = data("name").toString();
        p.abteilung = data("abteilung").toInt();
        p.vorname = data("vorname").toString();
        p.komplettname = data("komplettname").toString();
        p.ort = data("ort").toString();
        p.strasse = data("strasse").toString();
        p.plz = data("plz").toString();
        result.push_back(p);
    }
    return result;
}

TSelectedItems TPersonSelFr::SelectedItems() const
{
    // Pairs the text shown in the list with the staff number, in row order.
    TSelectedItems items;
    for (int i = 0; i < ItemsCount(); ++i)
        if (IsChecked(i))
            items.Values.push_back({ListView1->ItemData(i, QStringLiteral("Text")).toString(),
                                    ListView1->ItemData(i, kVnr).toInt()});
    return items;
}

std::vector<int> TPersonSelFr::GetSelectedNR()
{
    std::vector<int> numbers;
    for (int i = 0; i < ItemsCount(); ++i)
        if (IsChecked(i))
            numbers.push_back(ListView1->ItemData(i, kVnr).toInt());
    return numbers;
}

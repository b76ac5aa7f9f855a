/*
 * Shows the events kept for a customer, as tappable lists and as a detail screen for one event.
 * The list classes differ only in the TKind they pass to TKundEreignisListFr: the load function,
 * the text, detail and number fields, and the work name. Init hands the load to Call and fills
 * ListView1 from the answer, and a tap passes the stored number to OnSelectedItem. The detail
 * classes take such a number in their own Init; the base runs the functor from Loader, then lets
 * the subclass turn the result into rows in AddRows.
 */
#include "app/customers/KundEreignisseFr.h"

#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "app/customers/KundListLook.h"
#include "framework/HelperDate.h"
#include "gui/components/ListView.h"
#include "gui/components/ListViewUtils.h"
#include "platform/MemTable.h"

#include <QLabel>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

using KundListLook::FieldText;

namespace {

// Looked up inside the load functors, so the client is taken when the work runs and no functor
// holds a pointer to it between loads.
TKundeMethodsDMClient *Kunde()
{
    return ClientModule2->GetKundeMethodsDMClient();
}

// The paged lists ask for their first page only; whether more would follow is not shown.
template<class Method>
std::function<std::unique_ptr<MemTable>(int)> FirstPage(Method method)
{
    // The method is a member pointer captured by value, so one template serves the four list calls
    // that share this signature. ProjektList takes only the customer number and therefore has its
    // own lambda in TKundProjekteFr.
    return [method](int kundnr) {
        bool more = false;
        return (Kunde()->*method)(kundnr, kEreignisPage, 1, more, QString());
    };
}

// The returned function outlives this call and QLatin1String does not copy the characters, so
// field must be a string literal or something that lives as long as the list.
std::function<QString(MemTable &)> DateOf(const char *field, bool dateOnly = true)
{
    return [field = QLatin1String(field), dateOnly](MemTable &row) {
        return FieldText(row, field, dateOnly);
    };
}

// Stands in for lists without a second line. The fill loop calls detail unchecked, and an empty
// std::function would throw there.
std::function<QString(MemTable &)> NoDetail()
{
    return [](MemTable &) {
        return QString();
    };
}

} // namespace

// ---- the lists -------------------------------------------------------------------------------

TKundEreignisListFr::TKundEreignisListFr(TKind kind, QWidget *owner)
    : TVelkoraFr(owner)
    , fkind(std::move(kind))
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    ListView1 = KundListLook::NewEntryList(this, QStringLiteral("ListView1"));
    v->addWidget(ListView1);
    // The view's row is used directly as the item index, so the items must stay in the order in
    // which they were added.
    connect(ListView1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ListView1ItemClick(index.row()); });
}

// May be called again while an earlier load is still running. If Init(5) took seq 1 and Init(7)
// then took seq 2, a late answer for customer 5 finds 1 != 2 and is dropped. The old items go at
// once, so that nobody taps an entry of the previous customer while waiting. The load function is
// copied into the work, which therefore does not touch this frame; only the answer's callback uses
// it.
void TKundEreignisListFr::Init(int kundnr)
{
    fkundnr = kundnr;
    const int seq = ++fseq;
    ListView1->ClearItems();
    Call<MemTable>([load = fkind.load, kundnr](int) { return load(kundnr); },
                   [this, seq](MemTable *rows) {
                       // A visit after this one asked again: its answer fills the list.
                       if (seq != fseq)
                           return;
                       ListView1->ClearItems();
                       ListView1->BeginUpdate();
                       rows->First();
                       while (!rows->Eof()) {
                           const int index = ListViewUtils::AddItem(
                                   ListView1, FieldText(*rows, fkind.textField),
                                   fkind.detail(*rows));
                           // The record's number is read from a field that differs by kind, such
                           // as anrufnr or werbungnr, but is stored under the one key "nr", which
                           // ListView1ItemClick reads back.
                           ListView1->SetItemData(index, QStringLiteral("nr"),
                                                  rows->FieldByName(fkind.nrField).AsInteger());
                           rows->Next();
                       }
                       ListView1->EndUpdate();
                   },
                   fkind.workname);
}

void TKundEreignisListFr::ListView1ItemClick(int index)
{
    // Covers an invalid index, whose row is -1, a row beyond the present items, and a list nobody
    // listens to: calling an unset OnSelectedItem would throw.
    if (index < 0 || index >= ListView1->ItemCount() || !OnSelectedItem)
        return;
    OnSelectedItem(this, ListView1->ItemData(index, QStringLiteral("nr")).toInt());
}

TKundeTermineFr::TKundeTermineFr(QWidget *owner)
    : TKundEreignisListFr({QStringLiteral("kundtermine"),
                           FirstPage(&TKundeMethodsDMClient::TerminList),
                           QStringLiteral("bezeichnung"), DateOf("beginn"), QStringLiteral("nr")},
                          owner)
{}

TKundKontakteFr::TKundKontakteFr(QWidget *owner)
    : TKundEreignisListFr({QStringLiteral("kundkontakt"),
                           FirstPage(&TKundeMethodsDMClient::KontaktList),
                           QStringLiteral("bezeichnung"), NoDetail(), QStringLiteral("anrufnr")},
                          owner)
{}

// The call's start needs its time as well as its date, so it does not use DateOf. The entry's
// number comes from originalanrufid.
TKundRufJournFr::TKundRufJournFr(QWidget *owner)
    : TKundEreignisListFr(
            {QStringLiteral("kundrufj"), FirstPage(&TKundeMethodsDMClient::RufjournalList),
             QStringLiteral("name"),
             [](MemTable &row) -> QString {
                 // FindField may return null here and the value may be null; either way the detail
                 // stays empty and the entry is still listed.
                 const MemField *f = row.FindField(QStringLiteral("startzeit"));
                 return f && !f->IsNull() ? THelperDate::DateAndTime(f->AsDateTime()) : QString();
             },
             QStringLiteral("originalanrufid")},
            owner)
{}

TKundWerbungFr::TKundWerbungFr(QWidget *owner)
    : TKundEreignisListFr({QStringLiteral("kundwerbung"),
                           FirstPage(&TKundeMethodsDMClient::WerbungList), QStringLiteral("bez"),
                           NoDetail(), QStringLiteral("werbungnr")},
                          owner)
{}

TKundProjekteFr::TKundProjekteFr(QWidget *owner)
    : TKundEreignisListFr(
            {QStringLiteral("kundproj"), [](int kundnr) { return Kunde()->ProjektList(kundnr); },
             QStringLiteral("bez"),
             [](MemTable &row) -> QString {
                 // Start and end date go on two lines of the same detail text. The line break is
                 // added even if one of the dates comes back empty.
                 return FieldText(row, QStringLiteral("startdatum"), true) + QLatin1Char('\n')
                        + FieldText(row, QStringLiteral("Endedatum"), true);
             },
             QStringLiteral("nr")},
            owner)
{}

// ---- the details -----------------------------------------------------------------------------

TKundEreignisDetailFr::TKundEreignisDetailFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *box = new QWidget(scroll);
    // TKundKontaktDetFr finds this widget by its name and casts its layout to QVBoxLayout;
    // renaming it or changing the layout type breaks that constructor.
    box->setObjectName(QStringLiteral("box"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 8, 0, 8);
    ListView1 = KundListLook::NewRowList(box, QStringLiteral("ListView1"));
    v->addWidget(ListView1);
    // Takes the spare height so that the rows stay at the top. It sits at layout index 1, directly
    // after the list, and a subclass inserting at 1 lands between the two.
    v->addStretch(1);
    scroll->setWidget(box);
}

// Loader(nr) is called here, on this object, and only the functor it returns goes into the work.
// The callback then rebuilds the list from nothing, so Init can be used again for another number.
void TKundEreignisDetailFr::Init(int nr)
{
    // The work gets its own loader: it must not reach into a screen that may close meanwhile.
    Call<TResult>([load = Loader(nr)](int) { return load(); },
                  [this](TResult *result) {
                      ListView1->ClearItems();
                      ListView1->show();
                      // AddRows is reached only with a table that exists, has records and stands
                      // on the first one. The overrides rely on this and dereference rows without
                      // a check.
                      if (result->rows && !result->rows->IsEmpty()) {
                          result->rows->First();
                          AddRows(*result);
                      }
                      // Comes after AddRows because the height depends on the items; the
                      // surrounding scroll area does the scrolling.
                      ListViewUtils::ListHeightByItems(ListView1);
                      // Set for an empty answer too: it tells that an answer was shown, not that a
                      // record was found.
                      floaded = true;
                  },
                  WorkName());
}

// Reads the record the table currently stands on. Leaving out empty values is left to
// AddItemIfNotEmpty, so the AddRows overrides can name their fields without testing them.
void TKundEreignisDetailFr::AddRow(MemTable &rows, const QString &caption, const QString &field)
{
    ListViewUtils::AddItemIfNotEmpty(ListView1, caption, FieldText(rows, field));
}

TKundTermDetFr::TKundTermDetFr(QWidget *owner)
    : TKundEreignisDetailFr(owner)
{
    setObjectName(QStringLiteral("KundTermDetFr"));
}

TKundEreignisDetailFr::TLoader TKundTermDetFr::Loader(int nr) const
{
    return [nr] {
        auto r = std::make_unique<TResult>();
        // The appointment itself is the return value; r->more goes along as the second argument,
        // and AddRows reads the employees from it.
        r->rows = Kunde()->TerminDetail(nr, r->more);
        return r;
    };
}

void TKundTermDetFr::AddRows(TResult &r)
{
    MemTable &t = *r.rows;
    AddRow(t, QStringLiteral("Bez."), QStringLiteral("bezeichnung"));
    AddRow(t, QStringLiteral("Beginn"), QStringLiteral("beginn"));
    AddRow(t, QStringLiteral("Ende"), QStringLiteral("ende"));
    // The second table may be missing or inactive, and the appointment is then shown without
    // employees. Otherwise each record is passed to AddRow under the same caption, so two named
    // employees give two "Mitarbeiter" rows, placed between the end and the info.
    if (r.more && r.more->Active()) {
        r.more->First();
        while (!r.more->Eof()) {
            AddRow(*r.more, QStringLiteral("Mitarbeiter"), QStringLiteral("komplettname"));
            r.more->Next();
        }
    }
    AddRow(t, QStringLiteral("Info"), QStringLiteral("info"));
}

TKundKontaktDetFr::TKundKontaktDetFr(QWidget *owner)
    : TKundEreignisDetailFr(owner)
{
    setObjectName(QStringLiteral("KundKontaktDetFr"));
    // The base constructor has already run, so the box and its layout exist by now.
    QWidget *box = findChild<QWidget *>(QStringLiteral("box"));
    auto *v = static_cast<QVBoxLayout *>(box->layout());
    pnlKontaktinfo = new QWidget(box);
    pnlKontaktinfo->setObjectName(QStringLiteral("pnlKontaktinfo"));
    auto *pv = new QVBoxLayout(pnlKontaktinfo);
    pv->setContentsMargins(10, 8, 10, 0);
    pv->addWidget(new QLabel(QStringLiteral("Kontaktinfo"), pnlKontaktinfo));
    memoKontaktinfo = new QTextEdit(pnlKontaktinfo);
    memoKontaktinfo->setObjectName(QStringLiteral("memoKontaktinfo"));
    memoKontaktinfo->setReadOnly(true);
    memoKontaktinfo->setMinimumHeight(120);
    pv->addWidget(memoKontaktinfo);
    // Below the rows, above the stretch.
    v->insertWidget(1, pnlKontaktinfo);
    // Stays hidden until AddRows finds a text for it.
    pnlKontaktinfo->hide();
}

TKundEreignisDetailFr::TLoader TKundKontaktDetFr::Loader(int nr) const
{
    return [nr] {
        auto r = std::make_unique<TResult>();
        r->rows = Kunde()->KontaktDetail(nr);
        return r;
    };
}

void TKundKontaktDetFr::AddRows(TResult &r)
{
    MemTable &t = *r.rows;
    const std::pair<const char *, const char *> rows[] = {{"Kontakt-Nr.", "anrufnr"},
                                                          {"Bezeichnung", "bezeichnung"},
                                                          {"Kontaktgrund", "kontaktgrund"},
                                                          {"Datum", "datzeit"},
                                                          {"Partner(eingehend)", "ANRUFER"},
                                                          {"Partner(ausgehend)", "ANGERUFENER"},
                                                          {"Nächster Kontakt", "naechster_kontakt"},
                                                          {"Priorität", "prioritat_text"},
                                                          {"Typ", "typ_text"}};
    // Captions such as "Nächster Kontakt" hold non-ASCII characters and need fromUtf8; read as
    // Latin-1, the "ä" would become two characters. The field names are plain ASCII, so
    // QLatin1String is enough for them.
    for (const auto &[caption, field] : rows)
        AddRow(t, QString::fromUtf8(caption), QLatin1String(field));
    const QString info = FieldText(t, QStringLiteral("zusatzinfo"));
    // Set even when empty, so that the text of a contact shown before does not remain in the memo
    // behind the hidden panel.
    memoKontaktinfo->setPlainText(info);
    pnlKontaktinfo->setVisible(!info.isEmpty());
}

TKundRufJoDetFr::TKundRufJoDetFr(QWidget *owner)
    : TKundEreignisDetailFr(owner)
{
    setObjectName(QStringLiteral("KundRufJoDetFr"));
}

TKundEreignisDetailFr::TLoader TKundRufJoDetFr::Loader(int nr) const
{
    return [nr] {
        auto r = std::make_unique<TResult>();
        r->rows = Kunde()->RufjournalDetail(nr);
        return r;
    };
}

void TKundRufJoDetFr::AddRows(TResult &r)
{
    // Pairs of caption and field; their order here is the order of the rows on the screen. The
    // captions are ASCII, which the QLatin1String below depends on.
    const std::pair<const char *, const char *> rows[]
            = {{"Anrufernummer", "AnruferNummer"},
               {"Anrufername", "AnruferName"},
               {"Angerufenernummer", "angerufenernummer"},
               {"Angerufenername", "angerufenername"},
               {"Annehmernummer", "annehmernummer"},
               {"Annehmername", "annehmername"},
               {"Startzeit", "startzeit"},
               {"Endezeit", "endezeit"},
               {"Info", "info"}};
    for (const auto &[caption, field] : rows)
        AddRow(*r.rows, QLatin1String(caption), QLatin1String(field));
}

TKundWerbDetFr::TKundWerbDetFr(QWidget *owner)
    : TKundEreignisDetailFr(owner)
{
    setObjectName(QStringLiteral("KundWerbDetFr"));
}

TKundEreignisDetailFr::TLoader TKundWerbDetFr::Loader(int nr) const
{
    return [nr] {
        auto r = std::make_unique<TResult>();
        r->rows = Kunde()->WerbungDetail(nr);
        return r;
    };
}

void TKundWerbDetFr::AddRows(TResult &r)
{
    // Two pairs stand on a line but are read left to right: "Von" is followed by "Bis", then
    // "Anlagedatum.". A new caption with an umlaut would need fromUtf8, as in TKundKontaktDetFr.
    const std::pair<const char *, const char *> rows[]
            = {{"Bezeichnung", "bez"},       {"Von", "von"},
               {"Bis", "bismituhrzeit"},     {"Anlagedatum.", "anl_dat"},
               {"Werbungart", "werbungart"}, {"Medium", "medium"},
               {"Filiale", "filiale"}};
    for (const auto &[caption, field] : rows)
        AddRow(*r.rows, QLatin1String(caption), QLatin1String(field));
}

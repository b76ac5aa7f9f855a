/*
 * Lists the sales documents of one customer by filling in the steps that the card-index base
 * leaves to it: which request to send, how to fetch a page and how to take it in. Both
 * numbered-customer Init overloads store the customer before the base's Init runs; the one with a
 * year first switches to year mode and fills the chooser. A change of year or sort column calls
 * LoadData, and ComposeRequest supplies the customer and, in year mode, the chosen year.
 */
#include "app/customers/BelegeListFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/components/Grids.h"
#include "gui/framework/Style.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>

TBelegeListFr::TBelegeListFr(QWidget *owner)
    : TKarteiFr(owner)
{
    btnGruppe->hide();
    SetIsMapRequired(false);
    // Position 1 in the column list below, redatzeit, is the sort until a header is tapped;
    // reordering the columns changes what this number means.
    FOrderBy = 1;
    cmbJahr = new QComboBox(ToolBar);
    cmbJahr->setObjectName(QStringLiteral("cmbJahr"));
    cmbJahr->setMinimumHeight(Style::Metrics().touchTarget);
    cmbJahr->hide();
    auto *bar = static_cast<QHBoxLayout *>(ToolBar->layout());
    bar->insertWidget(bar->indexOf(btnDatum) + 1, cmbJahr);
    connect(cmbJahr, &QComboBox::currentIndexChanged, this, [this] { cmbJahrChange(); });
    // The server sorts by these columns in this order (0 to 7).
    gridData->SetColumns({{QStringLiteral("art"), QStringLiteral("Belegart")},
                          {QStringLiteral("redatzeit"), QStringLiteral("Belegdatum")},
                          {QStringLiteral("rechnr"), QStringLiteral("Beleg-Nr.")},
                          {QStringLiteral("filiale"), QStringLiteral("Filiale")},
                          {QStringLiteral("erledigt"), QStringLiteral("Erledigt")},
                          {QStringLiteral("summe"), QStringLiteral("Brutto")},
                          {QStringLiteral("vnr"), QStringLiteral("V.-Nr.")},
                          {QStringLiteral("verkaufer"), QStringLiteral("V.-Name")}});
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        // sectionClicked reports a logical index, while gridDataColumnSorted wants the position in
        // the column list. A tap on the column in use flips the direction; another column starts
        // ascending.
        const int col = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(logical));
        gridDataColumnSorted(col, col == FOrderBy ? !FSortDesc : false);
    });
}

void TBelegeListFr::Init(int kundnr, const QString &kundKompName)
{
    fkundnr = kundnr;
    FKundNr = kundnr;
    fKundKompName = kundKompName;
    TKarteiFr::Init();
}

void TBelegeListFr::Init(int kundnr, int jahr, const QList<int> &jahrlist)
{
    fYearMode = true;
    btnDatum->hide();
    lblPeriode->hide();
    cmbJahr->show();
    SetDateVonBis(QDateTime(QDate(jahr, 1, 1), QTime()), QDateTime(QDate(jahr, 12, 31), QTime()));
    // Clearing, filling and positioning the chooser can each emit currentIndexChanged, which would
    // start searches through cmbJahrChange. jahr has to be in jahrlist: findData gives -1 for a
    // missing year, and ComposeRequest reads the year from the chooser.
    FIsInitiatingDate = true;
    cmbJahr->clear();
    for (int year : jahrlist)
        cmbJahr->addItem(QString::number(year), year);
    cmbJahr->setCurrentIndex(cmbJahr->findData(jahr));
    FIsInitiatingDate = false;
    Init(kundnr, QString());
}

void TBelegeListFr::cmbJahrChange()
{
    if (!FIsInitiatingDate)
        LoadData();
}

void TBelegeListFr::gridDataColumnSorted(int ACol, bool descending)
{
    if (ACol < 0 || ACol >= kColumnCount)
        throw Exception(QStringLiteral("Column Index Falsch!"));
    FOrderBy = ACol;
    FSortDesc = descending;
    gridData->horizontalHeader()->setSortIndicatorShown(true);
    gridData->horizontalHeader()->setSortIndicator(ACol, descending ? Qt::DescendingOrder
                                                                    : Qt::AscendingOrder);
    LoadData();
}

void TBelegeListFr::ToggleSecrets(bool aIsVisible)
{
    fSecretsVisible = aIsVisible;
}

void TBelegeListFr::TestMe()
{
    qDebug().noquote() << QStringLiteral("Belege: %1 Zeilen").arg(VirtualTable1.RecordCount());
}

KarteiRules::TKarteiRequest TBelegeListFr::ComposeRequest()
{
    KarteiRules::TKarteiRequest r = TKarteiFr::ComposeRequest();
    r.kundnr = fkundnr;
    // The year comes from the chooser, since SetDateVonBis received only the year passed to Init
    // and a later choice does not reach it. Choosing 2024 asks from 1 January 2024 to 1 January
    // 2025.
    if (fYearMode) {
        // A whole year: from its first day to the first day of the next.
        const int jahr = cmbJahr->currentData().toInt();
        r.von = DayNumber::FromDate(QDate(jahr, 1, 1));
        r.bis = DayNumber::FromDate(QDate(jahr, 1, 1).addMonths(12));
    }
    return r;
}

TPageDemand TBelegeListFr::SearchWork(const KarteiRules::TKarteiRequest &request)
{
    // Captured by value, so each page call works on the request as composed, even if the sorting
    // has changed since.
    return [request](int page, bool &more) {
        const auto filialen = TIntegerArray::CreateFrom(request.filialen);
        return CurrentClientModule2().GetKundeMethodsDMClient()->KarteiNeu(
                request.kundnr.value_or(0), page, kPageLength, request.von, request.bis,
                request.filter.get(), filialen.get(), request.orderby, request.orderbydesc, more);
    };
}

void TBelegeListFr::ProcessResult(MemTable &ds)
{
    if (ds.IsEmpty())
        return;
    // Read before AppendPage, while the table still has no fields; the formats are then set once,
    // with the first page that holds rows.
    const bool first = VirtualTable1.FieldCount() == 0;
    AppendPage(ds);
    if (first)
        FormatFields({QStringLiteral("summe")}, {}, QStringLiteral("redatzeit"));
    SizeColumns();
}

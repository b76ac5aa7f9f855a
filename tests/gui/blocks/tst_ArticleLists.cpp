// An article's stock, price and property lists on the logged-in shell against the reference
// server: firm 1 has the branches 1 (anna's, on KASSE-01), 2 and 3, firm 2 none; article 100004
// has stock in every store, article 3 only in branch 1 (one positive stock age), the service
// 100901 none; dishwasher 100003 has a nested property group with a value-less property.

#include "ShellWorld.h"

#include "gui/blocks/article/ArtikelEigenschaftenFr.h"
#include "gui/blocks/article/BestaendeFr.h"
#include "gui/blocks/article/PreiseListFr.h"
#include "gui/blocks/article/StockRules.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/DialogF.h"
#include "services/GlobalProperties.h"
#include "shared/PropertyTreeDSShared.h"
#include "support/TestMain.h"

#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace StockRules;

namespace {

const QString kRohDB = QString::fromUtf8(GlobalProperty::kRohDBVisibility);
// Column ids of the confidential values. HiddenSecrets walks them in this order, so its result can
// be compared directly with this list when all four are hidden.
const QStringList kSecrets{"db", "rohertrag", "epreis", "gepreis"};

// Tests look columns up by id so that they need no fixed position. The first match wins, and an id
// that no column has gives -1.
int ColumnOf(const TZoqGridBase *grid, const QString &id)
{
    for (int c = 0; c < grid->ColumnCount(); ++c)
        if (grid->Column(c).ID == id)
            return c;
    return -1;
}

// The value of a field in the n-th record of the table's order.
QVariant At(const MemTable &t, const QString &field, int pos)
{
    // RowAt turns a position in the current sort order into the table's own row, which VariantAt
    // reads. Without that step the value would not follow a sort by the header. Positions count
    // from 0.
    return t.FieldByName(field).VariantAt(t.RowAt(pos));
}

QStringList ComboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Returns the hidden ones among the confidential columns: an empty list means that all are shown,
// kSecrets itself that all are hidden. A partial result names the columns in a failure message.
QStringList HiddenSecrets(const TZoqGridBase *grid)
{
    QStringList hidden;
    for (const QString &id : kSecrets)
        if (grid->isColumnHidden(ColumnOf(grid, id)))
            hidden << id;
    return hidden;
}

// A property node with children or, without, a leaf with a value ("" for none).
std::unique_ptr<TPropertyNodeDS> Node(const QString &name, const QString &value = QString())
{
    auto node = std::make_unique<TPropertyNodeDS>();
    node->name = name;
    // An empty value leaves propertyvalue null instead of storing an empty string, which is how
    // the tests build a property without a value.
    if (!value.isEmpty()) {
        node->propertyvalue = std::make_unique<TPropertyValueDS>();
        node->propertyvalue->strvalue = value;
    }
    return node;
}

} // namespace

// One reference server serves the whole run, while Open builds a fresh logged-in shell for a test
// and cleanup takes it down. A test usually opens a shell, shows a frame, calls Init with an
// article number, and waits with Idle before it looks at the frame's tables and grids.
class tst_ArticleLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void cleanup()
    {
        // Qt Test runs cleanup after every test function and every data row, failed ones too, so
        // neither faults nor a session carry over to the next one.
        fserver->ClearFaults();
        fworld.reset();
    }

    void stockListShowsTheFirmsBranches();
    void stockListMarksOwnBranchAndAvailableStock();
    void stockAgeBarDrawsAgainstTheScale();
    void confidentialColumnsFollowTheSwitchOnEveryLoad();
    void articleWithoutStockLeavesBothViewsEmpty();
    void transferButtonsRefuseBranchesWithoutRight_data();
    void transferButtonsRefuseBranchesWithoutRight();

    void priceListBarsFollowTheTableOrder();
    void priceListOfAnUnknownArticleIsEmpty();

    void propertyRowsIndentGroupsAndShowValues();
    void propertiesFromTheServer();

private:
    // Starts a new session, by default as anna with the confidential columns switched on. Pointers
    // to frames of an earlier session must not be used after this call.
    void Open(const QString &user = QStringLiteral("anna"),
              const QString &password = QStringLiteral("anna123"), bool rohdb = true)
    {
        // The reset has to come first: make_unique would otherwise build and log in the new shell
        // while the old one still exists, because the assignment drops the old one last.
        fworld.reset(); // one session at a time
        fworld = std::make_unique<ShellWorld>(*fserver, user, password);
        fworld->form->resize(1024, 768);
        // Set before any frame is shown, so that the first load of a frame already meets the
        // chosen switch.
        fworld->form->SetGlobalProperty(kRohDB, rohdb);
    }
    template<class T>
    T *Show()
    {
        // The shell's form receives the new frame. The tests keep a plain pointer to it and do not
        // delete it.
        auto *frame = new T;
        fworld->form->ShowFrame(frame);
        return frame;
    }
    // Shows a stock frame, loads the article and waits for the answers, so callers can check the
    // tables at once.
    TBestaendeFr *StockOf(int artnr)
    {
        auto *frame = Show<TBestaendeFr>();
        frame->Init(artnr);
        // QVERIFY leaves its function with a plain return, which does not compile in a function
        // that returns a pointer. The lambda takes that return; a failure is still recorded, but
        // StockOf goes on and hands out the frame.
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return frame;
    }
    // Pictures at tablet and phone size when VELKORA_GRAB_DIR names a folder.
    void Grab(const QString &name)
    {
        fworld->Grab(name + QStringLiteral("-tablet"));
        fworld->form->resize(400, 720);
        // Lets the new size reach the layout before the picture is taken.
        QCoreApplication::processEvents();
        fworld->Grab(name + QStringLiteral("-phone"));
        // Back to the size set by Open, so that checks after a picture meet the same layout as
        // before it.
        fworld->form->resize(1024, 768);
        QCoreApplication::processEvents();
    }
    int Calls(const QString &method) const { return int(fserver->LogOf(method).size()); }

    // The order of these two fields matters: members are destroyed in reverse, so the shell, which
    // is built on the server, goes before it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ShellWorld> fworld;
};

void tst_ArticleLists::stockListShowsTheFirmsBranches()
{
    Open();
    auto *frame = StockOf(100004);
    QVERIFY(frame->FrameIsLoaded());
    // anna may see every firm: "Alle" first, her own firm chosen.
    QCOMPARE(ComboTexts(frame->cbFirmen),
             QStringList({"Alle", "Velkora Handels GmbH", "Velkora Service GmbH"}));
    QCOMPARE(frame->cbFirmen->currentText(), QStringLiteral("Velkora Handels GmbH"));
    QCOMPARE(frame->vtData.RecordCount(), 3);
    // CellText takes the column first and then the row, where row 0 is the header and the first
    // record is row 1. The model's rows, as in currentIndex, start at 0 with the first record.
    QCOMPARE(frame->gridDataKompakt->CellText(0, 0), QStringLiteral("Nr."));
    QCOMPARE(frame->gridDataKompakt->CellText(7, 0), QStringLiteral("LB-Alter"));
    QCOMPARE(frame->gridData->ColumnCount(), 29);
    QCOMPARE(frame->gridData->CellText(1, 1), QStringLiteral("1"));
    QCOMPARE(frame->gridData->currentIndex().row(), 0);

    // A firm change loads again, for that firm: firm 2 has no branches.
    fserver->ClearLog();
    // Index 2 is the third entry, Velkora Service GmbH, because "Alle" takes index 0.
    frame->cbFirmen->setCurrentIndex(2);
    QVERIFY(fworld->Idle());
    const QJsonArray asked = fserver->LogOf(QStringLiteral("ArtikelFilialWerte"));
    QCOMPARE(asked.size(), 1);
    // The second parameter of the request is the firm number. The log was cleared just before, so
    // entry 0 is the request caused by the firm change.
    QCOMPARE(TRefServer::Params(asked[0])[1].toInt(), 2);
    QCOMPARE(frame->vtData.RecordCount(), 0);
    QCOMPARE(frame->gridData->Model()->rowCount(), 0);
    frame->cbFirmen->setCurrentIndex(0); // "Alle"
    QVERIFY(fworld->Idle());
    // All firms together give the three branches of firm 1 and none of firm 2.
    QCOMPARE(frame->vtData.RecordCount(), 3);

    // The stores are loaded when their tab shows first, and only then.
    QCOMPARE(Calls(QStringLiteral("ArtikelLagerBestaende")), 0);
    frame->TabControl1->setCurrentWidget(frame->gridLager);
    QVERIFY(fworld->Idle());
    // Leaving the tab and coming back must not ask the server a second time, so the count below
    // stays at 1.
    frame->TabControl1->setCurrentIndex(0);
    frame->TabControl1->setCurrentWidget(frame->gridLager);
    QVERIFY(fworld->Idle());
    QCOMPARE(Calls(QStringLiteral("ArtikelLagerBestaende")), 1);
    QCOMPARE(frame->vtLager.RecordCount(), 4);
    QCOMPARE(frame->gridLager->CellText(3, 0), QStringLiteral("Lagername"));
    Grab(QStringLiteral("stocklist-lager"));

    // Without the right to see every firm there is no "Alle".
    Open(QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    // Open has replaced the shell, so the frame must be fetched anew; the old pointer belongs to
    // the session before.
    frame = StockOf(100004);
    QCOMPARE(ComboTexts(frame->cbFirmen),
             QStringList({"Velkora Handels GmbH", "Velkora Service GmbH"}));
}

void tst_ArticleLists::stockListMarksOwnBranchAndAvailableStock()
{
    Open();
    auto *frame = StockOf(1); // branch 2 has stock, but none of it is available
    // The stores load only when their tab is shown. Without this step the third grid below would
    // have no records to check.
    frame->TabControl1->setCurrentWidget(frame->gridLager);
    QVERIFY(fworld->Idle());
    // The casts give the braced list a single element type, which the loop needs.
    for (TZoqGridBase *grid : {static_cast<TZoqGridBase *>(frame->gridDataKompakt),
                               static_cast<TZoqGridBase *>(frame->gridData),
                               static_cast<TZoqGridBase *>(frame->gridLager)}) {
        const MemTable &t = *grid->DataSource();
        // Guards against an empty table, with which the loop below would pass without checking
        // anything.
        QVERIFY(t.RecordCount() > 1);
        const int available = ColumnOf(grid, QStringLiteral("verfbestand"));
        for (int pos = 0; pos < t.RecordCount(); ++pos) {
            // CellLayout counts records from 0 and leaves out the header, unlike CellText, so pos
            // serves both the grid and the table.
            const TCellLayout cell = grid->CellLayout(0, pos);
            // Bold marks the rows of branch 1, anna's own. Comparing the two truth values also
            // fails when a row of another branch is bold.
            QCOMPARE(cell.font.bold(), At(t, QStringLiteral("filiale"), pos).toInt() == 1);
            const bool green
                    = grid->CellLayout(available, pos).fill == BlocksStyle::AvailableStock();
            // Checked in both directions: positive available stock must be green, and zero or less
            // must not be.
            QCOMPARE(green, At(t, QStringLiteral("verfbestand"), pos).toDouble() > 0);
        }
    }
    // Locate makes branch 2 the current record, which the two reads below use. It shows that the
    // sample holds the telling case: stock in total but none available, so green has to follow
    // verfbestand and not gesbestand.
    QVERIFY(frame->vtData.Locate(QStringLiteral("filiale"), 2));
    QCOMPARE(frame->vtData.FieldByName(QStringLiteral("verfbestand")).AsFloat(), 0.0);
    QVERIFY(frame->vtData.FieldByName(QStringLiteral("gesbestand")).AsFloat() > 0);

    // A row chosen in one branch view is chosen in the other.
    QTest::mouseClick(
            frame->gridDataKompakt->viewport(), Qt::LeftButton, {},
            frame->gridDataKompakt->visualRect(frame->gridDataKompakt->model()->index(2, 1))
                    .center());
    // Row 2 counts from 0 without the header, so this is the third record, the one clicked in the
    // compact view.
    QCOMPARE(frame->gridData->currentIndex().row(), 2);
}

void tst_ArticleLists::stockAgeBarDrawsAgainstTheScale()
{
    Open();
    auto *frame = StockOf(3); // branch 1 alone holds stock, 130 days old
    const int age = ColumnOf(frame->gridDataKompakt, QStringLiteral("lbalter"));
    QCOMPARE(frame->gridDataKompakt->CellText(age, 1), QStringLiteral("130"));
    QCOMPARE(frame->gridDataKompakt->CellText(age, 2), QString()); // age 0 shows nothing
    const QRectF cell(10, 0, 100, 40);
    // With 130 as the only positive age, the bar takes half the cell: 50 of 100 wide from x = 10.
    // One unit stays free above and below, so 40 high becomes 38 from y = 1.
    QCOMPARE(StockAgeBar(130, frame->LBAlterScale(), cell), QRectF(10, 1, 50, 38));
    QVERIFY(StockAgeBar(0, frame->LBAlterScale(), cell).isEmpty());

    // Painted: red from the cell's left edge to its middle, only in the row with stock.
    frame->gridDataKompakt->resize(900, 400);
    // A fixed width makes the sample points certain: in a cell about 120 wide the bar ends near
    // 60, so the point 3 from the left lies inside it and the one at three quarters, near 90,
    // outside.
    frame->gridDataKompakt->setColumnWidth(age, 120);
    const QImage shot = frame->gridDataKompakt->viewport()->grab().toImage();
    const QRect first
            = frame->gridDataKompakt->visualRect(frame->gridDataKompakt->model()->index(0, age));
    const QRect second
            = frame->gridDataKompakt->visualRect(frame->gridDataKompakt->model()->index(1, age));
    const QColor red = BlocksStyle::StockAgeBar();
    QCOMPARE(shot.pixelColor(first.left() + 3, first.top() + 3), red);
    QVERIFY(shot.pixelColor(first.left() + 3 * first.width() / 4, first.top() + 3) != red);
    // The second record has age 0, so even the spot where a bar would start must stay free of red.
    QVERIFY(shot.pixelColor(second.left() + 3, second.top() + 3) != red);

    // Without any positive age, nothing is drawn anywhere.
    MemTable ages(QStringLiteral("ages"));
    ages.AddField(QStringLiteral("lbalter"), FieldType::Integer);
    ages.Open();
    ages.AppendRecord({0});
    ages.AppendRecord({-5});
    // The ages 0 and -5 give a scale without a positive value. Then even 7, which is positive
    // itself, must yield an empty bar.
    const TStockAgeScale none = StockAgeScale(ages);
    for (double v : {0.0, -5.0, 7.0})
        QVERIFY(StockAgeBar(v, none, cell).isEmpty());
}

void tst_ArticleLists::confidentialColumnsFollowTheSwitchOnEveryLoad()
{
    Open(QStringLiteral("anna"), QStringLiteral("anna123"), false);
    auto *frame = StockOf(100004);
    QCOMPARE(HiddenSecrets(frame->gridData), kSecrets);
    // Shows the columns by hand although the global property is off, so that the reload below has
    // something to undo.
    frame->ToggleSecrets(true);
    QCOMPARE(HiddenSecrets(frame->gridData), QStringList());
    // A reload applies the switch again; the values stay in the table.
    frame->cbFirmen->setCurrentIndex(0);
    // The combo stood on anna's own firm, so choosing "Alle" is a real change and triggers the
    // reload; Qt signals no change when the same index is set again.
    QVERIFY(fworld->Idle());
    QCOMPARE(HiddenSecrets(frame->gridData), kSecrets);
    QVERIFY(frame->vtData.FieldByName(QStringLiteral("epreis")).AsFloat() > 0);
    Grab(QStringLiteral("stocklist-kompakt"));
    frame->TabControl1->setCurrentWidget(frame->gridData);
    Grab(QStringLiteral("stocklist-erweitert"));
}

void tst_ArticleLists::articleWithoutStockLeavesBothViewsEmpty()
{
    Open(QStringLiteral("anna"), QStringLiteral("anna123"), false);
    auto *frame = StockOf(100004);
    // The frame must hold records first; otherwise the empty views below would not prove that a
    // second Init clears the old ones.
    QCOMPARE(frame->vtData.RecordCount(), 3);
    frame->Init(100901);
    QVERIFY(fworld->Idle());
    QCOMPARE(frame->vtData.RecordCount(), 0);
    QCOMPARE(frame->gridData->Model()->rowCount(), 0);
    QCOMPARE(frame->gridDataKompakt->Model()->rowCount(), 0);
    // The switch is applied on a load without records as well, so the columns stay hidden.
    QCOMPARE(HiddenSecrets(frame->gridData), kSecrets);
    // Nothing is chosen, so the transfer buttons have nothing to refuse.
    frame->btnUmlagernAn->click();
    QVERIFY(!fworld->form->GetDialog()->isVisible());
}

void tst_ArticleLists::transferButtonsRefuseBranchesWithoutRight_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("branch");
    // refusedTo is the expected outcome for btnUmlagernAn, refusedFrom the one for btnUmlagernVon.
    QTest::addColumn<bool>("refusedTo");
    QTest::addColumn<bool>("refusedFrom");
    const QString anna = QStringLiteral("anna"), annaPw = QStringLiteral("anna123");
    const QString admin = QStringLiteral("admin"), adminPw = QStringLiteral("admin123");
    const QString lager = QStringLiteral("Jürgen/Lager"), lagerPw = QStringLiteral("p/ss wört");
    QTest::newRow("anna, own branch") << anna << annaPw << 1 << false << false;
    // The one row where the two buttons differ, so it fails if both were tied to the same right.
    QTest::newRow("anna, branch 2: only from") << anna << annaPw << 2 << true << false;
    QTest::newRow("anna, branch 3: neither") << anna << annaPw << 3 << true << true;
    QTest::newRow("admin, every branch") << admin << adminPw << 3 << false << false;
    // A user's own branch needs no extra right: the same user is refused for branch 2 in the next
    // row.
    QTest::newRow("no rights, own branch") << lager << lagerPw << 1 << false << false;
    QTest::newRow("no rights, other branch") << lager << lagerPw << 2 << true << true;
}

void tst_ArticleLists::transferButtonsRefuseBranchesWithoutRight()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, branch);
    QFETCH(bool, refusedTo);
    QFETCH(bool, refusedFrom);
    Open(user, password);
    auto *frame = StockOf(100004);
    QVERIFY(frame->vtData.Locate(QStringLiteral("filiale"), branch));
    // RecNo counts from 1 and grid rows from 0, so record 3 is row 2. The buttons act on the row
    // chosen here.
    frame->gridData->selectRow(frame->vtData.RecNo() - 1);
    // Clicks a button and tells whether the refusal appeared with the exact text and caption. It
    // closes the dialog again before returning, so the check of the second button starts without
    // one.
    auto refused = [&](QPushButton *button) {
        button->click();
        TDialogF *dialog = fworld->form->GetDialog();
        const bool shown = dialog->isVisible();
        if (shown) {
            // Text and caption are read before the OK click, while the dialog is still showing
            // this message.
            const bool expected
                    = dialog->Text() == QStringLiteral("Keine Berechtigung für diese Filiale.")
                      && dialog->Caption() == QStringLiteral("Info");
            dialog->btnSMOK->click();
            fworld->Release();
            return expected;
        }
        return false;
    };
    QCOMPARE(refused(frame->btnUmlagernAn), refusedTo);
    QCOMPARE(refused(frame->btnUmlagernVon), refusedFrom);
}

void tst_ArticleLists::priceListBarsFollowTheTableOrder()
{
    Open();
    auto *frame = Show<TPreiseListFr>();
    frame->Init(100010);
    QVERIFY(fworld->Idle());
    QVERIFY(frame->FrameIsLoaded());
    const MemTable &t = frame->VirtualTable1;
    QCOMPARE(t.RecordCount(), 5); // every price list of the sample
    QCOMPARE(frame->gridData->CellText(2, 0), QStringLiteral("Brutto (Akt)"));
    QVERIFY(frame->gridData->CellText(5, 1).endsWith(QStringLiteral(" %")));
    QCOMPARE(frame->Chart1->title(), QStringLiteral("Brutto (Aktuell)"));
    // Reads the names in the table's current order on each call, so the same lambda gives the
    // expected bar labels before and after each sort.
    auto tableNames = [&] {
        QStringList names;
        for (int pos = 0; pos < t.RecordCount(); ++pos)
            names << At(t, QStringLiteral("name"), pos).toString();
        return names;
    };
    QCOMPARE(frame->BarLabels(), tableNames());

    // The header sorts the table, ascending first; the bars follow from the top down.
    const int brutto = ColumnOf(frame->gridData, QStringLiteral("brutto"));
    // Emits the header's signal directly, which stands for a click on the column without needing
    // its position on screen.
    frame->gridData->horizontalHeader()->sectionClicked(brutto);
    QCOMPARE(t.IndexFieldNames(), QStringLiteral("brutto asc"));
    QCOMPARE(frame->BarLabels(), tableNames());
    const QList<double> up = frame->BarValues();
    QVERIFY(std::is_sorted(up.begin(), up.end()));
    // Equal values would count as sorted in either direction; this makes sure that the order
    // really shows.
    QVERIFY(up.first() < up.last());
    frame->gridData->horizontalHeader()->sectionClicked(brutto);
    QCOMPARE(t.IndexFieldNames(), QStringLiteral("brutto desc"));
    QCOMPARE(frame->BarLabels(), tableNames());
    const QList<double> down = frame->BarValues();
    // A descending list is ascending when read backwards, hence the reverse iterators.
    QVERIFY(std::is_sorted(down.rbegin(), down.rend()));
    Grab(QStringLiteral("pricelist-table"));

    // On a phone the columns do not fit: a scroll bar reaches the ones on the right.
    fworld->form->window()->resize(400, 720);
    // The layout must take up the new size before header length and scroll bar are compared.
    QCoreApplication::processEvents();
    QVERIFY(frame->gridData->horizontalHeader()->length() > frame->gridData->viewport()->width());
    QVERIFY(frame->gridData->horizontalScrollBar()->isVisible());
    Grab(QStringLiteral("pricelist-table-phone"));
    frame->TabControl1->setCurrentIndex(1);
    Grab(QStringLiteral("pricelist-graph"));
}

void tst_ArticleLists::priceListOfAnUnknownArticleIsEmpty()
{
    Open();
    auto *frame = Show<TPreiseListFr>();
    frame->Init(42);
    QVERIFY(fworld->Idle());
    QCOMPARE(frame->VirtualTable1.RecordCount(), 0);
    QCOMPARE(frame->gridData->Model()->rowCount(), 0);
    // Counts the bar sets of the series, so the chart must be left without any set, not just
    // without labels.
    QCOMPARE(frame->Series1->count(), 0);
    QVERIFY(frame->BarLabels().isEmpty());
}

// Works on a tree built by hand and needs neither shell nor server, so Open is not called.
void tst_ArticleLists::propertyRowsIndentGroupsAndShowValues()
{
    TPropertyTreeDS tree;
    auto technik = std::make_unique<THierarchieDS>();
    technik->name = QStringLiteral("Technik");
    // AddNode takes over the node and returns a plain pointer to it, which is the way to add
    // children after the move.
    TPropertyNodeDS *netz = technik->AddNode(Node(QStringLiteral("Vernetzung")));
    netz->AddNode(Node(QStringLiteral("WLAN"), QStringLiteral("True")));
    netz->AddNode(Node(QStringLiteral("LAN"), QStringLiteral("False")));
    netz->AddNode(Node(QStringLiteral("App")));
    technik->AddNode(Node(QStringLiteral("Farbe"), QStringLiteral("rot")));
    tree.Append(std::move(technik));
    auto alone = std::make_unique<THierarchieDS>();
    alone->name = QStringLiteral("Hinweis");
    tree.Append(std::move(alone));

    QStringList rows;
    // The first arg call fills text and detail in one pass, so a percent sign in the text cannot
    // be taken for a placeholder; the second adds heading as 1 or 0.
    for (const auto &row : PropertyRows::Rows(&tree))
        rows << QStringLiteral("%1|%2|%3").arg(row.text, row.detail).arg(row.heading);
    // Each level indents by four spaces, so WLAN below Vernetzung below Technik gets eight. Only
    // nodes with children are headings: Hinweis has none and gets 0 although it is a root. "True"
    // and "False" become Ja and Nein, and other values such as "rot" stay as they are.
    QCOMPARE(rows, QStringList({"Technik||1", "    Vernetzung||1", "        WLAN|Ja|0",
                                "        LAN|Nein|0", "        App||0", "    Farbe|rot|0",
                                "Hinweis||0"}));
    // A missing tree and a tree without entries both give no rows.
    QVERIFY(PropertyRows::Rows(nullptr).empty());
    TPropertyTreeDS empty;
    QVERIFY(PropertyRows::Rows(&empty).empty());
}

void tst_ArticleLists::propertiesFromTheServer()
{
    Open();
    auto *frame = Show<TArtikelEigenschaftenFr>();
    frame->Init(100003);
    QVERIFY(fworld->Idle());
    QStringList rows;
    // Trimming removes the indent, so the checks below do not depend on how deep the server nests
    // a property.
    for (const auto &row : frame->Rows())
        rows << row.text.trimmed() + QLatin1Char('=') + row.detail;
    // contains compares whole entries, so "Vernetzung=" matches only a row with an empty detail.
    // On failure the message lists all rows.
    QVERIFY2(rows.contains(QStringLiteral("Vernetzung=")), qPrintable(rows.join(u',')));
    QVERIFY(rows.contains(QStringLiteral("Bluetooth=Ja")));
    QVERIFY(rows.contains(QStringLiteral("WLAN=Nein")));
    QVERIFY(rows.contains(QStringLiteral("App=")));
    QCOMPARE(frame->ListView1->ItemCount(), int(frame->Rows().size()));
    // The tree view is filled even while it is hidden, so both views must be kept in step with the
    // data.
    QVERIFY(frame->TreeView1->isHidden());
    QVERIFY(frame->TreeView1->topLevelItemCount() > 0);
    Grab(QStringLiteral("properties"));

    // A service has no properties: both views are emptied.
    frame->Init(100901);
    QVERIFY(fworld->Idle());
    QCOMPARE(frame->ListView1->ItemCount(), 0);
    QCOMPARE(frame->TreeView1->topLevelItemCount(), 0);
}

// Supplies the program's main for this class. The class with Q_OBJECT is declared in a source
// file, so its moc output has to be included after it, or its meta-object would be missing at link
// time.
VELKORA_TEST_MAIN(tst_ArticleLists)
#include "tst_ArticleLists.moc"

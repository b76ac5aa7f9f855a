// A customer's price lists per branch and discount list offscreen in the logged-in shell against
// the reference server: the acceptance rule, the branch rows the caller holds or the server's, the
// price-list popup, and the record that takes the accepted lists while it is being edited.
#include "CustomersWorld.h"

#include "app/customers/KundeRabattFr.h"
#include "gui/components/Grids.h"
#include "gui/framework/ZOQPopupF.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QtTest>

using namespace KundenDetailRules;
using namespace Qt::StringLiterals;
using TCurrentMode = TCRUDFr::TCurrentMode;

namespace {

// Branch rows as the record holds them: branch, name, customer, price list (null: none).
std::unique_ptr<MemTable> Branches(const QList<QVariant> &lists)
{
    auto t = std::make_unique<MemTable>();
    t->AddField(u"filiale"_s, FieldType::Integer);
    t->AddField(u"bez"_s, FieldType::String, 40);
    t->AddField(u"kundnr"_s, FieldType::Integer);
    t->AddField(u"listennr"_s, FieldType::Integer);
    t->Open();
    for (int i = 0; i < lists.size(); ++i)
        t->AppendRecord({i + 1, u"Filiale %1"_s.arg(i + 1), 20003, lists[i]});
    return t;
}

QStringList Cells(TKundeRabattFr *frame)
{
    QStringList cells;
    for (int row = 1; row < frame->gridFilPreisliste->RowCount(); ++row)
        cells << frame->gridFilPreisliste->CellText(1, row);
    return cells;
}

} // namespace

class tst_KundeRabatt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init()
    {
        fworld = std::make_unique<CustomersWorld>(*fserver);
        fserver->ClearLog();
    }
    void cleanup()
    {
        fframe.reset();
        fworld.reset();
    }

    void everyBranchNeedsAListOnlyWithADiscountList();
    void withoutRowsTheServersRowsAndTheCustomersListAreShown();
    void theRecordTakesTheListsOnlyWhileEditing();

private:
    TKundeRabattFr *Frame()
    {
        fframe = std::make_unique<TKundeRabattFr>(fworld->mainFrame);
        fframe->OnSaved = [this](const QVariant &liste, MemTable &rows) {
            fsaved << liste;
            fsavedRows = rows.RecordCount();
        };
        return fframe.get();
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
    std::unique_ptr<TKundeRabattFr> fframe;
    QVariantList fsaved;
    int fsavedRows = -1;
};

void tst_KundeRabatt::everyBranchNeedsAListOnlyWithADiscountList()
{
    TKundeRabattFr *frame = Frame();
    const auto rows = Branches({1, QVariant(), 99});
    frame->Init(20003, QVariant(), *rows);
    QVERIFY(fworld->Idle());
    // The caller's rows are shown; the server is not asked for them. 99 names no list.
    QVERIFY(fworld->Calls(u"FilialePreisliste"_s).isEmpty());
    QCOMPARE(Cells(frame), (QStringList{u"Standard"_s, QString(), QString()}));
    QCOMPARE(frame->ComboBox1->currentText(), u"Kein"_s);

    // No discount list: accepted as it is, with a null list.
    frame->PlusClicked();
    QCOMPARE(fsaved, QVariantList{QVariant()});
    QVERIFY(fsaved.first().isNull());
    QCOMPARE(fsavedRows, 3);

    // The third discount list while branch 2 has none: the message, nothing accepted.
    fsaved.clear();
    frame->ComboBox1->setCurrentIndex(3);
    frame->PlusClicked();
    fworld->Release();
    QCOMPARE(fworld->Shown(), u"Preisliste muss ausgewählt werden."_s);
    QVERIFY(fsaved.isEmpty());
    fworld->Answer(true);

    // Branch 2 gets "Online-Shop" through the popup; the names column follows.
    frame->GridTap(1, 0);
    QVERIFY(!frame->Popup());
    frame->GridTap(1, 1);
    QVERIFY(frame->Popup());
    frame->PreislisteChosen(2);
    fworld->Release();
    QVERIFY(!frame->Popup());
    QCOMPARE(Cells(frame), (QStringList{u"Standard"_s, u"Online-Shop"_s, QString()}));
    frame->PlusClicked();
    QCOMPARE(fsaved.size(), 1);
    QCOMPARE(fsaved.first().toInt(), 3);
}

void tst_KundeRabatt::withoutRowsTheServersRowsAndTheCustomersListAreShown()
{
    TKundeRabattFr *frame = Frame();
    const auto none = Branches({});
    frame->Init(20001, 2, *none);
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = fworld->Calls(u"FilialePreisliste"_s);
    QCOMPARE(calls.size(), 1);
    QVERIFY(QJsonDocument(calls[0]).toJson().contains("20001"));
    QCOMPARE(frame->vtFilPreisliste.RecordCount(), 3);
    QCOMPARE(frame->ComboBox1->count(), 4);
    QCOMPARE(frame->ComboBox1->currentText(), u"Handwerker"_s);
    QVERIFY(frame->btnAccept->isHidden());
    QVERIFY(frame->Button1->isHidden());
}

void tst_KundeRabatt::theRecordTakesTheListsOnlyWhileEditing()
{
    TKundenDetailFr *record = fworld->OpenRecord([](IKundenDetailScreen &r) { r.Init(20003, 0); });
    QVERIFY(fworld->Idle());
    record->OptionClicked(u"Rabatte"_s);
    QVERIFY(fworld->Idle());
    auto *frame = record->tabs[tiRabatte]->findChild<TKundeRabattFr *>();
    QVERIFY(frame);
    // Not editing: nothing to accept into.
    QVERIFY(frame->btnAccept->isHidden());
    fworld->GrabBoth(u"kunde-rabatte"_s);

    record->btnEditClick();
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
    record->OptionClicked(u"Rabatte"_s);
    QVERIFY(fworld->Idle());
    QVERIFY(!frame->btnAccept->isHidden());
    frame->ComboBox1->setCurrentIndex(2);
    frame->btnAccept->click();
    fworld->Release();
    // The record stays with its edit, on its main tab, holding the lists for its save.
    QCOMPARE(fworld->Current(), record);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
    QCOMPARE(record->ActiveTab(), int(tiMain));
    QCOMPARE(record->vtData.FieldByName(u"rabattlistenr"_s).AsInteger(), 2);
    QCOMPARE(record->vtPreisliste.RecordCount(), 3);

    record->btnCancel->click();
    QVERIFY(fworld->Idle());
    QVERIFY(frame->btnAccept->isHidden());
}

VELKORA_TEST_MAIN(tst_KundeRabatt)
#include "tst_KundeRabatt.moc"

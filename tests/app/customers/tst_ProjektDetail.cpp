// The project record offscreen in the logged-in shell against the reference server: the field
// editor it sends, reloads that list each person once, saves that keep the links it has no page
// for, staff joining once the server took them, and tasks made on its page.

#include "ShellWorld.h"

#include "api/ClientModule2.h"
#include "api/ProjekteMethodsDMClient.h"
#include "app/customers/AufgabenDetailFr.h"
#include "app/customers/AufgabenListFr.h"
#include "app/customers/CustomersRegistration.h"
#include "app/customers/ProjektDetailFr.h"
#include "framework/DayNumber.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/ScreenHost.h"
#include "shared/ProjektDSShared.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

using TCurrentMode = TCRUDFr::TCurrentMode;

namespace {

class ProjectWorld
{
public:
    explicit ProjectWorld(TRefServer &server)
        : fserver(server)
    {
        if (!TScreenRegistry::Instance().IsRegistered(kProjektDetailScreen.ClassName()))
            RegisterCustomersScreens();
        if (!TScreenRegistry::Instance().IsRegistered(QStringLiteral("TMainFrameFr")))
            RegisterShellScreens();
        shell = std::make_unique<ShellWorld>(server);
        shell->Grant({QStringLiteral("TAufgabenDetailFr"), QStringLiteral("TPersonalSucheFr")});
        shell->form->resize(1024, 768);
        shell->OpenMainFrame();
        Idle();
    }
    ~ProjectWorld()
    {
        fserver.ClearFaults();
        shell->Release();
    }

    bool Idle()
    {
        const bool idle = shell->Idle();
        shell->Release();
        return idle;
    }
    TServicesFr *Current() { return shell->form->CurrentFrame(); }
    QString Shown()
    {
        TDialogF *d = shell->form->GetDialog();
        return d->isVisible() ? d->Text() : QString();
    }
    void Answer(bool yes)
    {
        TDialogF *d = shell->form->GetDialog();
        (yes ? d->btnConfirm : d->btnNoConfirm)->click();
        shell->Release();
    }
    QList<QJsonArray> Calls(const QString &method) const
    {
        QList<QJsonArray> calls;
        for (const QJsonValue &entry : fserver.LogOf(method))
            calls.append(entry.toObject()[QStringLiteral("params")].toArray());
        return calls;
    }
    TProjektDetailFr *Record(int nr)
    {
        auto *record
                = qobject_cast<TProjektDetailFr *>(TServicesFr::Host().Open<IProjektDetailScreen>(
                        kProjektDetailScreen, [nr](IProjektDetailScreen &r) { r.Init(nr); }));
        Idle();
        return record;
    }
    void GrabBoth(const QString &name)
    {
        if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
            return;
        for (const auto &[size, suffix] :
             {std::pair{QSize(1024, 768), "-tablet"}, std::pair{QSize(400, 720), "-phone"}}) {
            shell->form->resize(size);
            QApplication::processEvents();
            shell->Grab(name + QLatin1String(suffix));
        }
        shell->form->resize(1024, 768);
        QApplication::processEvents();
    }

    TRefServer &fserver;
    std::unique_ptr<ShellWorld> shell;
};

int Rows(std::unique_ptr<MemTable> table)
{
    return table ? table->RecordCount() : -1;
}

} // namespace

class tst_ProjektDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init() { fserver->ClearLog(); }
    void cleanup() { fworld.reset(); }

    void newProjectSendsTheSixFieldsOnce();
    void emptyTitleSendsNothing();
    void reloadsListEachPersonOnceAndKeepTheLinks();
    void failedEditStaysInEditing();
    void staffJoinOnceTheServerTookThem();
    void tasksMadeOnThePageAreLinkedOnlyOnce();
    void backReturnsToTheMainPage();

private:
    ProjectWorld &World()
    {
        fworld = std::make_unique<ProjectWorld>(*fserver);
        return *fworld;
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ProjectWorld> fworld;
};

void tst_ProjektDetail::newProjectSendsTheSixFieldsOnce()
{
    ProjectWorld &world = World();
    TProjektDetailFr *record = world.Record(0);
    QVERIFY(record);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Insert);
    QVERIFY(!record->PnlSummary->isVisibleTo(record));
    world.GrabBoth(QStringLiteral("projekt-neu"));
    record->EBez->setText(QStringLiteral("Ladenbau"));
    record->memoInfo->setPlainText(QStringLiteral("erste Zeile\nzweite Zeile"));
    record->fBeginn.check->setChecked(true);
    record->fBeginn.date->setDate(QDate(2026, 4, 1));
    // The field editor: six entries in their order, unticked dates as none.
    std::unique_ptr<TProjektFieldsEditor> fields = record->BuildFields();
    QCOMPARE(fields->fields.size(), size_t(6));
    const TProjektField order[]
            = {TProjektField::pfBez,    TProjektField::pfKundNr, TProjektField::pfInfo,
               TProjektField::pfBeginn, TProjektField::pfEnde,   TProjektField::pfAuslist};
    for (size_t i = 0; i < 6; ++i)
        QCOMPARE(fields->fields[i].field, order[i]);
    QVERIFY(fields->fields[1].AsVariant().isNull());
    QCOMPARE(fields->fields[2].AsVariant().toString(), QStringLiteral("erste Zeile\nzweite Zeile"));
    QCOMPARE(DayNumber::ToDate(fields->fields[3].AsVariant().toDouble()), QDate(2026, 4, 1));
    QVERIFY(fields->fields[4].AsVariant().isNull());
    QVERIFY(fields->fields[5].AsVariant().isNull());

    // A second tap while the create runs sends nothing.
    fserver->AddFault({{"method", "CreateProjekt"}, {"delayMs", 400}});
    record->btnApply->click();
    record->btnApply->click();
    QVERIFY(world.Idle());
    const QList<QJsonArray> calls = world.Calls(QStringLiteral("CreateProjekt"));
    QCOMPARE(calls.size(), 1);
    QVERIFY(!calls[0].at(0).toString().contains(QStringLiteral("pfExtProjNr")));
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    QVERIFY(record->Nr() > 0);
    QCOMPARE(record->lblNr->text(), QString::number(record->Nr()));
    std::unique_ptr<MemTable> staff, resp;
    std::unique_ptr<MemTable> stored
            = ClientModule2->GetProjekteMethodsDMClient()->ProjektInfo(record->Nr(), resp, staff);
    stored->First();
    QCOMPARE(stored->FieldByName(QStringLiteral("bez")).AsString(), QStringLiteral("Ladenbau"));
    QCOMPARE(DayNumber::ToDate(stored->FieldByName(QStringLiteral("startdatum")).AsDateTime()),
             QDate(2026, 4, 1));
    QVERIFY(stored->FieldByName(QStringLiteral("endedatum")).IsNull());
    QVERIFY(stored->FieldByName(QStringLiteral("kundnr")).IsNull());
}

void tst_ProjektDetail::emptyTitleSendsNothing()
{
    ProjectWorld &world = World();
    TProjektDetailFr *record = world.Record(0);
    QVERIFY(record);
    record->btnApply->click();
    QCOMPARE(world.Shown(), QStringLiteral("Bezeichnung ist leer."));
    world.Answer(true);
    QVERIFY(world.Idle());
    QVERIFY(world.Calls(QStringLiteral("CreateProjekt")).isEmpty());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Insert);
}

void tst_ProjektDetail::reloadsListEachPersonOnceAndKeepTheLinks()
{
    // Project 10: one staff member, one responsible person and its customer.
    ProjectWorld &world = World();
    TProjekteMethodsDMClient *projekte = ClientModule2->GetProjekteMethodsDMClient();
    const int termine = Rows(projekte->TerminList(10, false));
    const int kunden = Rows(projekte->VerlinkungKunden(10));
    TProjektDetailFr *record = world.Record(10);
    QVERIFY(record);
    QCOMPARE(record->vtMitarbeiter.RecordCount(), 1);
    QCOMPARE(record->vtVerantwortlicher.RecordCount(), 1);
    world.GrabBoth(QStringLiteral("projekt"));
    for (int round = 0; round < 2; ++round) {
        record->btnEdit->click();
        QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
        record->EBez->setText(QStringLiteral("Runde %1").arg(round));
        record->btnApply->click();
        QVERIFY(world.Idle());
        QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
        QCOMPARE(record->vtMitarbeiter.RecordCount(), 1);
        QCOMPARE(record->vtVerantwortlicher.RecordCount(), 1);
        QCOMPARE(record->vtData.RecordCount(), 1);
        QCOMPARE(record->fMitarbeiter.list->count(), 1);
    }
    const QList<QJsonArray> edits = world.Calls(QStringLiteral("EditProjekt"));
    QCOMPARE(edits.size(), 2);
    // What the record has no page for went back as it was loaded.
    QCOMPARE(Rows(projekte->TerminList(10, false)), termine);
    QCOMPARE(Rows(projekte->VerlinkungKunden(10)), kunden);
    QVERIFY(kunden > 0);
    QCOMPARE(record->EBez->text(), QStringLiteral("Runde 1"));

    // The same for a project with linked appointments.
    int dated = 0;
    for (int nr = 1; nr <= 450 && !dated; ++nr)
        if (Rows(projekte->TerminList(nr, false)) > 0)
            dated = nr;
    QVERIFY(dated > 0);
    const int linked = Rows(projekte->TerminList(dated, false));
    record = world.Record(dated);
    QVERIFY(record);
    record->btnEdit->click();
    record->btnApply->click();
    QVERIFY(world.Idle());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    QCOMPARE(Rows(projekte->TerminList(dated, false)), linked);
}

void tst_ProjektDetail::failedEditStaysInEditing()
{
    ProjectWorld &world = World();
    TProjektDetailFr *record = world.Record(20);
    QVERIFY(record);
    record->btnEdit->click();
    record->EBez->setText(QStringLiteral("Nicht gespeichert"));
    fserver->AddFault({{"method", "EditProjekt"}, {"status", 500}, {"body", "kaputt"}});
    record->btnApply->click();
    QVERIFY(world.Idle());
    if (!world.Shown().isEmpty())
        world.Answer(true);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
    QCOMPARE(record->EBez->text(), QStringLiteral("Nicht gespeichert"));
    QVERIFY(record->btnApply->isEnabled());
}

void tst_ProjektDetail::staffJoinOnceTheServerTookThem()
{
    ProjectWorld &world = World();
    TProjektDetailFr *record = world.Record(30);
    QVERIFY(record);
    QCOMPARE(record->vtMitarbeiter.RecordCount(), 1);
    record->vtMitarbeiter.First();
    const int listed = record->vtMitarbeiter.FieldByName(QStringLiteral("vnr")).AsInteger();
    // Already listed: nothing changes, nothing is sent.
    record->PersonChosen(record->fMitarbeiter, listed, QStringLiteral("Schon da"));
    QVERIFY(world.Idle());
    QVERIFY(world.Calls(QStringLiteral("AddMitarbeiter")).isEmpty());
    const int other = listed == 17 ? 23 : 17;
    // Refused by the server: the list stays as it was.
    fserver->AddFault({{"method", "AddMitarbeiter"}, {"status", 500}, {"body", "kaputt"}});
    record->PersonChosen(record->fMitarbeiter, other, QStringLiteral("Neu"));
    QVERIFY(world.Idle());
    if (!world.Shown().isEmpty())
        world.Answer(true);
    QCOMPARE(record->fMitarbeiter.list->count(), 1);
    fserver->ClearFaults();
    record->PersonChosen(record->fMitarbeiter, other, QStringLiteral("Neu"));
    QVERIFY(world.Idle());
    QCOMPARE(record->fMitarbeiter.list->count(), 2);
    const QList<QJsonArray> adds = world.Calls(QStringLiteral("AddMitarbeiter"));
    QCOMPARE(adds.size(), 2);
    QCOMPARE(adds.last().at(0).toInt(), 30);
    QCOMPARE(adds.last().at(1).toInt(), other);
    std::unique_ptr<MemTable> staff, resp;
    ClientModule2->GetProjekteMethodsDMClient()->ProjektInfo(30, resp, staff);
    QCOMPARE(staff->RecordCount(), 2);
}

void tst_ProjektDetail::tasksMadeOnThePageAreLinkedOnlyOnce()
{
    // Project 14 has task 14.
    ProjectWorld &world = World();
    TProjektDetailFr *record = world.Record(14);
    QVERIFY(record);
    record->ShowPage(record->tiAufgaben);
    QVERIFY(world.Idle());
    TAufgabenListFr *tasks = record->lvAufgaben;
    QCOMPARE(tasks->TaskNrs(), QList<int>{14});
    world.GrabBoth(QStringLiteral("projekt-aufgaben"));

    // An existing task saved from the page: the list loads again, nothing is linked.
    tasks->ListView1ItemClick(0);
    QVERIFY(world.Idle());
    auto *task = qobject_cast<TAufgabenDetailFr *>(world.Current());
    QVERIFY(task);
    task->btnEdit->click();
    task->btnApply->click();
    QVERIFY(world.Idle());
    QCOMPARE(world.Current(), record);
    QVERIFY(world.Calls(QStringLiteral("AddAufgabe")).isEmpty());
    QCOMPARE(tasks->TaskNrs(), QList<int>{14});

    // A new task from the page joins the list and is linked once.
    tasks->btnNewClick();
    QVERIFY(world.Idle());
    task = qobject_cast<TAufgabenDetailFr *>(world.Current());
    QVERIFY(task);
    task->edBez->setText(QStringLiteral("Aus dem Projekt"));
    task->btnApply->click();
    QVERIFY(world.Idle());
    QCOMPARE(world.Current(), record);
    QVERIFY(task->AufgabeNr());
    const int made = *task->AufgabeNr();
    QCOMPARE(tasks->TaskNrs(), (QList<int>{14, made}));
    const QList<QJsonArray> adds = world.Calls(QStringLiteral("AddAufgabe"));
    QCOMPARE(adds.size(), 1);
    QCOMPARE(adds[0].at(1).toInt(), made);
}

void tst_ProjektDetail::backReturnsToTheMainPage()
{
    ProjectWorld &world = World();
    TProjektDetailFr *record = world.Record(10);
    QVERIFY(record);
    bool handled = false, closeMe = true;
    for (QWidget *page : {record->tiAufgaben, record->fMitarbeiter.page}) {
        record->ShowPage(page);
        record->BackButtonClicked(handled, closeMe);
        QVERIFY(handled);
        QVERIFY(!closeMe);
        QCOMPARE(record->tcMain->currentWidget(), record->tiMain);
    }
    record->BackButtonClicked(handled, closeMe);
    QVERIFY(!handled);
    QVERIFY(!closeMe);
}

QTEST_MAIN(tst_ProjektDetail)
#include "tst_ProjektDetail.moc"

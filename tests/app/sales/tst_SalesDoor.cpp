// The sales door's factory: an embedder gets the editor from the screen registry, as its
// interface, without linking the sales area; without the area it gets nothing.

#include "doors/sales/SalesDoor.h"
#include "gui/framework/ServicesFr.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

// Records what an embedder asks of the editor; registered under the editor's name only in
// this test.
class TInvoiceDetailStandIn : public TServicesFr, public IInvoiceDetail
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // One line per recorded Init call, in call order. The test compares the whole list, so a call
    // that is missing, doubled or out of order fails it.
    QStringList log;

    void Init(TVerkaufTyp typ, const QString &acaption, TInitFromTyp) override
    {
        log << QStringLiteral("new %1 %2").arg(int(typ)).arg(acaption);
    }
    // The mode is logged as its enum number, so imFakturierung for document 4711 reads "open 4711
    // 8". The sale type is dropped and not checked here.
    void Init(int nr, TInitMode mode, TVerkaufTyp, TInitFromTyp) override
    {
        log << QStringLiteral("open %1 %2").arg(nr).arg(int(mode));
    }
    // From here on the overrides exist so that the class can be instantiated. They log nothing and
    // answer with fixed values: not editing, no document number, first page.
    void InitFrom(std::optional<int>, int, TInitFromTyp, bool, bool) override {}
    void InitFrom(const QList<int> &) override {}
    void EnableEditMode() override {}
    void ScanModeActive(bool) override {}
    void ToggleSecrets(bool) override {}
    bool IsCreatingOrEditing() const override { return false; }
    std::optional<int> BelegNR() const override { return std::nullopt; }
    bool IsDetailPanelVisible() const override { return false; }
    void HideDetailPanel() override {}
    bool IsOnFirstPage() const override { return true; }
    void ShowFirstPage() override {}
    void SetOnInvoiceCreated(TOnInvoiceCreated) override {}
    void SetOnRequestChangeView(TOnRequestChangeView) override {}
    void SetOnEditingBegun(TEditingBeginEvent) override {}
    void SetOnEditingFinished(TEditingFinishEvent) override {}
    void SetOnPnlOptionShown(TOnPnlOptionShown) override {}
    void SetOnFakturieren(TFakturierenEvent) override {}
};

} // namespace

class tst_SalesDoor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Relies on an empty registry entry for the editor; the other test takes its own entry out
    // again, so the order of the two does not matter.
    void createWithoutTheAreaGivesNothing()
    {
        QWidget owner;
        TServicesFr *frame = nullptr;
        QCOMPARE(InvoiceDetail::Create(&owner, frame), nullptr);
        QCOMPARE(frame, nullptr);
    }

    void createGivesTheRegisteredEditorAsChild()
    {
        TScreenRegistry &registry = TScreenRegistry::Instance();
        registry.Register(
                kInvoiceDetailScreen.ClassName(),
                [](QWidget *owner) -> TServicesFr * { return new TInvoiceDetailStandIn(owner); },
                &typeid(IInvoiceDetail),
                [](TServicesFr *screen) -> void * {
                    return static_cast<IInvoiceDetail *>(
                            static_cast<TInvoiceDetailStandIn *>(screen));
                });
        // The owner deletes the created frame when the test ends. editor and frame are two views
        // of that one object, so neither is deleted here.
        QWidget owner;
        TServicesFr *frame = nullptr;
        IInvoiceDetail *editor = InvoiceDetail::Create(&owner, frame);
        // Taken out before the first check, because a failing QVERIFY leaves the function at once
        // and the entry would stay registered.
        registry.Unregister(kInvoiceDetailScreen.ClassName());
        QVERIFY(editor != nullptr);
        QCOMPARE(frame->parentWidget(), &owner);
        editor->Init(4711, TInitMode::imFakturierung, TVerkaufTyp::vtNone,
                     TInitFromTyp::iftInvoice);
        editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
        QCOMPARE(static_cast<TInvoiceDetailStandIn *>(frame)->log,
                 QStringList({QStringLiteral("open 4711 8"), QStringLiteral("new 2 Auftrag")}));
    }
};

VELKORA_TEST_MAIN(tst_SalesDoor)
#include "tst_SalesDoor.moc"

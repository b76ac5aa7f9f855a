#pragma once

#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QPointer>

#include <functional>
#include <memory>

class MemTable;
class TMListView;
class TServicesFr;

// The tasks of one record (a customer, a document, a repair order or a project). A tap opens the
// task record, or, when OnSelectedItem is set, hands the task's number over instead; New opens
// the record for a new task of the record. What the task record saves or deletes closes it and
// loads the list again. Only the answer to the latest load fills the list.
class TAufgabenListFr : public TVelkoraFr, public IAufgabenListFrame
{
    Q_OBJECT

public:
    // The task rows of a record: "aufgabenr", "bez", "status", "faelligkeit", "bearbeiter".
    using TLoader = std::function<std::unique_ptr<MemTable>(int anr, TAufgabeTyp atype)>;

    explicit TAufgabenListFr(QWidget *owner = nullptr);

    QString FrameCaption() override { return QStringLiteral("Aufgaben"); }

    // IAufgabenListFrame
    void Init(int anr, TAufgabeTyp atype) override;
    void SetOnSelectedItem(TOnSelectedItem handler) override
    {
        fOnSelectedItem = std::move(handler);
    }

    // Loads the list again.
    void Reload();
    void ListView1ItemClick(int index);
    void btnNewClick();
    // The task record's save event: closes the record; a task created through New goes to
    // OnCreated when set, anything else loads the list again.
    void AufgabeSaved(int aufgabenr, bool created);
    // Adds an item for a task the list has not loaded yet (its number as text).
    void AppendTask(int aufgabenr);
    // The numbers of the listed tasks, in list order.
    QList<int> TaskNrs() const;

    std::function<void(int aufgabenr)> OnCreated;

    int Nr() const { return FNr; }
    TAufgabeTyp Type() const { return FType; }
    // How many loads this list has asked for (the tests count reloads).
    int Loads() const { return fseq; }

    TMListView *ListView1;
    QWidget *ToolBar1;

    // The default loader asks the server class of the record's kind.
    static std::unique_ptr<MemTable> LoadData(int anr, TAufgabeTyp atype);

private:
    void OpenRecord(const std::function<void(IAufgabenDetailScreen &)> &init, bool creating);

    int FNr = 0;
    TAufgabeTyp FType = TAufgabeTyp::atKunde;
    TOnSelectedItem fOnSelectedItem;
    int fseq = 0;
    QPointer<TServicesFr> fRecord;
};

// The tasks on the customer record's events tab: the customer's first 100.
class TKundAufgabenFr : public TAufgabenListFr
{
    Q_OBJECT

public:
    explicit TKundAufgabenFr(QWidget *owner = nullptr);
    using TAufgabenListFr::Init;
    void Init(int kundnr) { TAufgabenListFr::Init(kundnr, TAufgabeTyp::atKunde); }
};

// The tasks of a sales document, opened from the document editor's options.
class TInvoiceAufgabenFr : public TAufgabenListFr, public IInvoiceAufgaben
{
    Q_OBJECT

public:
    explicit TInvoiceAufgabenFr(QWidget *owner = nullptr);
    using TAufgabenListFr::Init;
    void Init(int rechnr) override { TAufgabenListFr::Init(rechnr, TAufgabeTyp::atBeleg); }
};

#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/blocks/base/CRUDFr.h"
#include "platform/MemTable.h"

#include <QHash>

#include <memory>

class QListWidget;
class QPushButton;
class QStackedWidget;
class TCustomSelFr;
class TKundenLieferAdresse;
class TLBEdit;
class TZOQFGrid;

// A customer's further delivery addresses: the list, and the form in which a new one is entered.
// The workshop intake and the delivery planning open it with CreateNewAdresse and take the new
// address's number through OnAdresseAdded.
//
// The server has no call that changes an address, so the screen offers no Edit. One save runs at
// a time; the list shows only the answer to its latest Init.
class TKundenLieferAdressenFr : public TCRUDFr, public IKundenLieferAdressenScreen
{
    Q_OBJECT

public:
    explicit TKundenLieferAdressenFr(QWidget *owner = nullptr);
    ~TKundenLieferAdressenFr() override;

    QString FrameCaption() override { return QStringLiteral("Lieferadressen"); }

    // IKundenLieferAdressenScreen
    void CreateNewAdresse(int kundnr) override;
    void SetOnAdresseAdded(TOnAdresseAdded handler) override
    {
        FOnAdresseAdded = std::move(handler);
    }

    // Shows the list of the customer's addresses, loaded from the server.
    void Init(int kundnr);
    int KundNr() const { return FKundNr; }
    // The number of the address last created, 0 before one was.
    int AdrNr() const { return FAdrNr; }
    bool SaveRunning() const { return fSaveRunning; }

    void AnredeClick();
    void AnredePicked(int index);

    // The address as the server takes it, from the current record of the entry table.
    static std::unique_ptr<TKundenLieferAdresse> AdresseOf(MemTable &data);

    QStackedWidget *tcLieferAdressen;
    QWidget *tiMain;
    QWidget *tcAnrede;
    QWidget *tiGrid;
    QListWidget *lbMain;
    QPushButton *itemAnrede;
    QHash<QString, TLBEdit *> editors; // by field of vtData
    TCustomSelFr *selAnrede;
    TZOQFGrid *grid;
    MemTable vtData{QStringLiteral("vtData")};

protected:
    void DoApplyClick() override;
    void DoCancelClick() override;
    void DoModeChanged() override;
    MemTable *GetDataDataset() override { return &vtData; }

private:
    void AddEditor(const QString &caption, const QString &field);
    void ShowAnrede();
    void CommitEditors();

    int FKundNr = 0;
    int FAdrNr = 0;
    bool fSaveRunning = false;
    int fListSeq = 0;
    TOnAdresseAdded FOnAdresseAdded;
};

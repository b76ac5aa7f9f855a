#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "shared/VerkaufDSShared.h"

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QPushButton;
class TArtInvoiceOptPnlFr;
class TVerbundeneArtikelFr;

// The article options screen: one position's options panel beside the articles sold with it.
// The editor opens it for an article being added (the position comes priced from the server and
// nothing reaches the document before "Übernehmen"), and embeds a second one, without its panel,
// for the related articles of an existing position.
class TArtInvoiceOptionsFr : public TVelkoraFr, public ISecrets, public IHandleBackButton
{
    Q_OBJECT

public:
    explicit TArtInvoiceOptionsFr(QWidget *owner = nullptr);
    ~TArtInvoiceOptionsFr() override;

    // The document's values; aartikelList (the document's positions) is not owned and must
    // outlive the screen. Makes the options panel; it must come before either Init.
    void PreInit(TArtikelList *aartikelList, std::optional<int> aKunde, double aDatum,
                 std::optional<double> abelegrabatt, int abelegrabatttyp,
                 std::optional<int> aeditrechnr, const QString &abelegrabattstr);
    // A new position of article aartnr, priced by the server on the price basis aNettoBrutto.
    void Init(int aartnr, int aNettoBrutto);
    // Edits aitem (not owned; it must outlive the screen's use of it).
    void Init(TArtikelItem *aitem);

    // "Übernehmen": the panel's values are checked against the minimum price and written into
    // the position, then OnAccepted.
    void btnAddClick();
    // False (with the message) when a delivery service is ticked but the position is not
    // delivered.
    bool Verificated();
    // The chosen articles: one new position per ticked related article and, for a new article,
    // a copy of the position in front; all of them with the panel's branch, store and delivery
    // kind. The caller owns the list.
    std::unique_ptr<TArtObjListWrapper> CreateSelectedArtikel() const;

    // IHandleBackButton: the back button cancels (the screen stays for its opener to close).
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    void ToggleSecrets(bool aIsVisible) override;
    // Shows the options panel with "Übernehmen", or hides both.
    void SetOptPnlVisible(bool AValue);

    TArtikelItem *CurrentItem() const { return fDataItem; }
    TArtInvoiceOptPnlFr *Panel() const { return FArtInvoicePnl; }
    bool IsEditMode = false;
    std::function<void(TArtInvoiceOptionsFr *sender)> OnAccepted;
    std::function<void()> OnCancelled;

    QWidget *RTopContainer = nullptr;
    QPushButton *btnAdd = nullptr;
    QWidget *RMainContainer = nullptr;
    QWidget *mvLeft = nullptr;
    QWidget *RInnerLeft = nullptr;
    TVerbundeneArtikelFr *VerbundeneArtikelFr1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TArtikelList *fartikelList = nullptr; // not owned
    std::optional<int> fkunde;
    double fDatum = 0;
    std::optional<double> fbelegrabatt;
    int fbelegrabatttyp = 0;
    std::optional<int> feditrechnr;
    QString fbelegrabattstr;
    int fNettoBrutto = 0;
    TArtInvoiceOptPnlFr *FArtInvoicePnl = nullptr;
    TArtikelItem *fDataItem = nullptr;      // not owned unless it is fownItem
    std::unique_ptr<TArtikelItem> fownItem; // the server's position for a new article
    QBoxLayout *fbody = nullptr;
    bool fsaving = false; // one "Übernehmen" at a time
    quint64 fload = 0;    // only the latest Init(artnr) fills the screen
};

#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/blocks/search/SucheFr.h"
#include "gui/framework/VelkoraInterfaces.h"

class TMListView;

// The project search: finds projects by a criterion and a text, at once when opened (also with an
// empty text), and lists them in pages of 200 that add up as the list is scrolled to its end. A
// tap opens the project record or, as a picker (OnSelected set), hands the number to the opener,
// which closes the search. The plus starts a new project.
class TProjektSucheFr : public TSucheFr, public IProjektSucheScreen, public IHasPlusButton
{
    Q_OBJECT

public:
    static constexpr int kPageLength = 200;

    explicit TProjektSucheFr(QWidget *owner = nullptr);

    QString FrameCaption() override { return QStringLiteral("Projekte"); }

    // IProjektSucheScreen
    void Init(const QString &searchtext) override;
    void SetOnSelected(TOnSelected handler) override { FOnSelected = std::move(handler); }

    void StartSearch() override;
    void PlusClicked() override;
    void ItemClick(int index);

    // "Startdatum - Endedatum" as the list shows it; each part only when set.
    static QString VonBis(const QVariant &startdatum, const QVariant &endedatum);

    TMListView *lvProjekte;

protected:
    std::unique_ptr<TKriteriumList> GetKriteriumList() override;
    std::unique_ptr<MemTable> GetSearchResult(const QString &AKritID, const QString &ASearchText,
                                              int APage, bool &AMoreRes) override;
    // Appends one page of matches to the list (the benchmark times it).
    virtual void PageArrived(MemTable &page);

private:
    TOnSelected FOnSelected;
};

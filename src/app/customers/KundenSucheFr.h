#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/blocks/search/SucheFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "shared/SearchKundeSpecialFields.h"

class TMListView;

// The customer search: finds customers by a criterion and a text, shows them page by page as a
// grid or a list, and opens the chosen customer's record or, as a picker (OnSelectedEvent set),
// hands the customer to its opener and closes. The plus button starts a new customer prefilled
// from the search text.
class TKundenSucheFr : public TSucheFr,
                       public IKundenSucheScreen,
                       public ITestAble,
                       public IHasPlusButton
{
    Q_OBJECT

public:
    explicit TKundenSucheFr(QWidget *owner = nullptr);
    ~TKundenSucheFr() override;

    // ISearchScreen / IKundenSucheScreen
    void InitSearch(const QString &text, bool openDetailAfterSearch) override;
    void SetOnSelectedEvent(TOnSelectedEvent handler) override
    {
        fOnSelectedEvent = std::move(handler);
    }
    void SetDetailOnSelect(bool value) override { fDetailOnSelect = value; }
    bool DetailOnSelect() const { return fDetailOnSelect; }
    void SetReturnNewKundeImmediately(bool value) override { fReturnNewKundeImmediately = value; }
    bool ReturnNewKundeImmediately() const { return fReturnNewKundeImmediately; }
    int SelectedNr() const override;

    void Init(const QString &ASearchText) override;
    void StartSearch() override;
    void PlusClicked() override;
    void TestMe() override;

    // Makes result row `row` (from 0) current and acts on it as a tap does.
    void ChooseRow(int row);
    // The customer of the current row.
    TKundeData KundeDataOfCurrentRow() const;

    QWidget *Liste;
    TMListView *lvKunden;

protected:
    void InitLayout() override;
    void KriteriaLoaded() override;
    std::unique_ptr<TKriteriumList> GetKriteriumList() override;
    TPageDemand ComposeSearchPage(const QString &AKritID, const QString &ASearchText,
                                  int APage) override;
    std::unique_ptr<MemTable> GetSearchResult(const QString &AKritID, const QString &ASearchText,
                                              int APage, bool &AMoreRes) override;
    void SetSortKey(const QString &AFieldName, bool AIsDesc) override;
    void DoAfterResultSet() override;
    void HandleSpeechText() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillList();
    void LayoutList();
    void NewKundeCreated(int kundnr);

    TOnSelectedEvent fOnSelectedEvent;
    bool fDetailOnSelect = true;
    bool fReturnNewKundeImmediately = false;
    // A picker hands over one customer: a second tap before it has closed does nothing.
    bool fPicked = false;
    TKundeOrderBy FSortkey;
    int fListWidth = -1;
};

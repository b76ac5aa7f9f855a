#pragma once

#include "app/sales/CommerzFinanzRules.h"
#include "doors/sales/SalesDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QMap>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The consumer-credit application of a saved sales document: the review page shows what the
// lender will get, "Finanzierung beantragen" sends missing contact data to the customer record
// and other missing items to the error page, and otherwise tells the server that the
// application begins and opens the lender's form in the web page screen (its lender mode).
// The credit decision happens on the lender's pages; the lender sends the browser back to the
// application server's echo method, which the user leaves with the back button.
class TCommerzFinanzFr : public TVelkoraFr, public ICommerzFinanz
{
    Q_OBJECT

public:
    explicit TCommerzFinanzFr(QWidget *owner = nullptr);

    // ICommerzFinanz
    void Init(int rechnr) override;

    // Reads the application afresh; a failure is shown ("Info") and closes the screen.
    void LoadData();
    // "Finanzierung beantragen".
    void RStartClick();
    // "Fix in Kundendetail".
    void RGotoKundDetailClick();

    // The shown value of a review row, by its caption ("Name", "Belegsumme", ...).
    QString ReviewValue(const QString &caption) const;

    QStackedWidget *TabControl1 = nullptr;
    QWidget *tiReview = nullptr;
    QWidget *tiError = nullptr;
    QPushButton *RStart = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *RGotoKundDetail = nullptr;

private:
    void BuildReview();
    void BuildError();
    void RefreshListBox();
    // The customer record of the application's customer; exitOnBack leaves it with one back.
    void OpenKundenRecord(bool exitOnBack);
    // The customer record was left (or, opened by "Fix in Kundendetail", asked to be left).
    void KundBack(bool closeRecord);
    // The lender's address, or an empty one with the error page or a message shown.
    QUrl TryBuildCommerzURL(QStringList &feedback);
    void BeginFinanzierung(const QUrl &url, const QStringList &feedback);

    int frechnr = 0;
    CommerzFinanz::TApplication fdata;
    bool floaded = false;
    bool fbeginning = false;         // CommerzFinBegin runs: a second tap does not send it again
    quint64 fload = 0;               // only the latest load fills the page
    QMap<QString, QLabel *> fvalues; // the review rows' values by caption
};

/*
 * Supplies the two option pages of the delivery package manager. Two blank pages fulfil the page
 * interfaces with an empty widget, remember a few values and answer null, false or empty for the
 * rest. The two Make functions hand these out directly. PaketOptionPageFactories instead holds
 * replaceable functions, which build TLieferOptionsFr and TTerminContainerOptFr unless a caller
 * has put others in their place.
 */
#include "app/appointments/PaketOptionPages.h"

#include "app/appointments/LieferOptionsFr.h"
#include "app/appointments/TerminContainerOptFr.h"

namespace {

// The empty pages keep what they are given so a package switch reads back what it wrote; they
// plan nothing.
class TEmptyLieferOptionsPage : public ILieferOptionsPage
{
public:
    // Destroying the page leaves the widget to its Qt parent, so Widget() must not be used once
    // that parent is gone.
    explicit TEmptyLieferOptionsPage(QWidget *parent)
        : fwidget(new QWidget(parent))
    {}
    QWidget *Widget() override { return fwidget; }
    void Init(const QVariant &, bool) override {}
    void UpdatePaketTermin(const QVariant &) override {}
    // The kind is the one value this page keeps. Times, duration and staff given to the setters
    // are dropped and read back as null or an empty list.
    TVerkaufVersandTyp GetComboTerminTyp() const override { return fkind; }
    void SetComboTerminTyp(TVerkaufVersandTyp kind) override { fkind = kind; }
    QVariant GetVon() const override { return {}; }
    QVariant GetBis() const override { return {}; }
    QVariant GetDauer() const override { return {}; }
    void SetVon(const QVariant &) override {}
    void SetBis(const QVariant &) override {}
    void SetDauer(const QVariant &) override {}
    std::vector<std::pair<QString, QString>> GetVerkaufPersonal() const override { return {}; }
    void SetVerkaufPersonal(const std::vector<std::pair<QString, QString>> &) override {}

private:
    QWidget *fwidget; // owned by its parent
    TVerkaufVersandTyp fkind = TVerkaufVersandTyp::vvtKeinTermin;
};

class TEmptyTerminContainerPage : public ITerminContainerPage
{
public:
    explicit TEmptyTerminContainerPage(QWidget *parent)
        : fwidget(new QWidget(parent))
    {}
    QWidget *Widget() override { return fwidget; }
    // Both callbacks run before Load returns, the handler from SetOnLoad first and done after it,
    // so whatever they use must be ready before the call.
    void Load(std::function<void()> done) override
    {
        if (fonload)
            fonload();
        if (done)
            done();
    }
    void SetOnLoad(std::function<void()> handler) override { fonload = std::move(handler); }
    void SetOtherPaketsSource(std::function<void(double, QHash<int, float> &)>) override {}
    void SetContainerNr(const QVariant &) override {}
    QVariant GetContainerNr() const override { return {}; }
    void SetKategorie(const QVariant &) override {}
    QVariant GetKategorie() const override { return {}; }
    bool NachVereinbarung() const override { return false; }
    QString Memo() const override { return fmemo; }
    void SetMemo(const QString &text) override { fmemo = text; }
    double DauerMinutes() const override { return fdauer; }
    void SetDauerMinutes(double minutes) override { fdauer = minutes; }
    QVariant GetTermin() const override { return {}; }
    QVariant GetSelectedZeitRaum() const override { return {}; }
    void ResetStrip() override {}
    void InitStrip(const QVariant &, const QVariant &, double, const QVariant &) override {}
    void UpdateDauerByArbeitswert(const std::vector<TArtikelItem *> &) override {}
    void UpdateKategorieByVersand(const QVariant &) override {}

private:
    QWidget *fwidget; // owned by its parent
    std::function<void()> fonload;
    QString fmemo;
    // Minutes answered until SetDauerMinutes replaces them; ResetStrip and InitStrip leave them
    // alone.
    double fdauer = 30;
};

} // namespace

std::unique_ptr<ILieferOptionsPage> MakeEmptyLieferOptionsPage(QWidget *parent)
{
    return std::make_unique<TEmptyLieferOptionsPage>(parent);
}

std::unique_ptr<ITerminContainerPage> MakeEmptyTerminContainerPage(QWidget *parent)
{
    return std::make_unique<TEmptyTerminContainerPage>(parent);
}

TPaketOptionPageFactories &PaketOptionPageFactories()
{
    // Built on the first call and shared from then on. The reference is writable: assigning
    // another function changes the pages made afterwards, not those already handed out.
    static TPaketOptionPageFactories factories{
            [](QWidget *parent) -> std::unique_ptr<ILieferOptionsPage> {
                return std::make_unique<TLieferOptionsFr>(parent);
            },
            [](QWidget *parent) -> std::unique_ptr<ITerminContainerPage> {
                return std::make_unique<TTerminContainerOptFr>(parent);
            }};
    return factories;
}

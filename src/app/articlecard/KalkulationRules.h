#pragma once

#include <QString>

#include <optional>
#include <vector>

// The arithmetic of the price calculation, without widgets: the article row, the purchase
// price it is measured against, the rules that recompute the other fields when one changes,
// and the two tables of prices by discount and by margin.
//
// Prices are gross unless named net; DB is the margin in percent of the net price. A change that
// would divide by zero (a margin of 100 %, a discount of 100 %, a net price of 0) is refused
// and leaves every field as it was.

// Which purchase price the margin is measured against.
enum class TEKBasis { AktEK, LetztZugang, LetztBestell, Custom };

struct TKalkulationRow
{
    int artnr = 0;
    QString fabrikat;
    QString artbez;
    double brutto = 0;
    double netto = 0;
    int mwst = 0;
    double db = 0;
    double dbverb = 0;
    double letztzugangpreis = 0;
    double letztbestellpreis = 0;
    double aktEK = 0;
    double rabatt = 0;
    double customEK = 0;
    bool rabattfaehig = true;

    // The gross price after the discount.
    double BruttoNR() const { return (100 - rabatt) * brutto / 100; }
};

// One row of the discount table ("rabatt", "vkbrutto", "db", "rohertrag"); db and rohertrag
// are empty where the price is 0.
struct TRabattZeile
{
    double rabatt = 0;
    double vkbrutto = 0;
    std::optional<double> db;
    std::optional<double> rohertrag;
};

// One row of the margin table ("vkbrutto", "db", "rohertrag"); the price is empty without one.
struct TDBZeile
{
    double db = 0;
    std::optional<double> vkbrutto;
    std::optional<double> rohertrag;
};

class TKalkulationRules
{
public:
    static constexpr int kTableRows = 100;

    // The margin of a gross price; none for a net price of 0.
    static std::optional<double> DBFromVK(double vk, int mwst, double ek);
    // The gross price that gives a margin; none for a margin of 100 %.
    static std::optional<double> VKFromDB(double db, int mwst, double ek);
    // VAT rates arrive as floating-point numbers; the calculation works with whole percents.
    static int WholeMwst(double mwst);

    TKalkulationRow &Row() { return frow; }
    const TKalkulationRow &Row() const { return frow; }
    TEKBasis Basis() const { return fbasis; }
    double EK() const;

    // The field-change rules. False: the value was refused and nothing changed.
    bool SetBrutto(double value);
    bool SetNetto(double value);
    bool SetRabatt(double value);
    bool SetDB(double value);
    // A new basis measures the margin again and leaves the prices.
    bool SetBasis(TEKBasis basis);
    // A typed purchase price; the margin is measured again only when the typed price is the
    // basis already (SetBasis does it otherwise).
    void SetCustomEK(double value) { frow.customEK = value; }

    // The tables are filled once and recomputed in place afterwards, so a kept calculation
    // shows the same rows for each article it is opened for.
    const std::vector<TRabattZeile> &RabattTable() const { return frabatt; }
    const std::vector<TDBZeile> &DBTable() const { return fdb; }
    void CalculateVKWithRabatt();
    void CalculateVKWithDB();

private:
    std::optional<double> DBOfBruttoNR(const TKalkulationRow &row) const;
    // Takes the changed row with its margin; refuses it (and keeps the old one) when the margin
    // cannot be computed.
    bool TakeWithDB(TKalkulationRow row);

    TKalkulationRow frow;
    TEKBasis fbasis = TEKBasis::AktEK;
    std::vector<TRabattZeile> frabatt;
    std::vector<TDBZeile> fdb;
};

/*
 * Turns the client's JSON into positions, merges and prices them against the database, and writes
 * them back as contract JSON. A request usually runs from a reader through MergePositions and
 * Price to a writer, with the raw fields object of each position carried along, so members this
 * code does not know survive the trip. Price works in two passes, one that prices each article
 * position into a line and one that copies the computed figures back, joined by the
 * line-to-position index. The remaining functions answer questions about stored documents, numbers
 * and user rights directly from the tables. Failures are thrown as ServerError with a German
 * message.
 */
#include "sales/DocumentStore.h"

#include "core/Database.h"
#include "sales/ContractJson.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Sales {

namespace {

// ReadPosition compares these type names exactly and WriteArtikelList sends the same ones back, so
// a changed spelling breaks both directions at once.
const QString kArtikelItem = QStringLiteral("VerkaufDSSharedU.TArtikelItem");
const QString kTextItem = QStringLiteral("VerkaufDSSharedU.TVerkaufTextItem");
const char *const kNullableInteger = "BaseDSSharedU.TNullableInteger";
const char *const kNullableDouble = "BaseDSSharedU.TNullableDouble";

// Marked noreturn because callers use it as a final branch and carry on as if the checked
// condition holds, without a return of their own after it.
[[noreturn]] void Malformed(const char *parameter)
{
    throw ServerError(
            500, QStringLiteral("Ungültige Daten in \"%1\".").arg(QString::fromLatin1(parameter)));
}

QJsonValue Parse(const QByteArray &json, const char *parameter)
{
    // An empty parameter counts as null, so the readers built on this treat a value that was not
    // sent like an explicit null.
    if (json.isEmpty() || json == "null")
        return QJsonValue::Null;
    QJsonParseError error{};
    if (json.startsWith('{')) {
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            Malformed(parameter);
        return doc.object();
    }
    // Wrapped in an array, so a bare value parses too.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]", &error);
    // The size check refuses text that is only valid because of the added brackets: "1,2" would
    // become a valid array of two values.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        Malformed(parameter);
    return doc.array().at(0);
}

// The "fields" of a contract object; empty for null.
QJsonObject FieldsOf(const QJsonValue &v, const char *parameter)
{
    // Null leads to empty fields, which the callers read as an empty list or no value. Anything
    // else must be an object with a "fields" object inside, or the request fails.
    if (v.isNull() || v.isUndefined())
        return {};
    if (!v.isObject() || !v.toObject().value(QStringLiteral("fields")).isObject())
        Malformed(parameter);
    return v.toObject().value(QStringLiteral("fields")).toObject();
}

// Reads a nullable member of a position leniently: a missing member, a plain null, a set "fisnull"
// and a value that is not a number all come out as nothing. NullableNumber is stricter and refuses
// an object that is not null but has no number.
std::optional<double> NullableOf(const QJsonObject &fields, const char *name)
{
    const QJsonValue v = fields.value(QLatin1String(name));
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject f = v.toObject().value(QStringLiteral("fields")).toObject();
    if (f.value(QStringLiteral("fisnull")).toBool()
        || !f.value(QStringLiteral("fvalue")).isDouble())
        return std::nullopt;
    return f.value(QStringLiteral("fvalue")).toDouble();
}

QJsonValue Nullable(const char *type, std::optional<double> value)
{
    // No value is written as a bare null, not as an object with "fisnull" set. NullableOf and
    // NullableNumber accept both forms.
    if (!value)
        return QJsonValue::Null;
    // The id 0 is only a placeholder, since WriteContractJson gives the object its real id. The
    // member has to be present for the object to count as a contract object at all.
    return QJsonObject{{QStringLiteral("type"), QLatin1String(type)},
                       {QStringLiteral("id"), 0},
                       {QStringLiteral("fields"), QJsonObject{{QStringLiteral("fvalue"), *value},
                                                              {QStringLiteral("fisnull"), false}}}};
}

Position ReadPosition(const QJsonValue &v, const char *parameter)
{
    // A null entry inside a list is refused here, although FieldsOf alone would let it pass as
    // empty fields.
    if (!v.isObject())
        Malformed(parameter);
    const QString type = v.toObject().value(QStringLiteral("type")).toString();
    Position p;
    if (type == kTextItem)
        p.text = true;
    else if (type != kArtikelItem)
        Malformed(parameter);
    p.fields = FieldsOf(v, parameter);
    return p;
}

std::vector<Position> ReadValues(const QJsonObject &fields, const char *parameter)
{
    std::vector<Position> out;
    const QJsonValue values = fields.value(QStringLiteral("Values"));
    // A missing or null "Values" is an empty list, while any other value that is not an array is
    // an error and not silently taken as empty.
    if (!values.isArray() && !values.isUndefined() && !values.isNull())
        Malformed(parameter);
    for (const QJsonValue &v : values.toArray())
        out.push_back(ReadPosition(v, parameter));
    return out;
}

// The fields of an article position the client's contract declares, with their defaults: the
// shape of a position the server makes itself (the sample year's documents).
QJsonObject DefaultArtikelFields()
{
    QJsonObject f;
    // Null here has a meaning for the code below: a null "fmenge" is read by Menge as 1, and a
    // null "fpreis" or "frabatt" leaves the price and discount to Price.
    for (const char *nullable : {"fLieferVon",
                                 "fLieferBis",
                                 "fdauer",
                                 "fVerkaufPersonal",
                                 "fpreis",
                                 "fminpreis",
                                 "frabatt",
                                 "fmenge",
                                 "fpartialrabatt",
                                 "ffiliale",
                                 "flager",
                                 "fLieferArtGroup",
                                 "FLieferKundNr",
                                 "FLieferAddresse",
                                 "fversandtyp",
                                 "fPosVerkaufer",
                                 "fcontainer",
                                 "fzeitraum",
                                 "fterminkategorie",
                                 "versich_zuordnr",
                                 "fimageid",
                                 "fprojektnr",
                                 "fwafiliale",
                                 "fwalager",
                                 "fid",
                                 "fmainid",
                                 "frealid"})
        f[QLatin1String(nullable)] = QJsonValue::Null;
    for (const char *flag : {"fmodified", "fIsAnzahlung", "fIsLiefeArtikel", "fkeeplocalchanges",
                             "fBestellAnf", "fIsReadOnly"})
        f[QLatin1String(flag)] = false;
    for (const char *text :
         {"fHandyDataJSON", "fPosVerkauferName", "fGrundpreis", "Bez", "Fabrikat", "Langtext",
          "EAN", "LieferKommentar", "fTerminContainerInfo", "text"})
        f[QLatin1String(text)] = QString();
    // The 0 in "preiseinheit" is no usable unit; Price replaces it by 1 and writes that back.
    for (const char *number :
         {"DBNR", "preiseinheit", "abgegangen", "artnr", "einkaufpreis", "mwst", "ofabgangmenge",
          "ofrechmenge", "netto", "brutto", "db", "rohertrag", "aufschlag", "netto_orig",
          "brutto_orig", "verfbestand", "fliefertyp", "TerminTyp", "VersicherungsTyp"})
        f[QLatin1String(number)] = 0;
    f[QStringLiteral("SerNrRequired")] = QStringLiteral("snpKeine");
    f[QStringLiteral("sernrlist")] = QJsonArray();
    // With "rabattfaehig" true, a position made by the server takes part in the customer's
    // discount, just like one that lacks the member.
    for (const char *flag : {"rabattdruckprozent", "rabattfaehig", "menge_ganzzahlig"})
        f[QLatin1String(flag)] = true;
    return f;
}

// Any value besides 1 and 2 gives "snpKeine", the same text DefaultArtikelFields starts with.
const char *SerNrPflicht(int value)
{
    switch (value) {
    case 1:
        return "snpVerkauf";
    case 2:
        return "snpEinkaufVerkauf";
    default:
        return "snpKeine";
    }
}

// The price list of a document: the customer's, else the branch's default, else the store's.
int PriceList(Database &db, const Session &s, std::optional<int> kundnr)
{
    if (kundnr) {
        const auto row = db.QueryOne("SELECT listennr FROM kunden_konditionen WHERE kundnr = ?",
                                     {*kundnr});
        // A customer can have a conditions row without a price list of its own; the null then
        // falls through to the branch instead of being read as list 0.
        if (row && !row->at(0).isNull())
            return row->at(0).toInt();
    }
    const auto branch
            = db.QueryOne("SELECT defpreisliste FROM filialen WHERE filiale = ?", {s.filiale});
    if (branch)
        return branch->at(0).toInt();
    return db.QueryOne("SELECT defpreisliste FROM commoninfo")->at(0).toInt();
}

// What pricing reads of an article. The list price is the one valid on the document's date:
// the newest entry of the article's price history in the list from before the date; an article
// without history in the list has its current list price; nothing when neither holds.
struct ArticleFacts
{
    QString artbez, fabrikat, ean, langtext;
    double epreis = 0, mwst = 0, verfbestand = 0;
    int sernrrequired = 0;
    double minpreis = -1; // -1 when the article has none
    std::optional<double> listPrice;
};

// The facts of every article of the positions, by article number, in one statement: read
// position by position they took two or three statements each, every one in a read
// transaction of its own, and a document of hundreds of positions waited mostly for that.
std::unordered_map<int, ArticleFacts> ReadArticles(Database &db, const PositionList &positions,
                                                   int listennr, double datum)
{
    QByteArray artnrs;
    // Builds a JSON array for json_each, so one bound parameter carries any number of articles:
    // articles 12 and 7 give "[12,7]". Text lines have no article and are left out. An article
    // used twice is listed twice, but the IN in the statement still finds its row only once.
    for (const Position &p : positions.items)
        if (!p.text)
            artnrs += (artnrs.isEmpty() ? '[' : ',') + QByteArray::number(p.Artnr());
    // A document of text lines only needs no query, and without this check the text would be a
    // lone "]", which is not valid JSON.
    if (artnrs.isEmpty())
        return {};
    artnrs += ']';
    std::unordered_map<int, ArticleFacts> out;
    // ?2 and ?3 are numbered because the list number is used in several subqueries. An article
    // number unknown to the database simply yields no row; Price notices the gap and raises the
    // error. A history entry whose "von" equals the date already counts.
    for (const Database::Row &row :
         db.Query("SELECT a.artnr, a.artbez, a.fabrikat, coalesce(a.ean, ''), a.epreis, a.mwst, "
                  "a.sernrrequired, a.verfbestand, coalesce(a.langtext, ''), m.minpreis, "
                  "(SELECT brutto FROM preishistorie WHERE artnr = a.artnr AND listennr = ?2 AND "
                  "von <= ?3 ORDER BY von DESC LIMIT 1), "
                  "EXISTS (SELECT 1 FROM preishistorie WHERE artnr = a.artnr AND listennr = ?2), "
                  "(SELECT brutto FROM artikelpreis WHERE artnr = a.artnr AND listennr = ?2) "
                  "FROM artikel a LEFT JOIN artikel_mindestpreise m ON m.artnr = a.artnr "
                  "WHERE a.artnr IN (SELECT value FROM json_each(?1))",
                  {QString::fromLatin1(artnrs), listennr, datum})) {
        ArticleFacts f;
        f.artbez = row[1].toString();
        f.fabrikat = row[2].toString();
        f.ean = row[3].toString();
        f.epreis = row[4].toDouble();
        f.mwst = row[5].toDouble();
        f.sernrrequired = row[6].toInt();
        f.verfbestand = row[7].toDouble();
        f.langtext = row[8].toString();
        f.minpreis = row[9].isNull() ? -1 : row[9].toDouble();
        // Column 10 is the price from the history, 11 tells whether the list has any history for
        // the article, and 12 is the current list price. If the only entry starts next month, 10
        // is null and 11 is true, so the article stays without a list price: falling back to 12
        // would hide that no price is valid yet on that date.
        if (!row[10].isNull())
            f.listPrice = row[10].toDouble();
        else if (!row[11].toBool() && !row[12].isNull())
            f.listPrice = row[12].toDouble();
        out.emplace(row[0].toInt(), std::move(f));
    }
    return out;
}

// Either flag protects what the user entered: Price then keeps the price and does not add the
// customer's discount, and MergePositions does not add quantities to the position.
bool IsKept(const QJsonObject &f)
{
    return f.value(QStringLiteral("fmodified")).toBool()
           || f.value(QStringLiteral("fkeeplocalchanges")).toBool();
}

} // namespace

int Position::Id() const
{
    const auto id = NullableOf(fields, "fid");
    return id ? int(*id) : 0;
}

void Position::SetId(int id)
{
    fields[QStringLiteral("fid")] = Nullable(kNullableInteger, id);
}

int Position::Artnr() const
{
    // toInt gives 0 when the member is missing or not a whole number.
    return fields.value(QStringLiteral("artnr")).toInt();
}

double Position::Menge() const
{
    // Only a null quantity becomes 1; an explicit 0 or a negative quantity is passed on unchanged.
    return NullableOf(fields, "fmenge").value_or(1.0);
}

PositionList ReadArtikelList(const QByteArray &json, const char *parameter)
{
    const QJsonObject fields = FieldsOf(Parse(json, parameter), parameter);
    PositionList list;
    list.items = ReadValues(fields, parameter);
    list.maxsavedid = fields.value(QStringLiteral("maxsavedid")).toInt();
    list.textBytes = json.size();
    return list;
}

std::vector<Position> ReadNewPositions(const QByteArray &json, const char *parameter)
{
    // Takes the same list object as ReadArtikelList but drops its "maxsavedid", because the ids of
    // new positions are decided against the existing list in MergePositions.
    return ReadValues(FieldsOf(Parse(json, parameter), parameter), parameter);
}

std::optional<Position> ReadArtikelItem(const QByteArray &json, const char *parameter)
{
    const QJsonValue v = Parse(json, parameter);
    if (v.isNull())
        return std::nullopt;
    Position p = ReadPosition(v, parameter);
    // An article is required here, so a text line is refused although ReadPosition accepts it.
    if (p.text)
        Malformed(parameter);
    return p;
}

std::optional<double> NullableNumber(const QByteArray &json, const char *parameter)
{
    const QJsonObject f = FieldsOf(Parse(json, parameter), parameter);
    // An object whose "fields" is empty is treated like null. Past this point a number is
    // mandatory, so a value of the wrong type is reported and not taken as missing.
    if (f.isEmpty() || f.value(QStringLiteral("fisnull")).toBool())
        return std::nullopt;
    if (!f.value(QStringLiteral("fvalue")).isDouble())
        Malformed(parameter);
    return f.value(QStringLiteral("fvalue")).toDouble();
}

void RefuseNonEmptyList(const QByteArray &json, const char *what)
{
    const QJsonObject f = FieldsOf(Parse(json, what), what);
    // arg fills both places of %1, so the name appears twice in the message. A "Values" that is
    // missing or not an array counts as empty and passes.
    if (!f.value(QStringLiteral("Values")).toArray().isEmpty())
        throw ServerError(500, QStringLiteral("%1 werden von diesem Server nicht verrechnet; "
                                              "bitte ohne %1 buchen.")
                                       .arg(QString::fromLatin1(what)));
}

QByteArray WriteArtikelList(const PositionList &list)
{
    QJsonArray values;
    for (const Position &p : list.items)
        values.append(QJsonObject{{QStringLiteral("type"), p.text ? kTextItem : kArtikelItem},
                                  {QStringLiteral("id"), 0},
                                  {QStringLiteral("fields"), p.fields}});
    // Priced positions gain a few members and figures; a quarter more is room enough (an eighth was
    // just short for 200 positions).
    return WriteContractJson(
            QJsonObject{{QStringLiteral("type"), QStringLiteral("VerkaufDSSharedU.TArtikelList")},
                        {QStringLiteral("id"), 0},
                        {QStringLiteral("fields"),
                         QJsonObject{{QStringLiteral("maxsavedid"), list.maxsavedid},
                                     {QStringLiteral("Values"), values}}}},
            list.textBytes + list.textBytes / 4);
}

QByteArray WriteVatList(const std::vector<VatLine> &vat)
{
    QJsonArray values;
    // Each entry is a plain pair of percent and amount without "type" and "id", so the list object
    // is the only one that is numbered.
    for (const VatLine &v : vat)
        values.append(QJsonArray{v.percent, v.value});
    return WriteContractJson(QJsonObject{
            {QStringLiteral("type"), QStringLiteral("VerkaufDSSharedU.TVATList")},
            {QStringLiteral("id"), 0},
            {QStringLiteral("fields"), QJsonObject{{QStringLiteral("Values"), values}}}});
}

QByteArray WriteNullableInt(std::optional<int> value)
{
    // The conversion to double loses nothing, since a double holds every 32-bit integer exactly.
    return WriteContractJson(
            Nullable(kNullableInteger, value ? std::optional<double>(*value) : std::nullopt));
}

QByteArray WriteNullableDouble(std::optional<double> value)
{
    return WriteContractJson(Nullable(kNullableDouble, value));
}

void MergePositions(PositionList &list, std::vector<Position> added, bool group)
{
    // The highest id has to be known before the first one is given out, hence two loops: with
    // maxsavedid 7 and the ids 3, none and 9, top becomes 9 and the second position gets 10. In a
    // single loop it would get 8, chosen without having seen the 9.
    int top = list.maxsavedid;
    for (const Position &p : list.items)
        top = std::max(top, p.Id());
    for (Position &p : list.items)
        if (p.Id() <= 0)
            p.SetId(++top);
    for (Position &p : added) {
        const int id = p.Id();
        // Id 0 means none and must not match anything. The search covers positions appended
        // earlier in this loop too, because they are already part of the list.
        auto same = std::find_if(list.items.begin(), list.items.end(),
                                 [&](const Position &q) { return id > 0 && q.Id() == id; });
        if (same != list.items.end()) {
            *same = std::move(p);
            continue;
        }
        if (group && !p.text) {
            auto sameArticle
                    = std::find_if(list.items.begin(), list.items.end(), [&](const Position &q) {
                          // The target must be untouched by the user and free of serial numbers,
                          // as a quantity added to it would no longer agree with its serial list
                          // or with what was entered by hand.
                          return !q.text && q.Artnr() == p.Artnr() && !IsKept(q.fields)
                                 && q.fields.value(QStringLiteral("sernrlist")).toArray().isEmpty();
                      });
            // The new position must have no serial numbers either, because only its quantity is
            // carried over and they would be lost. A null quantity counts as 1 on both sides: 2 in
            // the list plus a null one gives 3. Appended positions are searched as well, so two
            // new positions of one article also end up as one.
            if (sameArticle != list.items.end()
                && p.fields.value(QStringLiteral("sernrlist")).toArray().isEmpty()) {
                sameArticle->fields[QStringLiteral("fmenge")]
                        = Nullable(kNullableDouble, sameArticle->Menge() + p.Menge());
                continue;
            }
        }
        // An id that was sent but not found in the list is replaced here by a fresh one, so the
        // caller cannot rely on it afterwards.
        p.SetId(++top);
        list.items.push_back(std::move(p));
    }
}

PricedDocument Price(Database &db, const Session &session, PositionList positions,
                     const PricingInput &in)
{
    PricedDocument out;
    std::optional<double> kundenRabatt;
    if (in.kundnr) {
        const auto customer = db.QueryOne(
                "SELECT k.firma, c.rabatt FROM verkauf_kunden k LEFT JOIN kunden_konditionen c "
                "ON c.kundnr = k.kundnr WHERE k.kundnr = ?",
                {*in.kundnr});
        if (!customer)
            throw ServerError(500, QStringLiteral("Kunde %1 nicht gefunden.").arg(*in.kundnr));
        // Null covers two cases, a customer without a conditions row (from the LEFT JOIN) and one
        // whose row has no discount.
        if (!customer->at(1).isNull())
            kundenRabatt = customer->at(1).toDouble();
        // On automatic, a customer with a company name gets a net document and one without gets a
        // gross one. An explicit setting wins over this.
        out.nettoauftrag = in.nettoauftrag != 0 ? in.nettoauftrag
                                                : (customer->at(0).toString().isEmpty() ? 1 : 2);
    } else {
        // Without a customer there is no company name to decide by, so automatic means gross.
        out.nettoauftrag = in.nettoauftrag == 2 ? 2 : 1;
    }
    const bool net = out.nettoauftrag == 2;
    const int listennr = PriceList(db, session, in.kundnr);
    // Read once before the loop, with the list and date that hold for the whole document.
    const auto articles = ReadArticles(db, positions, listennr, in.datum);

    for (size_t i = 0; i < positions.items.size(); ++i) {
        QJsonObject &f = positions.items[i].fields;
        if (positions.items[i].text)
            continue;
        const int artnr = positions.items[i].Artnr();
        const auto found = articles.find(artnr);
        if (found == articles.end())
            throw ServerError(500, QStringLiteral("Artikel %1 nicht gefunden.").arg(artnr));
        const ArticleFacts &article = found->second;
        const double mwst = article.mwst;
        const double menge = positions.items[i].Menge();
        double preiseinheit = f.value(QStringLiteral("preiseinheit")).toDouble();
        if (preiseinheit <= 0)
            preiseinheit = 1;
        // The client's price stands when the user changed it; otherwise the list's.
        std::optional<double> preis = IsKept(f) ? NullableOf(f, "fpreis") : std::nullopt;
        const std::optional<double> list = article.listPrice;
        // A price kept from the user is enough by itself, so an article without a valid list price
        // can still be sold at an entered price. Only when both are missing does pricing stop.
        if (!preis && !list)
            throw ServerError(500, QStringLiteral("Preis nicht gefunden"));
        // Stored prices are gross. For a net document the VAT is taken out, so 119 at 19 percent
        // becomes 119 / 1.19 = 100; for a gross one the price stays as it is. A kept client price
        // does not pass through here, as it is taken to be in the document's basis already.
        auto inBasis = [&](double gross) {
            return net ? RoundCents(gross / (1.0 + mwst / 100.0)) : gross;
        };
        if (!preis)
            preis = inBasis(*list);
        std::optional<double> rabatt = NullableOf(f, "frabatt");
        const bool rabattfaehig = f.value(QStringLiteral("rabattfaehig")).toBool(true);
        // The customer's discount only fills a gap: a discount of the position's own stays, and so
        // does a 0 on a position the user changed. A missing "rabattfaehig" counts as true.
        if ((!rabatt || *rabatt == 0) && kundenRabatt && rabattfaehig && !IsKept(f))
            rabatt = kundenRabatt;
        const double minpreis = article.minpreis;

        Line line;
        line.value = LineValue(menge, *preis, rabatt, preiseinheit);
        line.mwst = mwst;
        line.ek = RoundCents(article.epreis * menge);
        line.rabattfaehig = rabattfaehig;
        out.lines.push_back(line);
        out.lineOf.push_back(i);
        // The marker -1 must bypass inBasis, because a net document would turn it into -0.84 at 19
        // percent and readers comparing with -1 would miss it.
        out.minPrices.push_back(minpreis < 0 ? -1 : inBasis(minpreis));
        // With no list price, the kept price stands in, so the vector has an entry for each line
        // and its indexes match those of lines and lineOf.
        out.listPrices.push_back(list ? inBasis(*list) : *preis);

        f[QStringLiteral("Bez")] = article.artbez;
        f[QStringLiteral("Fabrikat")] = article.fabrikat;
        f[QStringLiteral("EAN")] = article.ean;
        // Name, brand and EAN always follow the article, but a long text already in the position
        // is kept, since it may differ from the article's.
        if (f.value(QStringLiteral("Langtext")).toString().isEmpty())
            f[QStringLiteral("Langtext")] = article.langtext;
        f[QStringLiteral("einkaufpreis")] = article.epreis;
        f[QStringLiteral("mwst")] = mwst;
        f[QStringLiteral("SerNrRequired")] = QLatin1String(SerNrPflicht(article.sernrrequired));
        f[QStringLiteral("verfbestand")] = article.verfbestand;
        f[QStringLiteral("preiseinheit")] = preiseinheit;
        // Writes the effective values back, so a quantity that came in as null is stored as an
        // explicit 1 and the position shows the price and discount it was calculated with.
        f[QStringLiteral("fmenge")] = Nullable(kNullableDouble, menge);
        f[QStringLiteral("fpreis")] = Nullable(kNullableDouble, *preis);
        f[QStringLiteral("frabatt")] = Nullable(kNullableDouble, rabatt);
        f[QStringLiteral("fminpreis")]
                = Nullable(kNullableDouble,
                           minpreis < 0 ? std::nullopt : std::optional<double>(inBasis(minpreis)));
        // The "_orig" figures leave out both the position's and the document's discount. From 100
        // net at 19 percent the gross is 100 + 19 = 119; from 119 gross the contained VAT is 119 *
        // 19 / 119 = 19, which leaves 100. The tax is rounded first, so that net and tax add up to
        // the gross in whole cents.
        const double orig = LineValue(menge, *preis, std::nullopt, preiseinheit);
        f[QStringLiteral("brutto_orig")]
                = net ? RoundCents(orig + RoundCents(orig * mwst / 100.0)) : orig;
        f[QStringLiteral("netto_orig")]
                = net ? orig : RoundCents(orig - RoundCents(orig * mwst / (100.0 + mwst)));
    }

    // Has to wait until all lines exist and must come before Compute, so that the totals and the
    // net and gross of each line include the document discount. The flag passed is true for a
    // percentage and false for an amount.
    if (in.belegrabatt && *in.belegrabatt != 0)
        ApplyDocumentDiscount(out.lines, in.belegrabatttyp == 0, *in.belegrabatt);
    out.totals = Compute(out.lines, net);
    for (size_t k = 0; k < out.lines.size(); ++k) {
        const Line &l = out.lines[k];
        QJsonObject &f = positions.items[out.lineOf[k]].fields;
        const double roh = RoundCents(l.netto - l.ek);
        f[QStringLiteral("brutto")] = l.brutto;
        f[QStringLiteral("netto")] = l.netto;
        f[QStringLiteral("rohertrag")] = roh;
        // Both ratios use the same profit on a different base: net 100 and cost 60 give a profit
        // of 40, set against 100 for "db" and against 60 for "aufschlag".
        f[QStringLiteral("db")] = Percent(roh, l.netto);
        f[QStringLiteral("aufschlag")] = Percent(roh, l.ek);
    }
    // Moved only now, because the loops above write into the positions. Their order and number are
    // unchanged, so the indexes in lineOf stay valid for the result.
    out.positions = std::move(positions);
    return out;
}

std::optional<DocumentHeader> FindDocument(Database &db, int rechnr)
{
    const auto row = db.QueryOne("SELECT rechnr, art, rechnr2, kundnr, summe, zahlsumme, erledigt, "
                                 "storniertvon, stornozu FROM belege WHERE rechnr = ?",
                                 {rechnr});
    if (!row)
        return std::nullopt;
    DocumentHeader h;
    h.rechnr = row->at(0).toInt();
    h.art = row->at(1).toInt();
    h.rechnr2 = row->at(2).toString();
    // The nullable columns stay empty instead of becoming 0, because WhyNotEditable tests just
    // whether a cancellation reference is present.
    if (!row->at(3).isNull())
        h.kundnr = row->at(3).toInt();
    h.summe = row->at(4).toDouble();
    h.zahlsumme = row->at(5).toDouble();
    h.erledigt = row->at(6).toInt();
    if (!row->at(7).isNull())
        h.storniertvon = row->at(7).toInt();
    if (!row->at(8).isNull())
        h.stornozu = row->at(8).toInt();
    return h;
}

DocumentHeader RequireDocument(Database &db, int rechnr)
{
    const auto doc = FindDocument(db, rechnr);
    if (!doc)
        throw ServerError(500, QStringLiteral("Beleg %1 nicht gefunden.").arg(rechnr));
    return *doc;
}

QString WhyNotEditable(Database &, const DocumentHeader &doc)
{
    // The first reason that applies is the one reported, so a cancelled invoice is described as an
    // invoice. A partly done document passes all three checks and may still be changed.
    if (doc.art == kRechnung)
        return QStringLiteral("Rechnungen können nicht geändert werden.");
    if (doc.storniertvon || doc.stornozu)
        return QStringLiteral("Der Beleg ist storniert und kann nicht geändert werden.");
    if (doc.erledigt == kDone)
        return QStringLiteral("Der Beleg ist erledigt und kann nicht geändert werden.");
    return {};
}

QString NextRechnr2(Database &db, int belegart, double datum)
{
    const auto kind = db.QueryOne("SELECT kurz FROM verkaufarten WHERE belegart = ?", {belegart});
    const QString kurz = kind->at(0).toString();
    // Day 0 of the date number is 30 December 1899, and the fraction is the time of day, which
    // floor drops: 45658.75 is still 1 January 2025.
    const int year = QDate(1899, 12, 30).addDays(qint64(std::floor(datum))).year();
    // The first number of a year inserts the row with 1 and later ones count it up, with the new
    // value returned by the same statement, so no separate read can slip in between. The counter
    // belongs to the short code and year, which means kinds sharing a short code also share one
    // sequence.
    const auto row = db.Query("INSERT INTO belegnummern (kurz, jahr, letzte) VALUES (?1, ?2, 1) "
                              "ON CONFLICT (kurz, jahr) DO UPDATE SET letzte = letzte + 1 "
                              "RETURNING letzte",
                              {kurz, year});
    // Padded with zeros to five digits, so "R", 2025 and 42 give "R2025-00042"; numbers above
    // 99999 just grow longer.
    return QStringLiteral("%1%2-%3").arg(kurz).arg(year).arg(row.at(0).at(0).toInt(), 5, 10,
                                                             QLatin1Char('0'));
}

bool HasRight(Database &db, int usernr, const char *right)
{
    // The row itself is the permission: its presence grants the right and nothing in it is read.
    return db
            .QueryOne("SELECT 1 FROM verkauf_rechte WHERE usernr = ? AND recht = ?",
                      {usernr, QString::fromLatin1(right)})
            .has_value();
}

bool MayUseKind(Database &db, int usernr, int belegart)
{
    return db
            .QueryOne("SELECT 1 FROM verkauf_belegartrechte WHERE usernr = ? AND belegart = ?",
                      {usernr, belegart})
            .has_value();
}

CustomerSums SumsOfCustomer(Database &db, int kundnr)
{
    // All documents are counted but only those of kind 1 are summed; for the others CASE gives
    // null, which sum skips. An aggregate without GROUP BY returns one row even for a customer
    // without documents, so the row can be used unchecked, and coalesce turns the null sum into 0.
    const auto row = db.QueryOne("SELECT count(*), coalesce(sum(CASE WHEN art = 1 THEN summe END), "
                                 "0) FROM belege WHERE kundnr = ?",
                                 {kundnr});
    return {row->at(0).toInt(), row->at(1).toDouble()};
}

QJsonObject NewArtikelFields()
{
    // "artnr" starts as 0, so the caller has to set it before Price can find the article.
    return DefaultArtikelFields();
}

} // namespace Sales

/*
 * Builds and runs the procurement panel of one article: grouped rows of prices, supplier, stock,
 * sales and delivery figures that fold open and shut. The rows are built once from a fixed table;
 * Init then requests the figures for an article, and each completion writes its own rows, so the
 * answers may arrive in any order. Which groups are open lives in FToggleList and in the captions
 * of the two "Mehr..." rows, and ApplyHeights turns that state into row heights. Taps fold groups,
 * open other screens or start an edit; a saved edit runs Init again, so the rows show what the
 * server returns.
 */
#include "app/articlecard/ArtikelBeschaffungFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/AuswertungMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "app/articlecard/PanelRows.h"
#include "app/articlecard/PanelSupport.h"
#include "doors/articlecard/ArtikelActionTargets.h"
#include "framework/HelperNumber.h"
#include "framework/HelperStrings.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"
#include "shared/CommonDSShared.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Indents of the price list row, which holds a combo box instead of plain text; Init picks one by
// device.
constexpr int kTabletIndent = 200;
constexpr int kPhoneIndent = 100;
// Height of the strip PreisChanged lays over the bottom of the panel for its question.
constexpr int kQuestionHeight = 160;
// These two captions are also state: a row that reads "Weniger..." counts as opened, and
// ApplyHeights and RowTapped compare against the text. Changing a caption anywhere else would
// therefore fold or unfold groups.
const char *const kMehr = "Mehr...";
const char *const kWeniger = "Weniger...";

// One foldable block of the list: a header row and the captions of the rows beneath it.
struct TGroup
{
    // Shared by the header and its rows. It must equal the group's position in Groups(), because
    // Header() uses it as an index into fheaders.
    int tag;
    const char *header;
    // UTF-8 literals, converted with fromUtf8 because captions such as "Höchstbestand" contain
    // umlauts.
    std::vector<const char *> rows;
};

// The layout of the panel, built on the first call and kept. Captions serve as keys: the code
// finds rows through Row(tag, caption) and uses the result without a null check, so a caption
// renamed here must be renamed in the lookups as well. Append new groups at the end with the next
// tag, so that tag and position stay equal.
const std::vector<TGroup> &Groups()
{
    static const std::vector<TGroup> groups = {
            {0,
             "Verkaufspreise",
             {"Preisliste", "Brutto (aktuell)", "Rohertrag (aktuell)", "DB (aktuell)", kMehr}},
            {1,
             "Preisinformation",
             {"Brutto (norm)", "Rohertrag (norm)", "DB (norm)", "Preiseinheit", "Steuer",
              "Preisänderung möglich", "Grundpreiseinheit", "Grundpreis"}},
            {2,
             "Lieferant",
             {"Lieferant", "Kondition", "Bestell-Nr.", "EAN", "Listen-EK (BE)", "Rech.-EK (BE)",
              "Netto-EK (BE)", kMehr}},
            {3, "Bestellparameter", {"Mind.-Bestellmenge", "Sprungmenge", "Sprungmenge Zwang"}},
            {4,
             "Einkaufpreise (PE und VPE)",
             {"Preiseinheit", "Inhalt in Bestandseinh.", "VPE_Einkauf", "Listen-EK (PE)",
              "Rech.-EK (PE)", "Netto-EK (PE)", "Listen-EK (VPE)", "Rech.-EK (VPE)",
              "Netto-EK (VPE)"}},
            {5,
             "Bestandsinformation",
             {"Bestand", "Verf.Bestand", "Bestellt", "Meldebestand", "Höchstbestand", "Reichweite",
              "Lagerbestandsalter", "B-Vorschlag"}},
            {6,
             "Absatzinformation",
             {"VM30", "VM60", "VM90", "Umsatzanteil in %", "Relative Stärke", "Rang"}},
            {7, "Beschaffungsinformation", {"L-Zugang", "L-EK", "L-Me", "Durch.-EK"}},
            {8,
             "Lieferinformation",
             {"Lieferantenbestand", "Abfragezeitpunkt", "Lieferung erwartet", "Liefertage",
              "Logistik-EAN", "Lief.-Info", "Info"}},
            {9, "Langtext", {"Langtext"}},
    };
    return groups;
}

// Rows whose figures only users who may see margins and purchase prices see.
bool IsConfidential(const QString &caption)
{
    // Matched by caption alone, without the group, so a confidential caption must not be reused
    // for an open figure in another group. The spelling has to equal the one in Groups(), or the
    // row stays visible to everybody.
    static const QStringList rows = {"Rohertrag (aktuell)",
                                     "Rohertrag (norm)",
                                     "DB (aktuell)",
                                     "DB (norm)",
                                     "Listen-EK (BE)",
                                     "Rech.-EK (BE)",
                                     "Netto-EK (BE)",
                                     "Listen-EK (PE)",
                                     "Rech.-EK (PE)",
                                     "Netto-EK (PE)",
                                     "Listen-EK (VPE)",
                                     "Rech.-EK (VPE)",
                                     "Netto-EK (VPE)",
                                     "L-EK",
                                     "Durch.-EK"};
    return rows.contains(caption);
}

// The display text of a field of the first row; empty when the field is missing or null.
QString FieldDisplayText(MemTable &data, const char *name)
{
    // Reads the record the dataset stands on, so the caller positions it first; FillPreislisten
    // calls this once for each record it steps through.
    MemField *f = data.FindField(QLatin1String(name));
    if (!f || f->IsNull())
        return QString();
    // A float without a display format is written with up to 15 significant digits in the user's
    // locale, so 2.5 reads "2,5" under a German locale and no trailing zeros appear. Fields
    // prepared by Format() skip this branch and use their own format.
    if (f->DataType() == FieldType::Float && f->DisplayFormat().isEmpty())
        return QLocale().toString(f->AsFloat(), 'g', 15);
    return f->DisplayText();
}

// Sets one display format on several fields and passes over names the dataset lacks. It has to run
// before FieldDisplayText reads those fields, since the format decides the text.
void Format(MemTable &data, const QStringList &fields, const QString &format)
{
    for (const QString &name : fields)
        if (MemField *f = data.FindField(name))
            f->SetDisplayFormat(format);
}

} // namespace

// The rows exist as soon as the constructor ends, still without figures; Init may then be called
// again for each further article without rebuilding them.
TArtikelBeschaffungFr::TArtikelBeschaffungFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    LBBeschaffung = new TPanelRows(this);
    layout->addWidget(LBBeschaffung);
    BuildList();
}

// Creates the rows from Groups() and remembers the ones other methods need by pointer: headers,
// the two "Mehr..." rows, the confidential rows and the rows that can be edited. It must run just
// once per panel, as it appends to these lists.
void TArtikelBeschaffungFr::BuildList()
{
    comboPreis = new QComboBox;
    // Clearing and refilling the combo box also changes its index. The flag keeps those changes
    // from filling rows out of a half-built list; only a choice made after loading gets through.
    connect(comboPreis, &QComboBox::currentIndexChanged, this, [this] {
        if (fPreisComboLoaded)
            FillPreisRows();
    });
    // One handler serves headers and rows alike; RowTapped tells them apart by looking in
    // fheaders.
    const auto tapped = [this](TPanelRow *row) {
        RowTapped(row);
    };
    for (const TGroup &group : Groups()) {
        TPanelRow *header = LBBeschaffung->AddHeader(QString::fromUtf8(group.header), group.tag);
        header->OnTap = tapped;
        fheaders.append(header);
        for (const char *caption : group.rows) {
            const QString text = QString::fromUtf8(caption);
            TPanelRow *row = LBBeschaffung->AddRow(
                    text, text == QLatin1String("Preisliste") ? comboPreis : nullptr, group.tag);
            row->OnTap = tapped;
            // The caption occurs in groups 0 and 2 only, so the tag settles which pointer is
            // meant. The pointers are needed because the caption changes to "Weniger..." later and
            // Row() would no longer find the row by its first text.
            if (text == QLatin1String(kMehr))
                (group.tag == 0 ? fMehrPreise : fMehrLieferant) = row;
            if (IsConfidential(text))
                fsecretRows.append(row);
        }
    }
    // The long text can run over many lines, so it wraps and starts at the top left; ApplyHeights
    // lifts the height limit for this row.
    Row(9, QStringLiteral("Langtext"))->Detail()->setWordWrap(true);
    Row(9, QStringLiteral("Langtext"))->Detail()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The rows whose value can be typed in, each with the field name that UpdateArtikelValue
    // receives. These names differ in part from those FillArtikel reads: "Meldebestand" is shown
    // from "meldebestand" but saved as "mbes". Being in this map is what makes a row editable in
    // RowTapped.
    ffieldOf = {{Row(5, QStringLiteral("Meldebestand")), QStringLiteral("mbes")},
                {Row(5, QStringLiteral("Höchstbestand")), QStringLiteral("sollbes")},
                {Row(3, QStringLiteral("Mind.-Bestellmenge")), QStringLiteral("minbestellmenge")},
                {Row(3, QStringLiteral("Sprungmenge")), QStringLiteral("vpe")},
                {Row(3, QStringLiteral("Sprungmenge Zwang")), QStringLiteral("vpepflicht")}};
}

// Finds a row by group and caption. The tag is needed because "Preiseinheit" stands in groups 1
// and 4, and headers are left out because "Langtext" and "Lieferant" are each both a header and a
// row of the same group. Returns null when nothing matches.
TPanelRow *TArtikelBeschaffungFr::Row(int tag, const QString &caption) const
{
    for (TPanelRow *row : LBBeschaffung->Rows())
        if (row->Tag() == tag && !fheaders.contains(row) && row->Caption()->text() == caption)
            return row;
    return nullptr;
}

// Uses the tag as an index, which holds as long as Groups() lists its tags as 0, 1, 2 and so on. A
// tag out of range gives null, which Shown() accepts.
TPanelRow *TArtikelBeschaffungFr::Header(int tag) const
{
    return fheaders.value(tag);
}

// Folded rows are not hidden but have their height set to 0, so the maximum height has to be
// tested as well as the hidden flag.
bool TArtikelBeschaffungFr::Shown(const TPanelRow *row)
{
    return row && !row->isHidden() && row->maximumHeight() > 0;
}

// Loads an article, and reloads the same one after an edit. Four requests go out, and their
// completions write separate rows: article data, range, sales ranking and price lists. The
// fetching functions capture copies of the numbers instead of the panel. Folding and
// confidentiality are applied at once, without waiting for the figures.
void TArtikelBeschaffungFr::Init(int artnr)
{
    // Without a login object the phone indent applies.
    const bool tablet = NewLoginF && NewLoginF->IsTablet();
    Row(0, QStringLiteral("Preisliste"))
            ->SetIndent(tablet ? kTabletIndent : kPhoneIndent,
                        tablet ? kTabletIndent : kPhoneIndent);
    FArtNr = artnr;
    const int firma = DAAL ? DAAL->GetCurrentFirma() : 0;
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    const TStatGroup group
            = ArtikelSettingsDM ? ArtikelSettingsDM->GetCurrentStatGrp() : TStatGroup();

    Call<MemTable>(
            [artnr](int) {
                // The server method takes a list of article numbers; this list holds just the one.
                const auto list = TIntegerArray::CreateFrom({artnr});
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelDataSet(list.get());
            },
            [this](MemTable *data) {
                if (data && data->RecordCount() > 0)
                    FillArtikel(*data);
            },
            QString());
    Call<TCustomDSObj>(
            [artnr, firma, filiale, tage = group.tageid](int) {
                // The call returns its results through two reference parameters, while a
                // completion receives a single object. TCustomDSObj carries the range across:
                // valBool means "no value" and valFloat holds the number.
                auto result = std::make_unique<TCustomDSObj>();
                double lagerumschlag = 0;
                std::unique_ptr<TNullableDouble> reichweite;
                ClientModule2->GetAuswertungMethodsDMClient()->LagerumschlagReichweite(
                        artnr, firma, filiale, tage, lagerumschlag, reichweite);
                result->valBool = !reichweite || reichweite->fisnull;
                result->valFloat = reichweite ? reichweite->fvalue : 0;
                return result;
            },
            [this](TCustomDSObj *result) {
                // The flag is turned back into an empty optional, so that an unknown range does
                // not look like a range of 0.
                Row(5, QStringLiteral("Reichweite"))
                        ->SetText(PanelSupport::ReichweiteText(
                                result->valBool ? std::nullopt
                                                : std::optional<double>(result->valFloat)));
            },
            QString());
    Call<MemTable>(
            [artnr, firma, filiale, group](int) {
                return ClientModule2->GetAuswertungMethodsDMClient()
                        ->ArtikelRStaerkeUmsatzanteilGesamtanzahl(artnr, firma, filiale,
                                                                  group.tageid, group.grpid);
            },
            [this](MemTable *data) {
                if (!data || data->RecordCount() == 0)
                    return;
                data->First();
                const auto number = [data](const char *name) {
                    return THelperStrings::FormatFloat(
                            data->FieldByName(QLatin1String(name)).AsFloat());
                };
                Row(6, QStringLiteral("Umsatzanteil in %"))->SetText(number("umsatzanteil"));
                Row(6, QStringLiteral("Relative Stärke"))->SetText(number("relative_staerke"));
                // Rank and number of articles share one row: rank 5 of 120 reads "5/120".
                Row(6, QStringLiteral("Rang"))
                        ->SetText(QStringLiteral("%1/%2").arg(
                                FieldDisplayText(*data, "rang"),
                                FieldDisplayText(*data, "gesamtanzahl")));
            },
            QString());
    Call<MemTable>(
            [artnr](int) {
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelPreislisten(artnr);
            },
            [this](MemTable *data) {
                if (data && data->RecordCount() > 0)
                    FillPreislisten(*data);
            },
            QString());

    // Restores the open groups from the settings. SaveToggleList writes every fold there, so a
    // reload after an edit leaves the groups as the user had them. ToggleSecrets comes second and
    // applies the heights once more with the current right.
    InitGroupsVisibility();
    ToggleSecrets(PanelSupport::SecretsVisible());
}

// Writes the article's figures from the first record into groups 2 to 9. The caller has made sure
// that there is a record. The formats come first because FieldDisplayText depends on them.
void TArtikelBeschaffungFr::FillArtikel(MemTable &data)
{
    data.First();
    Format(data,
           {"letztzugangpreis", "durchEK", "listenEK", "listenEK_BE", "rechEK_BE", "nettoEK_BE",
            "listenEKproeinheit", "rpreisproeinheit", "npreisproeinheit", "eckpreis_verpackung",
            "rpreis_verpackung", "npreis_verpackung"},
           MoneyFormat());
    Format(data, {"letztzugangdatum"}, QStringLiteral("dd.MM.yyyy"));
    // Maps group and caption to the dataset field. Every pair of tag and caption must exist in
    // Groups(), since the loop below uses the found row directly. A missing or null field empties
    // its row, so no text of the previous article stays behind in these rows.
    const struct
    {
        int tag;
        const char *row;
        const char *field;
    } rows[] = {{2, "Lieferant", "lieferant"},
                {2, "Kondition", "kondbez"},
                {2, "Bestell-Nr.", "bnummer1"},
                {2, "EAN", "ean"},
                {2, "Listen-EK (BE)", "listenEK_BE"},
                {2, "Rech.-EK (BE)", "rechEK_BE"},
                {2, "Netto-EK (BE)", "nettoEK_BE"},
                {3, "Mind.-Bestellmenge", "minbestellmenge"},
                {3, "Sprungmenge", "VPE"},
                {8, "Liefertage", "LIEFERTAGE"},
                {8, "Lieferantenbestand", "lieferantenbestand_verpackung"},
                {4, "Preiseinheit", "preiseinheit"},
                {4, "VPE_Einkauf", "verpackung"},
                {4, "Inhalt in Bestandseinh.", "verpackung_inhalt"},
                {4, "Listen-EK (PE)", "listenEKproeinheit"},
                {4, "Rech.-EK (PE)", "rpreisproeinheit"},
                {4, "Netto-EK (PE)", "npreisproeinheit"},
                {4, "Listen-EK (VPE)", "eckpreis_verpackung"},
                {4, "Rech.-EK (VPE)", "rpreis_verpackung"},
                {4, "Netto-EK (VPE)", "npreis_verpackung"},
                {8, "Abfragezeitpunkt", "LieferantenBestand_Datum"},
                {8, "Lieferung erwartet", "LieferantenBestand_LieferDatum"},
                {8, "Lief.-Info", "LieferantenBestand_Info"},
                {8, "Info", "info"},
                {7, "Durch.-EK", "durchEK"},
                {7, "L-Zugang", "letztzugangdatum"},
                {7, "L-EK", "letztzugangpreis"},
                {7, "L-Me", "letztzugangmenge"},
                {5, "Meldebestand", "meldebestand"},
                {5, "Höchstbestand", "hoechstbestand"},
                {5, "Bestellt", "bestellt"},
                {5, "Verf.Bestand", "verfbestand"},
                {5, "Bestand", "bestand"},
                {6, "VM30", "vm30"},
                {6, "VM60", "vm60"},
                {6, "VM90", "vm90"},
                {9, "Langtext", "langtext"}};
    for (const auto &r : rows)
        Row(r.tag, QString::fromUtf8(r.row))->SetText(FieldDisplayText(data, r.field));
    // Any number other than 0 gives "Ja"; 0, null and a missing field give "Nein". RowTapped reads
    // this text back to build the prompt for editing, so the two have to change together.
    const MemField *pflicht = data.FindField(QStringLiteral("VPEPFLICHT"));
    Row(3, QStringLiteral("Sprungmenge Zwang"))
            ->SetText(pflicht && !pflicht->IsNull() && pflicht->AsFloat() != 0
                              ? QStringLiteral("Ja")
                              : QStringLiteral("Nein"));
    const TCommonInfo *info = DAAL ? DAAL->GetCommonInfo() : nullptr;
    // The order proposal is filled in only when the common settings have BestellVorschlag switched
    // on.
    if (info && info->BestellVorschlag)
        Row(5, QStringLiteral("B-Vorschlag"))->SetText(FieldDisplayText(data, "bestellvorschlag"));
    const MemField *alter = data.FindField(QStringLiteral("lbalter"));
    if (alter && !alter->IsNull())
        Row(5, QStringLiteral("Lagerbestandsalter"))
                ->SetText(PanelSupport::AlterText(alter->AsFloat()));
}

// Copies each price list into fpreises as ready display texts and then refills the combo box.
// Positions in the combo box and in fpreises must stay equal, because SelectedPreis uses the one
// as an index into the other.
void TArtikelBeschaffungFr::FillPreislisten(MemTable &data)
{
    Format(data, {"db", "normaldb", "dbinklverbesserung", "normaldbinklverbesserung"},
           PercFormat());
    Format(data, {"steuerprozent"}, QStringLiteral("0 %"));
    Format(data,
           {"brutto", "normalbrutto", "rohertrag", "normalrohertrag", "rohertraginklverbesserung",
            "normalrohertraginklverbesserung", "netto", "normalnetto", "grundpreis"},
           MoneyFormat());
    Format(data, {"bismituhrzeit"}, QStringLiteral("dd.MM.yyyy"));
    fpreises.clear();
    for (data.First(); !data.Eof(); data.Next()) {
        TPreisType p;
        p.listennr = data.FieldByName(QStringLiteral("listennr")).AsInteger();
        // The price is kept twice: as a number here, for the prompt of the editor, and below as
        // formatted text for the row.
        p.bruttoval = data.FieldByName(QStringLiteral("brutto")).AsFloat();
        p.name = FieldDisplayText(data, "name");
        p.preiseinheit = FieldDisplayText(data, "preiseinheit");
        p.grundpreis = FieldDisplayText(data, "grundpreis");
        p.brpreise = FieldDisplayText(data, "brpreise");
        p.grundpreismengundeeinheit
                = THelperStrings::JoinWithSpace(FieldDisplayText(data, "grundpreismenge"),
                                                FieldDisplayText(data, "grundpreiseinheit"));
        p.aenderbar = data.FieldByName(QStringLiteral("aenderbar")).AsBoolean();
        const int zugriff = data.FieldByName(QStringLiteral("zugrifftyp")).AsInteger();
        // A list can be edited only if it is changeable and its access type is 1 or 3. The row
        // "Preisänderung möglich" shows aenderbar alone, so with access type 2 it may read "Ja"
        // while a tap opens no editor.
        p.editable = p.aenderbar && (zugriff == 1 || zugriff == 3);
        p.bis = FieldDisplayText(data, "bismituhrzeit");
        p.brutto = FieldDisplayText(data, "brutto");
        p.normalbrutto = FieldDisplayText(data, "normalbrutto");
        p.steuerprozent = FieldDisplayText(data, "steuerprozent");
        p.rohertrag = FieldDisplayText(data, "rohertraginklverbesserung");
        p.normalrohertrag = FieldDisplayText(data, "normalrohertraginklverbesserung");
        p.db = FieldDisplayText(data, "dbinklverbesserung");
        p.normaldb = FieldDisplayText(data, "normaldbinklverbesserung");
        p.realtimelisten = data.FieldByName(QStringLiteral("realtimepl")).AsInteger();
        fpreises.push_back(p);
    }
    // Guards the refill: clear, addItem and setCurrentIndex can each signal an index change while
    // the list is incomplete.
    fPreisComboLoaded = false;
    comboPreis->clear();
    for (const TPreisType &p : fpreises)
        comboPreis->addItem(p.name);
    // After a price was saved, fPrevListeNR holds the combo position chosen before, not a list
    // number. It is used only if that position still exists: 2 with three lists selects the third,
    // 2 with two lists falls back to the first.
    int index = 0;
    if (!fPrevListeNR.isNull() && fPrevListeNR.toInt() < int(fpreises.size()))
        index = fPrevListeNR.toInt();
    // Used once, so the next article starts with its first list again.
    fPrevListeNR = QVariant();
    comboPreis->setCurrentIndex(index);
    fPreisComboLoaded = true;
    // Called directly because the signal was blocked above.
    FillPreisRows();
}

// The price list chosen in the combo box, or null when there is none (index -1 or nothing loaded).
// The pointer leads into fpreises and is good only until FillPreislisten refills it, so code that
// waits for the server copies what it needs first.
const TPreisType *TArtikelBeschaffungFr::SelectedPreis() const
{
    const int index = comboPreis->currentIndex();
    return index >= 0 && index < int(fpreises.size()) ? &fpreises[index] : nullptr;
}

// Shows the chosen list in groups 0 and 1. The texts were formatted when loading, so switching
// lists needs no server call. With no list chosen the rows stay as they are.
void TArtikelBeschaffungFr::FillPreisRows()
{
    const TPreisType *p = SelectedPreis();
    if (!p)
        return;
    Row(0, QStringLiteral("Brutto (aktuell)"))->SetText(p->brutto);
    Row(0, QStringLiteral("Rohertrag (aktuell)"))->SetText(p->rohertrag);
    Row(0, QStringLiteral("DB (aktuell)"))->SetText(p->db);
    Row(1, QStringLiteral("Brutto (norm)"))->SetText(p->normalbrutto);
    Row(1, QStringLiteral("Preiseinheit"))->SetText(p->preiseinheit);
    Row(1, QStringLiteral("Steuer"))->SetText(p->steuerprozent);
    Row(1, QStringLiteral("Preisänderung möglich"))
            ->SetText(p->aenderbar ? QStringLiteral("Ja") : QStringLiteral("Nein"));
    Row(1, QStringLiteral("Grundpreiseinheit"))->SetText(p->grundpreismengundeeinheit);
    Row(1, QStringLiteral("Rohertrag (norm)"))->SetText(p->normalrohertrag);
    Row(1, QStringLiteral("DB (norm)"))->SetText(p->normaldb);
    Row(1, QStringLiteral("Grundpreis"))->SetText(p->grundpreis);
}

// Sets FToggleList and both "Mehr..." captions from the saved settings. The captions are first
// reset to closed, since they may still read "Weniger..." from the last article. An empty saved
// list counts as first use.
void TArtikelBeschaffungFr::InitGroupsVisibility()
{
    const std::vector<int> saved
            = ArtikelSettingsDM ? ArtikelSettingsDM->Visibilities : std::vector<int>();
    FToggleList.clear();
    fMehrPreise->Caption()->setText(QString::fromLatin1(kMehr));
    fMehrLieferant->Caption()->setText(QString::fromLatin1(kMehr));
    if (saved.empty()) {
        // First use on this device: everything open but the price details and the purchase
        // groups.
        FToggleList = {0, 2, 5, 6, 7, 8, 9};
    } else {
        for (int tag : saved)
            FToggleList.append(tag);
        // The captions are not saved themselves but follow from the groups: saved tags 0, 2 and 4
        // open the supplier details, because one of groups 3 and 4 is enough, and leave the price
        // details closed.
        if (FToggleList.contains(1))
            fMehrPreise->Caption()->setText(QString::fromLatin1(kWeniger));
        if (FToggleList.contains(3) || FToggleList.contains(4))
            fMehrLieferant->Caption()->setText(QString::fromLatin1(kWeniger));
    }
    ApplyHeights();
}

// Sets every row height from the current state and changes none of that state, so it can be called
// after any change. Headers come first because a row is open only if its header is shown: tag 3 in
// FToggleList has no effect while the supplier row still reads "Mehr...".
void TArtikelBeschaffungFr::ApplyHeights()
{
    // The headers of groups 1, 3 and 4 show only while their "Mehr..." row is opened.
    const bool preise = fMehrPreise->Caption()->text() == QLatin1String(kWeniger);
    const bool lieferant = fMehrLieferant->Caption()->text() == QLatin1String(kWeniger);
    for (TPanelRow *header : fheaders) {
        const int tag = header->Tag();
        const bool shown = tag == 1 ? preise : (tag == 3 || tag == 4) ? lieferant : true;
        header->SetRowHeight(shown ? kHeaderHeight : 0);
    }
    for (TPanelRow *row : LBBeschaffung->Rows()) {
        if (fheaders.contains(row))
            continue;
        const bool open = FToggleList.contains(row->Tag()) && Shown(Header(row->Tag()));
        // A confidential row stays at height 0 even in an open group unless the user may see such
        // figures.
        const bool allowed = FIsSecretInfoVisible || !fsecretRows.contains(row);
        row->SetRowHeight(open && allowed ? Style::Metrics().touchTarget : 0);
    }
    // The loop gave the long text the height of an ordinary row; removing the upper limit lets it
    // grow with its text. A closed group needs the 0 set again afterwards.
    Row(9, QStringLiteral("Langtext"))->setMaximumHeight(QWIDGETSIZE_MAX);
    if (!FToggleList.contains(9))
        Row(9, QStringLiteral("Langtext"))->SetRowHeight(0);
}

// Switches the confidential rows on or off. Their texts are filled either way, so no reload is
// needed.
void TArtikelBeschaffungFr::ToggleSecrets(bool visible)
{
    FIsSecretInfoVisible = visible;
    ApplyHeights();
}

// Keeps the open groups in the shared settings, where the next Init reads them. Without the
// settings object they last only until then.
void TArtikelBeschaffungFr::SaveToggleList()
{
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->Visibilities.assign(FToggleList.begin(), FToggleList.end());
}

// Flips one group and saves, but leaves the heights alone. RowTapped uses it to flip several
// groups and then calls ApplyHeights once.
void TArtikelBeschaffungFr::ToggleVisibilityOfGroup(int tag)
{
    const bool open = !FToggleList.contains(tag);
    if (open)
        FToggleList.append(tag);
    else
        FToggleList.removeAll(tag);
    SaveToggleList();
}

// Flips one group for a tap on its header and shows the result at once. Removing with removeAll
// also clears a tag that was saved twice.
void TArtikelBeschaffungFr::RefreshToggleList(int tag)
{
    if (FToggleList.contains(tag))
        FToggleList.removeAll(tag);
    else
        FToggleList.append(tag);
    SaveToggleList();
    ApplyHeights();
}

// Decides what a tap does, in this order: fold a group, open or close the details behind
// "Mehr...", open another screen, edit a price, edit an article value. Any other row ignores the
// tap.
void TArtikelBeschaffungFr::RowTapped(TPanelRow *row)
{
    if (fheaders.contains(row)) {
        RefreshToggleList(row->Tag());
        // The long text is the last group, so opening it could happen below the visible part; the
        // list scrolls to it after the heights are set.
        if (row->Tag() == 9)
            LBBeschaffung->ensureWidgetVisible(Row(9, QStringLiteral("Langtext")));
        return;
    }
    const QString caption = row->Caption()->text();
    if (row == fMehrPreise || row == fMehrLieferant) {
        const bool opening = caption == QLatin1String(kMehr);
        row->Caption()->setText(QString::fromLatin1(opening ? kWeniger : kMehr));
        const QList<int> tags = row == fMehrPreise ? QList<int>{1} : QList<int>{3, 4};
        // Flips only the groups not yet in the wanted state. If 3 is open and 4 closed when
        // opening, 3 stays and 4 is flipped; flipping both would close 3.
        for (int tag : tags)
            if (FToggleList.contains(tag) != opening)
                ToggleVisibilityOfGroup(tag);
        // Has to follow the caption change above, which decides whether the headers of these
        // groups show.
        ApplyHeights();
        return;
    }
    IScreenHost &host = Host();
    const int artnr = FArtNr;
    if (caption == QLatin1String("L-Me") || caption == QLatin1String("Bestellt")) {
        const TEinkaufsArt art = caption == QLatin1String("L-Me") ? TEinkaufsArt::eaZugang
                                                                  : TEinkaufsArt::eaBestellung;
        host.Open<IBeschaffungKarteiScreen>(
                kBeschaffungKarteiScreen,
                [artnr, art](IBeschaffungKarteiScreen &s) { s.Init(artnr, art); });
    } else if (caption.startsWith(QLatin1String("VM")) && row->Tag() == 6) {
        // The number in the caption is the period passed on: "VM30" without its first two
        // characters gives 30. A new row of this kind in group 6 needs no further code here.
        const int tage = caption.mid(2).toInt();
        host.Open<IArtikelKarteiScreen>(
                kArtikelKarteiScreen,
                [artnr, tage](IArtikelKarteiScreen &s) { s.Init(artnr, tage); });
    } else if (caption == QLatin1String("Brutto (norm)")) {
        // An open question refers to the price typed before, which a new entry would overwrite in
        // FNewBrutto, so it is removed first.
        if (fquestion)
            fquestion->deleteLater();
        const TPreisType *p = SelectedPreis();
        if (!p || !p->editable)
            return;
        // The callback may run after the panel is gone; the QPointer is then null and the entry is
        // dropped.
        OpenEditor(QLocale().toString(p->bruttoval, 'g', 15),
                   [self = QPointer<TArtikelBeschaffungFr>(this)](const QString &text) {
                       if (self)
                           self->PreisChanged(text);
                   });
    } else if (ffieldOf.contains(row)) {
        // Remembered until the entry is confirmed, because NewValChanged looks up the field to
        // save by this row.
        FCurrentEditingItem = row;
        QString prompt = row->Text();
        // The field is saved as a number while the row shows a word, so the prompt names both:
        // "Ja" becomes "1 (Ja)".
        if (ffieldOf.value(row) == QLatin1String("vpepflicht"))
            prompt = row->Text() == QLatin1String("Ja") ? QStringLiteral("1 (Ja)")
                                                        : QStringLiteral("0 (Nein)");
        OpenEditor(prompt, [self = QPointer<TArtikelBeschaffungFr>(this)](const QString &text) {
            if (self)
                self->NewValChanged(text);
        });
    }
}

// Opens the number entry for prices and article values. The present value appears only as a
// placeholder, so the field starts empty and nothing has to be deleted; done receives the text
// entered.
void TArtikelBeschaffungFr::OpenEditor(const QString &prompt,
                                       std::function<void(const QString &)> done)
{
    auto *popup = new TPopupEditF(this);
    popup->Init(nullptr, false);
    popup->Edit1->setPlaceholderText(prompt);
    popup->Edit1->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    popup->SetOnGetStrVal(std::move(done));
    popup->Show();
}

// Takes the entered price. Text that is not a number raises an exception and ends with a message.
// The parsed price stays in FNewBrutto, because saving may have to wait for the answer to the
// question.
void TArtikelBeschaffungFr::PreisChanged(const QString &text)
{
    const TPreisType *p = SelectedPreis();
    if (!p)
        return;
    try {
        FNewBrutto = THelperStrings::ToDouble_DE(text.trimmed());
    } catch (const std::exception &) {
        Questions().ShowMessage(QStringLiteral("Preis ist nicht korrekt."), QStringLiteral("Info"));
        return;
    }
    // Lists with a realtimepl value below 1 have nothing to ask about and save directly.
    if (p->realtimelisten < 1) {
        SaveNewPreis();
        return;
    }
    // The question stands at the bottom of the panel until it is answered.
    auto *question = new QFrame(this);
    question->setObjectName(QStringLiteral("MultiView1"));
    question->setAutoFillBackground(true);
    question->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(question);
    auto *label = new QLabel(
            QStringLiteral("Realtime-Preise in abhängigen Preislisten wieder aktivieren?"),
            question);
    label->setWordWrap(true);
    v->addWidget(label);
    auto *h = new QHBoxLayout;
    v->addLayout(h);
    // The position is the tag passed to QuestionAnswered: 0 yes, 1 no, 2 cancel. Reordering the
    // captions changes what the buttons do.
    const char *const captions[] = {"JA", "NEIN", "Abbrechen"};
    for (int tag = 0; tag < 3; ++tag) {
        auto *button = new QPushButton(QString::fromLatin1(captions[tag]), question);
        button->setMinimumHeight(Style::Metrics().touchTarget);
        connect(button, &QPushButton::clicked, this, [this, tag] { QuestionAnswered(tag); });
        h->addWidget(button);
    }
    // Placed by hand, outside the layout, so that it covers the list instead of pushing it up: in
    // a panel 600 high it starts at 440. raise() puts it above the rows.
    question->setGeometry(0, height() - kQuestionHeight, width(), kQuestionHeight);
    question->show();
    question->raise();
    if (fquestion)
        fquestion->deleteLater();
    fquestion = question;
}

QWidget *TArtikelBeschaffungFr::Question() const
{
    return fquestion;
}

// Closes the question and acts on the answer. Cancel stops here without saving, "NEIN" saves the
// price alone, and "JA" calls ResetKopplung first.
void TArtikelBeschaffungFr::QuestionAnswered(int tag)
{
    if (fquestion) {
        fquestion->hide();
        fquestion->deleteLater();
    }
    const TPreisType *p = SelectedPreis();
    if (!p || tag == 2)
        return;
    if (tag == 1) {
        SaveNewPreis();
        return;
    }
    const int artnr = FArtNr;
    const int liste = p->listennr;
    Call<TVarObj>(
            [artnr, liste](int) {
                ClientModule2->GetArtikelMethodsDMClient()->ResetKopplung(artnr, liste);
                return std::make_unique<TVarObj>();
            },
            [this](TVarObj *) { SaveNewPreis(); }, QString());
}

// Sends FNewBrutto for the chosen list. Numbers and combo position are copied before the call,
// since the selection may change while it runs.
void TArtikelBeschaffungFr::SaveNewPreis()
{
    const TPreisType *p = SelectedPreis();
    if (!p)
        return;
    const int artnr = FArtNr;
    const int liste = p->listennr;
    const double preis = FNewBrutto;
    const int position = comboPreis->currentIndex();
    Call<TVarObj>(
            [artnr, liste, preis](int) {
                ClientModule2->GetArtikelMethodsDMClient()->UpdatePreis(artnr, liste, preis);
                return std::make_unique<TVarObj>();
            },
            [this, position](TVarObj *) {
                // Must be set before Init, whose reload rebuilds the combo box; FillPreislisten
                // then returns to the list just edited.
                fPrevListeNR = position;
                Init(FArtNr);
            },
            QString());
}

// Saves a value typed for one of the rows in ffieldOf. Text that does not parse is reported and
// nothing is sent. After saving, the whole article is loaded again, so figures that depend on the
// value are refreshed too.
void TArtikelBeschaffungFr::NewValChanged(const QString &text)
{
    const std::optional<double> value = PanelSupport::ParseNumber(text);
    if (!value || !FCurrentEditingItem) {
        ShowError(QStringLiteral("Der eingegebene Wert ist nicht richtig."));
        return;
    }
    const int artnr = FArtNr;
    const QString field = ffieldOf.value(FCurrentEditingItem);
    Call<TVarObj>(
            [artnr, field, value = *value](int) {
                ClientModule2->GetArtikelMethodsDMClient()->UpdateArtikelValue(artnr, field, value);
                return std::make_unique<TVarObj>();
            },
            [this](TVarObj *) { Init(FArtNr); }, QString());
}

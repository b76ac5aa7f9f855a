/*
 * Lets the user say that a package goes to a different delivery address and choose it from a
 * customer's list. Init empties the frame, asks the server for the addresses and fills faddresses
 * and the combo in the same order, so a combo index is also an index into faddresses.
 * cmbAddressChange then writes the chosen row into the labels and moves fKundNr to that row's
 * customer. Other screens report back through KundeSelected and AddedNewLieferAdresse. The counter
 * fgeneration drops list answers that a later Init or KundeSelected has overtaken.
 */
#include "app/appointments/LieferAdresseFr.h"

#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "doors/customers/CustomersDoor.h"
#include "gui/framework/PlatformFunctions.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A column that is absent, null or blank gives an empty string, which Joined skips and
// HideEmptyLabels hides.
QString FieldText(const MemTable &t, const char *field)
{
    const MemField *f = t.FindField(QString::fromLatin1(field));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Each part with its separator, only when the part is there.
QString Joined(const std::vector<std::pair<QString, QString>> &parts)
{
    QString out;
    for (const auto &[text, sep] : parts)
        if (!text.isEmpty())
            out += text + sep;
    // trimmed() removes a trailing blank but not a comma or dash, so callers with such separators
    // cut the leftover sign off themselves.
    return out.trimmed();
}

} // namespace

TLieferAdresseFr::TLieferAdresseFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("LieferAdresseFr"));
    auto *box = new QVBoxLayout(this);
    btnAbweichAddr = new QPushButton(QStringLiteral("Abweichende Lieferadresse"), this);
    btnAbweichAddr->setObjectName(QStringLiteral("btnAbweichAddr"));
    btnAbweichAddr->setCheckable(true);
    box->addWidget(btnAbweichAddr);

    rctAddress = new QWidget(this);
    rctAddress->setObjectName(QStringLiteral("rctAddress"));
    auto *inner = new QVBoxLayout(rctAddress);
    inner->setContentsMargins(0, 0, 0, 0);
    cmbAddress = new QComboBox(rctAddress);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    inner->addWidget(cmbAddress);
    for (QLabel **l : {&lblKundName, &lblZusatz1, &lblZusatz2, &lblStrasse, &lblOrt}) {
        *l = new QLabel(rctAddress);
        (*l)->setWordWrap(true);
        inner->addWidget(*l);
    }
    lblKundName->setObjectName(QStringLiteral("lblKundName"));
    lblStrasse->setObjectName(QStringLiteral("lblStrasse"));
    lblOrt->setObjectName(QStringLiteral("lblOrt"));
    // Hidden to match fAbweich, which starts as false; from here on SetAbweich keeps flag, button
    // and box in step.
    rctAddress->hide();
    box->addWidget(rctAddress);

    auto *buttons = new QHBoxLayout;
    Image1 = new QPushButton(QStringLiteral("Kundenkarte"), this);
    Image2 = new QPushButton(QStringLiteral("Anderer Kunde"), this);
    Image3 = new QPushButton(QStringLiteral("Neue Lieferadresse"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2->setObjectName(QStringLiteral("Image2"));
    Image3->setObjectName(QStringLiteral("Image3"));
    for (QPushButton *b : {Image1, Image2, Image3})
        buttons->addWidget(b);
    box->addLayout(buttons);
    box->addStretch(1);

    // The element type is spelled out because the list mixes button and combo pointers, from which
    // a plain braced list could not deduce one common type.
    for (QWidget *w :
         std::initializer_list<QWidget *>{btnAbweichAddr, cmbAddress, Image1, Image2, Image3})
        w->setMinimumHeight(Style::Metrics().touchTarget);
    // The checkable button has already flipped itself when clicked arrives; SetAbweich sets it
    // again from the flag. setChecked does not emit clicked, so this does not call itself again.
    connect(btnAbweichAddr, &QPushButton::clicked, this, [this] { SetAbweich(!fAbweich); });
    connect(cmbAddress, &QComboBox::currentIndexChanged, this, [this] { cmbAddressChange(); });
    connect(Image1, &QPushButton::clicked, this, [this] {
        // fKundNr is read at the time of the click, so the card belongs to the customer of the
        // address or picker choice made last.
        if (fKundNr.isNull())
            return;
        const int kundnr = fKundNr.toInt();
        Host().Open<IKundenDetailScreen>(kKundenDetailScreen,
                                         [kundnr](IKundenDetailScreen &d) { d.Init(kundnr, 0); });
    });
    connect(Image2, &QPushButton::clicked, this, [this] {
        // The selection can arrive after this frame is gone; the QPointer is null by then and the
        // choice is dropped.
        QPointer<TLieferAdresseFr> self(this);
        OpenKundenPicker(Host(), [self](IKundenSucheScreen &s) {
            s.SetOnSelectedEvent([self](const TKundeData &k) {
                if (self)
                    self->KundeSelected(k);
            });
            s.InitSearch(QString(), false);
        });
    });
    connect(Image3, &QPushButton::clicked, this, [this] {
        // A new address needs a customer to belong to, so without one the button does nothing.
        if (fKundNr.isNull())
            return;
        const int kundnr = fKundNr.toInt();
        QPointer<TLieferAdresseFr> self(this);
        Host().Open<IKundenLieferAdressenScreen>(kKundenLieferAdressenScreen,
                                                 [self, kundnr](IKundenLieferAdressenScreen &s) {
                                                     s.CreateNewAdresse(kundnr);
                                                     s.SetOnAdresseAdded([self](int k, int a) {
                                                         if (self)
                                                             self->AddedNewLieferAdresse(k, a);
                                                     });
                                                 });
    });
}

// Hiding the box keeps the combo's choice: switched off and on again, the same address is back,
// while GetAddrNr gives null in between.
void TLieferAdresseFr::SetAbweich(bool on)
{
    fAbweich = on;
    btnAbweichAddr->setChecked(on);
    rctAddress->setVisible(on);
}

void TLieferAdresseFr::ClearLabels()
{
    for (QLabel *l : {lblKundName, lblZusatz1, lblZusatz2, lblStrasse, lblOrt})
        l->clear();
    HideEmptyLabels();
}

// Visibility follows the text at the moment of the call, so this has to run after the last setText
// of a change.
void TLieferAdresseFr::HideEmptyLabels()
{
    // An address without additions shows no blank lines between name and street.
    for (QLabel *l : {lblKundName, lblZusatz1, lblZusatz2, lblStrasse, lblOrt})
        l->setVisible(!l->text().isEmpty());
}

void TLieferAdresseFr::Init(const QVariant &AKundNr, const QVariant &AAddrNr)
{
    // Each Init takes a new number, also one with a null customer. If two calls take 1 and 2, the
    // answer carrying 1 no longer equals fgeneration and is ignored.
    const int generation = ++fgeneration;
    ClearLabels();
    fKundNr = AKundNr;
    {
        const QSignalBlocker block(cmbAddress);
        cmbAddress->clear();
    }
    faddresses.clear();
    if (AKundNr.isNull())
        return;
    const int kundnr = AKundNr.toInt();
    Call<MemTable>(
            [kundnr](int) {
                return ClientModule2->GetKundeMethodsDMClient()->LieferAdresseList(kundnr);
            },
            [this, generation, AAddrNr](MemTable *t) {
                // On a missing or empty list the combo and labels stay as cleared above, and
                // fKundNr keeps the customer asked for.
                if (generation != fgeneration || !t || t->IsEmpty())
                    return;
                std::vector<TAddress> rows;
                for (t->First(); !t->Eof(); t->Next()) {
                    TAddress a;
                    a.adressenr = t->FieldByName(QStringLiteral("adressenr")).AsInteger();
                    a.kundnr = t->FieldByName(QStringLiteral("kundnr")).AsInteger();
                    a.anredestr = FieldText(*t, "anredestr");
                    a.titel = FieldText(*t, "titel");
                    a.vorname = FieldText(*t, "vorname");
                    a.name = FieldText(*t, "name");
                    a.zusatz = FieldText(*t, "zusatz");
                    a.zusatz2 = FieldText(*t, "zusatz2");
                    a.strasse = FieldText(*t, "strasse");
                    a.plz = FieldText(*t, "PLZ");
                    a.ort = FieldText(*t, "ort");
                    a.ortsteil = FieldText(*t, "ortsteil");
                    rows.push_back(a);
                }
                // A QComboBox makes the first item added to an empty box current. Unblocked, that
                // would run cmbAddressChange for the first address before the wanted one is
                // selected. The block lasts to the end of this lambda.
                const QSignalBlocker block(cmbAddress);
                cmbAddress->clear();
                faddresses = std::move(rows);
                for (const TAddress &a : faddresses) {
                    QString line = Joined({{a.vorname, QStringLiteral(" ")},
                                           {a.name, QStringLiteral(", ")},
                                           {a.plz, QStringLiteral(" ")},
                                           {a.ort, QStringLiteral(", ")},
                                           {a.strasse, QString()}});
                    // Without a street the last separator is left over: "Anna Beck, 10115 Berlin,"
                    // becomes "Anna Beck, 10115 Berlin".
                    if (line.endsWith(QLatin1Char(',')))
                        line.chop(1);
                    ComboAddItem(cmbAddress, line, a.adressenr);
                }
                // Without an address number the selection is taken back to -1, so no address
                // counts as chosen until the user picks one.
                cmbAddress->setCurrentIndex(
                        AAddrNr.isNull() ? -1 : ComboIndexOfVal(cmbAddress, AAddrNr.toInt()));
                // Called directly because the combo's signals are still blocked; at index -1 it
                // only clears the labels.
                cmbAddressChange();
            },
            QStringLiteral("LieferAdresseList"));
}

void TLieferAdresseFr::cmbAddressChange()
{
    ClearLabels();
    const int index = cmbAddress->currentIndex();
    // Nothing selected leaves the labels cleared and fKundNr unchanged.
    if (index < 0 || size_t(index) >= faddresses.size())
        return;
    const TAddress &a = faddresses[size_t(index)];
    // From here on the customer card and the new address button work with the customer of this
    // address.
    fKundNr = a.kundnr;
    lblKundName->setText(Joined({{a.anredestr, QStringLiteral(" ")},
                                 {a.titel, QStringLiteral(" ")},
                                 {a.vorname, QStringLiteral(" ")},
                                 {a.name, QString()}}));
    lblZusatz1->setText(a.zusatz);
    lblZusatz2->setText(a.zusatz2);
    lblStrasse->setText(a.strasse);
    QString ort = Joined({{a.plz, QStringLiteral(" ")},
                          {a.ort, QStringLiteral(" - ")},
                          {a.ortsteil, QString()}});
    // Without a district the dash is left over: "10115 Berlin -" loses its last two characters and
    // becomes "10115 Berlin".
    if (ort.endsWith(QLatin1String(" -")))
        ort.chop(2);
    lblOrt->setText(ort);
    HideEmptyLabels();
}

QVariant TLieferAdresseFr::GetAddrNr() const
{
    if (!fAbweich || cmbAddress->currentIndex() < 0)
        return {};
    return ComboSelectedVal(cmbAddress);
}

void TLieferAdresseFr::KundeSelected(const TKundeData &AKundData)
{
    ++fgeneration; // an address answer still on its way belongs to the customer before
    {
        // Index -1 makes GetAddrNr return null, since the customer's own address shown below is
        // not a row of faddresses. The block keeps cmbAddressChange from running in between.
        const QSignalBlocker block(cmbAddress);
        cmbAddress->setCurrentIndex(-1);
    }
    ClearLabels();
    fKundNr = AKundData.nr;
    lblKundName->setText(AKundData.komplettname);
    lblStrasse->setText(AKundData.strasse);
    lblOrt->setText(Joined({{AKundData.plz, QStringLiteral(" ")}, {AKundData.ort, QString()}}));
    HideEmptyLabels();
}

void TLieferAdresseFr::AddedNewLieferAdresse(int AKundNr, int AAdrNr)
{
    Host().CloseFree();
    // The list is loaded again instead of adding a row here, so the new address comes with the
    // server's data, and its number selects it once the answer is in.
    Init(AKundNr, AAdrNr);
}

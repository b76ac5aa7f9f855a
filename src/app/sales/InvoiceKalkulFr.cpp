/*
 * Builds a scrolling form of totals and entries in its constructor and turns a tap on a check mark
 * into a call of the matching hook. Init fills the shown figures, and the frame calculates none of
 * them itself. A tap reads the field through KalkulNumber, and only a parsed number reaches a
 * hook, so the owner has to set the hooks and bring new figures back through Init. Two flags, net
 * and read-only, decide which entries show; both setters end in ShowTotalEdits, so they may be
 * called in either order.
 */
#include "app/sales/InvoiceKalkulFr.h"

#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "shared/VerkaufDSShared.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Reads with the default locale, so the decimal sign follows the user's settings: with a German
// locale "12,50" gives 12.5. Blanks around the number are cut off first. Empty text does not parse
// and yields no value, which keeps it apart from an entered 0.
std::optional<double> KalkulNumber(const QString &text)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The value is already a percentage and is not multiplied by 100: 7.5 becomes "7,50 %" with a
// German locale.
QString KalkulPercent(double v)
{
    return QLocale().toString(v, 'f', 2) + QStringLiteral(" %");
}

} // namespace

TInvoiceKalkulFr::TInvoiceKalkulFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("InvoiceKalkulFr"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    scroll->setWidget(content);
    auto *col = new QVBoxLayout(content);
    const int finger = Style::Metrics().touchTarget;
    // Returns the whole row, not the label, so that a caller can hide caption and value together;
    // the value label comes back through the pointer argument.
    auto row = [&](const QString &caption, QLabel **value) {
        auto *w = new QWidget(content);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(8, 0, 8, 0);
        h->addWidget(new QLabel(caption, w), 1);
        *value = new QLabel(w);
        (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(*value);
        w->setMinimumHeight(32);
        col->addWidget(w);
        return w;
    };
    // An entry with its check mark, which applies it.
    auto entry = [&](QLineEdit **edit, QPushButton **apply, const char *name) {
        // The button's object name is derived from the field's by cutting the first four
        // characters: "editBrutto" becomes "btnBrutto". A name passed in therefore has to start
        // with "edit".
        auto *w = new QWidget(content);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(8, 0, 8, 0);
        *edit = new QLineEdit(w);
        (*edit)->setObjectName(QLatin1String(name));
        (*edit)->setMinimumHeight(finger);
        (*edit)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        *apply = new QPushButton(QStringLiteral("✓"), w);
        (*apply)->setObjectName(QStringLiteral("btn") + QLatin1String(name).mid(4));
        (*apply)->setFixedSize(finger, finger);
        h->addWidget(*edit, 1);
        h->addWidget(*apply);
        col->addWidget(w);
        return w;
    };
    // Each call makes a pair of its own, so choosing in the discount row leaves the document
    // discount row alone. Percent is preset, so one of the two is checked from the start.
    auto choice = [&](QRadioButton **abs, QRadioButton **perc) {
        auto *w = new QWidget(content);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(8, 0, 8, 0);
        *abs = new QRadioButton(QStringLiteral("Abs."), w);
        *perc = new QRadioButton(QStringLiteral("%"), w);
        for (QRadioButton *r : {*abs, *perc})
            r->setMinimumHeight(finger);
        auto *group = new QButtonGroup(w);
        group->addButton(*abs);
        group->addButton(*perc);
        (*perc)->setChecked(true);
        h->addWidget(*abs);
        h->addWidget(*perc);
        h->addStretch(1);
        col->addWidget(w);
        return w;
    };
    auto heading = [&](const QString &caption) {
        auto *l = new QLabel(caption, content);
        l->setContentsMargins(8, 8, 8, 0);
        col->addWidget(l);
        return static_cast<QWidget *>(l);
    };
    row(QStringLiteral("Summe (brutto)"), &lblBrutto);
    ListBoxItem3 = entry(&editBrutto, &btnBrutto, "editBrutto");
    row(QStringLiteral("Summe (netto)"), &lblNetto);
    ListBoxItem5 = entry(&editNetto, &btnNetto, "editNetto");
    LBIRohertrag = row(QStringLiteral("Roh."), &lblRohertrag);
    LBIDB = row(QStringLiteral("DB"), &lblDB);
    LBIAusschlag = row(QStringLiteral("Auf."), &lblAufschlag);
    lbiRabattBez = heading(QStringLiteral("Rabatt"));
    lbiRabatt = choice(&rbRabAbsolut, &rbRabPercent);
    entry(&editRabatt, &btnRabatt, "editRabatt");
    lbiBelegRabBez = heading(QStringLiteral("Belegrabatt"));
    lbiBelegRab = choice(&rbBelegRabAbs, &rbBelegRabPerc);
    entry(&editBelegRab, &btnBelegRab, "editBelegRab");
    ListBoxItem8 = heading(QStringLiteral("Bezeichnung"));
    entry(&editBezeichnung, &btnBezeichnung, "editBezeichnung");
    // The entry helper asks for a numeric keyboard; the label of the discount is free text and
    // needs the full one.
    editBezeichnung->setInputMethodHints(Qt::ImhNone);
    col->addStretch(1);

    // Both check marks share one handler, because only one of the two total entries shows at a
    // time and fIsNetto tells which field to read.
    connect(btnBrutto, &QPushButton::clicked, this, [this] { GesamtPriceClick(); });
    connect(btnNetto, &QPushButton::clicked, this, [this] { GesamtPriceClick(); });
    connect(btnRabatt, &QPushButton::clicked, this, [this] { RabattClick(); });
    connect(btnBelegRab, &QPushButton::clicked, this, [this] { BelegRabattClick(); });
    // The label has no hook of its own: it travels with the document discount, so both check marks
    // send the pair.
    connect(btnBezeichnung, &QPushButton::clicked, this, [this] { BelegRabattClick(); });
    ShowTotalEdits();
}

// Fills the figures and the document discount but leaves the wanted total and the discount on
// positions as typed. It may be called again after each recalculation. Without a document discount
// the field is emptied rather than set to 0. A type other than brtAbs selects percent.
void TInvoiceKalkulFr::Init(double netto, double brutto, double roher, double db, double aufschlag,
                            std::optional<double> abelegrabatt, int abelegrabatttyp,
                            const QString &abelegrabattstr)
{
    lblBrutto->setText(MoneyStr(brutto));
    lblNetto->setText(MoneyStr(netto));
    lblRohertrag->setText(MoneyStr(roher));
    lblDB->setText(KalkulPercent(db));
    lblAufschlag->setText(KalkulPercent(aufschlag));
    // The three confidential rows follow the program-wide setting on each Init, so an earlier
    // ToggleSecrets call lasts only until the next one.
    ToggleSecrets(Host().GetGlobalProperty(QStringLiteral("rohdbvisibility")).toBool());
    editBelegRab->setText(abelegrabatt ? QLocale().toString(*abelegrabatt) : QString());
    (abelegrabatttyp == int(TBelegrabattTyp::brtAbs) ? rbBelegRabAbs : rbBelegRabPerc)
            ->setChecked(true);
    editBezeichnung->setText(abelegrabattstr);
}

void TInvoiceKalkulFr::SetNetto(bool AValue)
{
    fIsNetto = AValue;
    ShowTotalEdits();
}

void TInvoiceKalkulFr::SetReadOnly(bool AValue)
{
    fIsReadOnly = AValue;
    // Heading, choice and entry are separate rows and have to be hidden together. The rows of the
    // fields were not stored, so they are reached as the parents of their edits; moving an edit
    // into another container would hide the wrong widget here.
    for (QWidget *w :
         {lbiRabattBez, lbiRabatt, editRabatt->parentWidget(), lbiBelegRabBez, lbiBelegRab,
          editBelegRab->parentWidget(), ListBoxItem8, editBezeichnung->parentWidget()})
        w->setVisible(!AValue);
    ShowTotalEdits();
}

// The one place that decides on the total entries. With both flags false, as after construction,
// the gross entry shows; SetNetto(true) swaps it for the net one, and read-only hides both. The
// labels with the totals stay visible.
void TInvoiceKalkulFr::ShowTotalEdits()
{
    ListBoxItem3->setVisible(!fIsReadOnly && !fIsNetto);
    ListBoxItem5->setVisible(!fIsReadOnly && fIsNetto);
}

void TInvoiceKalkulFr::ToggleSecrets(bool aIsVisible)
{
    for (QWidget *w : {LBIRohertrag, LBIDB, LBIAusschlag})
        w->setVisible(aIsVisible);
}

// The guard on read-only also covers direct calls, since the method is public and hiding the
// button does not stop them.
void TInvoiceKalkulFr::GesamtPriceClick()
{
    if (fIsReadOnly)
        return;
    const std::optional<double> v = KalkulNumber(fIsNetto ? editNetto->text() : editBrutto->text());
    // Sent on as -1, a slip of the finger would ask the server for a negative total.
    if (!v) {
        Questions().ShowErrorMessage(QStringLiteral("Betrag nicht korrekt!"));
        return;
    }
    if (OnGesamtPrice)
        OnGesamtPrice(this, *v);
}

// The number goes on as typed, and the checked button alone gives it its meaning: 10 with "%"
// calls OnGesamtProzRabatt, 10 with "Abs." calls OnGesamtSumRabatt. A hook that is not set is
// skipped silently.
void TInvoiceKalkulFr::RabattClick()
{
    if (fIsReadOnly)
        return;
    const std::optional<double> v = KalkulNumber(editRabatt->text());
    if (!v) {
        Questions().ShowErrorMessage(QStringLiteral("Betrag nicht korrekt!"));
        return;
    }
    const TOnGesamtPrice &event
            = rbRabAbsolut->isChecked() ? OnGesamtSumRabatt : OnGesamtProzRabatt;
    if (event)
        event(this, *v);
}

// Value, type and label are sent in one call. The value is checked first, so a changed label is
// handed on only while the discount field holds a number.
void TInvoiceKalkulFr::BelegRabattClick()
{
    if (fIsReadOnly)
        return;
    const std::optional<double> v = KalkulNumber(editBelegRab->text());
    if (!v) {
        Questions().ShowErrorMessage(QStringLiteral("Belegrabatt nicht korrekt!"));
        return;
    }
    if (OnBelegRabattPrice)
        OnBelegRabattPrice(this, *v,
                           int(rbBelegRabPerc->isChecked() ? TBelegrabattTyp::brtProz
                                                           : TBelegrabattTyp::brtAbs),
                           editBezeichnung->text());
}

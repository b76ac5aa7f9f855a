/*
 * Calculates an article's selling price: the user types a price, discount or margin, picks a
 * purchase-price basis or taps a table row, and the figures are worked out again. The working
 * values live in one row inside frules; a change goes there first, and RefreshValues then redraws
 * the widgets from it. Init fetches the article and Loaded fills that row. ApplyClick reports
 * gross price and discount through a callback, after storing the discounted price on the server if
 * the panel is set to do so; CancelClick uses the same callback with empty values.
 */
#include "app/articlecard/ArtikelKalkulationFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "app/articlecard/PanelRows.h"
#include "app/articlecard/PanelSupport.h"
#include "framework/HelperStrings.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "shared/BaseDSShared.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScroller>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// How far the edit boxes stand in from the left and the right.
constexpr int kCalculationTabletIndent = 200;
// On a phone this applies to both sides; on a tablet the boxes stand in on the left only.
constexpr int kCalculationPhoneIndent = 100;

QString Money(double value)
{
    return TVelkoraFr::MoneyStr(value);
}

QString Percent(double value)
{
    return THelperStrings::PercStr(value);
}

// Makes an empty table for reading and tapping: cells cannot be edited, columns share the width,
// and rows are high enough for a finger.
QTableWidget *PriceTable(const QStringList &headers, QWidget *parent)
{
    auto *grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->verticalHeader()->setDefaultSectionSize(Style::Metrics().touchTarget);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the user scroll by dragging in the table, also with the left mouse button.
    QScroller::grabGesture(grid->viewport(), QScroller::LeftMouseButtonGesture);
    return grid;
}

// Creates the item on first use and only changes its text afterwards, so refilling a table reuses
// its items. The row must exist, so setRowCount comes first.
void SetCell(QTableWidget *grid, int row, int column, const QString &text)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

// A missing value gives an empty cell, which keeps it apart from an amount of zero.
QString OptionalMoney(const std::optional<double> &value)
{
    return value ? Money(*value) : QString();
}

} // namespace

TArtikelKalkulationFr::TArtikelKalkulationFr(QWidget *owner)
    : TVelkoraFr(owner)
    , tabs(new QTabWidget(this))
    , tiKalkul(new QWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);
    tabs->setTabPosition(QTabWidget::South);
    gridRabatt = PriceTable({QStringLiteral("Rabatt"), QStringLiteral("VK-Brutto"),
                             QStringLiteral("DB"), QStringLiteral("Rohertrag")},
                            this);
    gridDB = PriceTable(
            {QStringLiteral("VK-Brutto"), QStringLiteral("DB"), QStringLiteral("Rohertrag")}, this);
    // Three icon-only tabs: the calculation and the two tables.
    tabs->addTab(tiKalkul, style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
    tabs->addTab(gridRabatt, style()->standardIcon(QStyle::SP_ArrowDown), QString());
    tabs->addTab(gridDB, style()->standardIcon(QStyle::SP_ArrowUp), QString());
    tabs->setTabToolTip(0, QStringLiteral("Kalkulation"));
    tabs->setTabToolTip(1, QStringLiteral("Rabatt"));
    tabs->setTabToolTip(2, QStringLiteral("DB"));
    connect(gridRabatt, &QTableWidget::cellClicked, this,
            [this](int row, int column) { TableCellClicked(true, row, column); });
    connect(gridDB, &QTableWidget::cellClicked, this,
            [this](int row, int column) { TableCellClicked(false, row, column); });
    // Must come after both tables exist, because checking the first basis in there already
    // refreshes the values and fills gridDB. It must also come before the next two calls, which
    // need btnApply and the list of secret rows.
    BuildCalculationTab();
    SetShouldSaveToServer(false);
    ToggleSecrets(PanelSupport::SecretsVisible());
}

void TArtikelKalkulationFr::BuildCalculationTab()
{
    auto *layout = new QVBoxLayout(tiKalkul);
    layout->setContentsMargins(0, 0, 0, 0);
    fList = new TPanelRows(tiKalkul);
    layout->addWidget(fList);

    // Without NewLoginF the phone layout is used.
    const bool tablet = NewLoginF && NewLoginF->IsTablet();
    const int left = tablet ? kCalculationTabletIndent : kCalculationPhoneIndent;
    const int right = tablet ? 0 : kCalculationPhoneIndent;
    // Creates an input box and files it in fedits under its TEdit value, which RefreshValues and
    // eventFilter later turn back into the kind of box. Enter is what passes the text to
    // EnterValue; the event filter handles the focus.
    const auto edit = [&](TEdit which) {
        auto *e = new QLineEdit;
        e->setAlignment(Qt::AlignRight);
        e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        e->installEventFilter(this);
        connect(e, &QLineEdit::returnPressed, this,
                [this, which, e] { EnterValue(which, e->text()); });
        fedits[int(which)] = e;
        return e;
    };

    rowArtBez = fList->AddRow(QStringLiteral("Art.Bez."));
    fList->AddRow(QStringLiteral("VK-Brutto"), edit(TEdit::Brutto))->SetIndent(left, right);
    fList->AddRow(QStringLiteral("VK-Netto"), edit(TEdit::Netto))->SetIndent(left, right);
    fList->AddRow(QStringLiteral("Rabatt in %"), edit(TEdit::Rabatt))->SetIndent(left, right);
    rowBruttoNR = fList->AddRow(QStringLiteral("VK-Brutto n. Rabatt"));
    TPanelRow *rowDB = fList->AddRow(QStringLiteral("DB"), edit(TEdit::DB));
    rowDB->SetIndent(left, right);
    rowDBVerb = fList->AddRow(QStringLiteral("DB incl. Verb."));
    fList->AddRow(QStringLiteral("Verkäuferprovision"));
    TPanelRow *ekHeader = fList->AddHeader(QStringLiteral("EK-Preis Grundlage"));
    // The four basis rows are added to this list in the loop below, so ToggleSecrets covers them
    // as well.
    fsecretRows = {rowDB, rowDBVerb, ekHeader};

    auto *group = new QButtonGroup(this);
    const std::array<const char *, 4> captions{"Akt. EK", "Letzter Zugangspreis",
                                               "Letzter Bestellpreis", "Bestimmter EK"};
    // The index is at once the button id, the place in fbasis and the TEKBasis value, so the
    // captions must stay in the order of that enum. The first three lines show a fixed price, the
    // fourth has a box for typing one.
    for (int i = 0; i < 4; ++i) {
        auto *line = new QWidget;
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        auto *radio = new QRadioButton(QString::fromUtf8(captions[i]), line);
        radio->setMinimumHeight(Style::Metrics().touchTarget);
        // Each radio button has a parent of its own, so Qt would not make them exclusive by
        // itself; the group does.
        group->addButton(radio, i);
        fbasis[i] = radio;
        h->addWidget(radio);
        if (i < 3) {
            auto *detail = new QLabel(line);
            detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            fekDetails[i] = detail;
            h->addWidget(detail, 1);
        } else {
            // The typed purchase price starts where the other boxes start.
            QLineEdit *e = edit(TEdit::CustomEK);
            // The padding is taken off the left inset so that this box lines up with the others.
            // An inset of 100 with a padding of 8 would give 84; qMax keeps the width from going
            // below zero.
            radio->setMinimumWidth(qMax(0, left - 2 * Style::Metrics().padding));
            h->addWidget(e, 1);
            h->addSpacing(right);
        }
        TPanelRow *row = fList->AddRow(QString(), line);
        row->Caption()->hide();
        fsecretRows.append(row);
        const auto basis = TEKBasis(i);
        // A change of basis emits toggled twice, for the button going off and the one going on;
        // acting only on the checked one calculates once.
        connect(radio, &QRadioButton::toggled, this, [this, basis](bool checked) {
            if (checked)
                BasisToggled(basis);
        });
    }
    // Runs BasisToggled through the connection made above, and with it RefreshValues. The rows,
    // boxes and detail labels that it writes to therefore have to be built before this point.
    fbasis[0]->setChecked(true);

    auto *buttons = new QWidget;
    auto *h = new QHBoxLayout(buttons);
    h->setContentsMargins(Style::Metrics().padding, Style::Metrics().padding,
                          Style::Metrics().padding, Style::Metrics().padding);
    btnApply = new QPushButton(buttons);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), buttons);
    for (QPushButton *b : {btnApply, btnCancel}) {
        b->setMinimumHeight(Style::Metrics().touchTarget);
        h->addWidget(b);
    }
    fList->AddWidget(buttons);
    connect(btnApply, &QPushButton::clicked, this, &TArtikelKalkulationFr::ApplyClick);
    connect(btnCancel, &QPushButton::clicked, this, &TArtikelKalkulationFr::CancelClick);
}

// Chooses between the two paths of ApplyClick and labels the button to match.
void TArtikelKalkulationFr::SetShouldSaveToServer(bool value)
{
    FShouldSaveToServer = value;
    btnApply->setText(value ? QStringLiteral("Speichern") : QStringLiteral("Übernehmen"));
}

// Only the visibility changes; RefreshValues goes on filling the hidden rows, so they are up to
// date when shown again.
void TArtikelKalkulationFr::ToggleSecrets(bool visible)
{
    for (TPanelRow *row : fsecretRows)
        row->setVisible(visible);
}

// Fetches the article and passes the two preset values on to Loaded. If no record comes back, the
// panel keeps what it showed, including the previous article number, so number and figures stay
// together.
void TArtikelKalkulationFr::Init(int artnr, double newBrutto, double newRabatt)
{
    Call<MemTable>(
            [artnr](int) {
                const auto list = TIntegerArray::CreateFrom({artnr});
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelInclDB(list.get());
            },
            [this, artnr, newBrutto, newRabatt](MemTable *data) {
                if (data && data->RecordCount() > 0) {
                    data->First();
                    frules.Row().artnr = artnr;
                    Loaded(*data, newBrutto, newRabatt);
                }
            },
            QStringLiteral("TArtikelKalkulationFr ArtikelDataSet"));
}

void TArtikelKalkulationFr::Loaded(MemTable &data, double newBrutto, double newRabatt)
{
    const auto f = [&data](const char *name) -> const MemField & {
        return data.FieldByName(QLatin1String(name));
    };
    TKalkulationRow &row = frules.Row();
    row.fabrikat = f("fabrikat").AsString();
    row.artbez = f("artbez").AsString();
    row.brutto = f("brutto").AsFloat();
    row.netto = f("netto").AsFloat();
    row.mwst = TKalkulationRules::WholeMwst(f("mwst").AsFloat());
    row.db = f("db").AsFloat();
    row.dbverb = f("dbinklverbesserung").AsFloat();
    row.letztzugangpreis = f("letztzugangpreis").AsFloat();
    row.letztbestellpreis = f("letztbestellpreis").AsFloat();
    row.aktEK = f("durchEK").AsFloat();
    // Discount and typed purchase price do not come from the data set, so they are reset here;
    // otherwise those of the previous article would remain.
    row.rabatt = 0;
    row.customEK = 0;
    row.rabattfaehig = f("rabattfaehig").AsBoolean();

    RefreshValues();
    FillRabattTable();
    CheckRabattfaehig();
    // Zero means that no price was handed in. Otherwise price and discount are set on top of the
    // loaded values and the panel is drawn a second time.
    if (newBrutto != 0) {
        frules.SetBrutto(newBrutto);
        frules.SetRabatt(newRabatt);
        RefreshValues();
    }
}

QString TArtikelKalkulationFr::DisplayText(TEdit which) const
{
    const TKalkulationRow &row = frules.Row();
    switch (which) {
    case TEdit::Brutto:
        return Money(row.brutto);
    case TEdit::Netto:
        return Money(row.netto);
    case TEdit::Rabatt:
        return Percent(row.rabatt);
    case TEdit::DB:
        return Percent(row.db);
    // Leaves the switch for the return at the end, which thus serves the typed purchase price.
    case TEdit::CustomEK:
        break;
    }
    return Money(row.customEK);
}

QString TArtikelKalkulationFr::RefusalText(TEdit which) const
{
    switch (which) {
    case TEdit::Rabatt:
        return QStringLiteral("Rabatt ist falsch, bitte neu eingeben!");
    case TEdit::DB:
        return QStringLiteral("DB ist falsch, bitte neu eingeben!");
    case TEdit::Brutto:
    case TEdit::Netto:
    case TEdit::CustomEK:
        break;
    }
    return QStringLiteral("Preis ist falsch, bitte neu eingeben!");
}

// Writes the state of frules into the widgets and never reads them back. Setting a text does not
// emit returnPressed, so this cannot lead back into EnterValue.
void TArtikelKalkulationFr::RefreshValues()
{
    const TKalkulationRow &row = frules.Row();
    rowArtBez->SetText(THelperStrings::JoinWithSpace(row.fabrikat, row.artbez));
    fekDetails[0]->setText(Money(row.aktEK));
    fekDetails[1]->setText(Money(row.letztzugangpreis));
    fekDetails[2]->setText(Money(row.letztbestellpreis));
    rowBruttoNR->SetText(Money(row.BruttoNR()));
    rowDBVerb->SetText(Percent(row.dbverb));
    // The position in fedits is the TEdit value, so the index can be cast directly.
    for (int i = 0; i < int(fedits.size()); ++i) {
        fedits[i]->setText(DisplayText(TEdit(i)));
        fedits[i]->setPlaceholderText(DisplayText(TEdit(i)));
    }
    // The margin table is worked out again on each refresh; the discount table is filled
    // separately, by Loaded and ApplyClick.
    FillDBTable();
}

void TArtikelKalkulationFr::FillRabattTable()
{
    // Calculated first, because the table read below holds the result of this call.
    frules.CalculateVKWithRabatt();
    const auto &rows = frules.RabattTable();
    gridRabatt->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        SetCell(gridRabatt, i, 0, PanelSupport::WholePercent(rows[i].rabatt));
        SetCell(gridRabatt, i, 1, Money(rows[i].vkbrutto));
        // The test asks whether a margin is present, so a margin of zero is still shown as a
        // percentage.
        SetCell(gridRabatt, i, 2, rows[i].db ? Percent(*rows[i].db) : QString());
        SetCell(gridRabatt, i, 3, OptionalMoney(rows[i].rohertrag));
    }
}

void TArtikelKalkulationFr::FillDBTable()
{
    frules.CalculateVKWithDB();
    const auto &rows = frules.DBTable();
    gridDB->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        SetCell(gridDB, i, 0, OptionalMoney(rows[i].vkbrutto));
        SetCell(gridDB, i, 1, PanelSupport::WholePercent(rows[i].db));
        SetCell(gridDB, i, 2, OptionalMoney(rows[i].rohertrag));
    }
}

// For an article without discounts the input boxes are disabled and both tables hidden, and the
// user is told why. It relies on the rabattfaehig value that Loaded has just stored.
void TArtikelKalkulationFr::CheckRabattfaehig()
{
    const bool allowed = frules.Row().rabattfaehig;
    for (QLineEdit *e : fedits)
        e->setEnabled(allowed);
    // The numbers follow the order of addTab in the constructor: 1 is the discount table, 2 the
    // margin table.
    tabs->setTabVisible(1, allowed);
    tabs->setTabVisible(2, allowed);
    if (!allowed)
        ShowError(QStringLiteral("Dieser Artikel ist nicht rabattfähig!"));
}

void TArtikelKalkulationFr::EnterValue(TEdit which, const QString &text)
{
    QLineEdit *box = Edit(which);
    // Text that is not a number leaves `taken` false and so ends in the same refusal as a number
    // the rules reject.
    const std::optional<double> value = PanelSupport::ParseNumber(text);
    bool taken = false;
    if (value) {
        switch (which) {
        case TEdit::Brutto:
            taken = frules.SetBrutto(*value);
            break;
        case TEdit::Netto:
            taken = frules.SetNetto(*value);
            break;
        case TEdit::Rabatt:
            taken = frules.SetRabatt(*value);
            break;
        case TEdit::DB:
            taken = frules.SetDB(*value);
            break;
        case TEdit::CustomEK:
            // Stored before the basis is switched, so that the calculation set off by the radio
            // button already finds the typed price.
            frules.SetCustomEK(*value);
            taken = true;
            // A button that is already checked emits no toggled signal when checked again, hence
            // the direct refresh.
            if (BasisButton(TEKBasis::Custom)->isChecked())
                RefreshValues(); // the margin keeps its value
            else
                BasisButton(TEKBasis::Custom)->setChecked(true); // measures the margin again
            break;
        }
    }
    if (!taken) {
        ShowError(RefusalText(which));
        // After a refusal the box goes back to the value still in force; the box for the purchase
        // price is emptied instead.
        box->setText(which == TEdit::CustomEK ? QString() : DisplayText(which));
        return;
    }
    // Losing the focus makes eventFilter write the current value into the box. The rules already
    // hold the new value by now, so the new one appears.
    box->clearFocus();
    RefreshValues();
}

// Reached by a tap on a basis, by a typed purchase price and once while the tab is being built.
void TArtikelKalkulationFr::BasisToggled(TEKBasis basis)
{
    frules.SetBasis(basis);
    RefreshValues();
}

// Takes a tapped table row over into the calculation and returns to the first tab. In the discount
// table the first column takes the discount, while the other columns take the row's gross price.
void TArtikelKalkulationFr::TableCellClicked(bool rabatt, int row, int column)
{
    if (rabatt) {
        const auto &rows = frules.RabattTable();
        if (row < 0 || row >= int(rows.size()))
            return;
        if (column == 0)
            frules.SetRabatt(rows[row].rabatt);
        else
            frules.SetBrutto(rows[row].vkbrutto);
    } else {
        const auto &rows = frules.DBTable();
        // A row without a price cannot be taken over, so tapping it does nothing.
        if (row < 0 || row >= int(rows.size()) || !rows[row].vkbrutto)
            return;
        frules.SetBrutto(*rows[row].vkbrutto);
    }
    RefreshValues();
    tabs->setCurrentWidget(tiKalkul);
}

void TArtikelKalkulationFr::ApplyClick()
{
    // Ignores a further call while a save is still running; the flag is cleared on success and on
    // failure.
    if (fsaving)
        return;
    FillRabattTable();
    // Copied before the call, so the callback later reports the values that belong to the saved
    // price, even if the user has typed something else meanwhile.
    const double brutto = frules.Row().brutto;
    const double rabatt = frules.Row().rabatt;
    if (!FShouldSaveToServer) {
        if (FOnBruttoSelected)
            FOnBruttoSelected(brutto, rabatt);
        return;
    }
    const int artnr = frules.Row().artnr;
    // The server receives the price after discount, whereas the callback gets gross price and
    // discount separately.
    const double preis = frules.Row().BruttoNR();
    fsaving = true;
    btnApply->setEnabled(false);
    Call<TVarObj>(
            [artnr, preis](int) {
                ClientModule2->GetArtikelMethodsDMClient()->UpdateDefaultPreis(artnr, preis);
                // The update has no result of its own to pass on, so an empty object stands for
                // success.
                return std::make_unique<TVarObj>();
            },
            [this, brutto, rabatt](TVarObj *) {
                fsaving = false;
                btnApply->setEnabled(true);
                if (FOnBruttoSelected)
                    FOnBruttoSelected(brutto, rabatt);
            },
            [this](const Exception &e) {
                // The button is freed for another try, and the callback is not called, since
                // nothing was confirmed as saved.
                fsaving = false;
                btnApply->setEnabled(true);
                ExceptionHandling(e);
            },
            QStringLiteral("TArtikelKalkulationFr UpdateDefaultPreis"));
}

// Two null variants tell the receiver that no price was chosen, which differs from a price of
// zero.
void TArtikelKalkulationFr::CancelClick()
{
    if (FOnBruttoSelected)
        FOnBruttoSelected(QVariant(), QVariant());
}

bool TArtikelKalkulationFr::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < int(fedits.size()); ++i) {
        if (watched != fedits[i])
            continue;
        // A box is emptied for typing and shows the current value as its prompt; leaving it
        // without Enter shows the value again.
        if (event->type() == QEvent::FocusIn) {
            // The prompt is set before the box is cleared, so the current value stays readable
            // while the box is empty.
            fedits[i]->setPlaceholderText(DisplayText(TEdit(i)));
            fedits[i]->clear();
        } else if (event->type() == QEvent::FocusOut) {
            // Drops text that was not confirmed with Enter, because the value comes from frules
            // and not from the box.
            fedits[i]->setText(DisplayText(TEdit(i)));
        }
    }
    // The event is always passed on, so the box still does its own focus handling.
    return TVelkoraFr::eventFilter(watched, event);
}

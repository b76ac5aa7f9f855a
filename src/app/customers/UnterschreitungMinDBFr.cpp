/*
 * Shows the figures of a sale under its minimum margin, recalculates them after an edit and sends
 * them to the server. All figures live in frow: Init fills it from the caller's values and the
 * article lookup, the two edit handlers change one figure and let MinDBRules derive the others,
 * and ShowFigures writes the result to the widgets. Until the lookup has answered and floaded is
 * set, edits and OK do nothing. Server calls run through Call, whose callbacks check that the view
 * still exists.
 */
#include "app/customers/UnterschreitungMinDBFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "framework/HelperStrings.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// What the article lookup answers.
struct TMinDBArtikel
{
    // These values travel from the worker to the callback, since the worker must not touch the
    // widgets.
    QString artbez;
    int mwst = 0;
    double durchek = 0.0;
    bool found = false;
};

QLabel *ValueLabel(QWidget *owner)
{
    auto *label = new QLabel(owner);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    label->setMinimumHeight(Style::Metrics().touchTarget);
    return label;
}

QLineEdit *ValueEdit(QWidget *owner, const QString &name)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setMinimumHeight(Style::Metrics().touchTarget);
    return edit;
}

// The edit handlers compare a field's text with this same format to see whether it was changed, so
// display and comparison must both go through here.
QString Money(double value)
{
    return TVelkoraFr::MoneyStr(value);
}

} // namespace

TUnterschreitungMinDBFr::TUnterschreitungMinDBFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *form = new QFormLayout(content);
    const int pad = Style::Metrics().padding;
    form->setContentsMargins(pad * 2, pad, pad * 2, pad);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    lblRechNr = ValueLabel(content);
    lblArtNr = ValueLabel(content);
    lblArtBez = ValueLabel(content);
    EVKBrutto = ValueEdit(content, QStringLiteral("EVKBrutto"));
    lblVKNetto = ValueLabel(content);
    lblMwst = ValueLabel(content);
    lblEKPreis = ValueLabel(content);
    EDB = ValueEdit(content, QStringLiteral("EDB"));
    lblRabatt = ValueLabel(content);
    lblRabattAbs = ValueLabel(content);
    EGrund = ValueEdit(content, QStringLiteral("EGrund"));
    EGrund->setMaxLength(200);
    form->addRow(QStringLiteral("Beleg Nr."), lblRechNr);
    form->addRow(QStringLiteral("Artnr."), lblArtNr);
    form->addRow(QStringLiteral("Artikel Bez."), lblArtBez);
    form->addRow(QStringLiteral("VK-Preis Brutto"), EVKBrutto);
    form->addRow(QStringLiteral("VK-Preis Netto"), lblVKNetto);
    form->addRow(QStringLiteral("MW"), lblMwst);
    form->addRow(QStringLiteral("Aktueller EK-Preis"), lblEKPreis);
    form->addRow(QStringLiteral("DB"), EDB);
    form->addRow(QStringLiteral("Rabatt (%)"), lblRabatt);
    form->addRow(QStringLiteral("Rabatt"), lblRabattAbs);
    form->addRow(QStringLiteral("Begründung"), EGrund);
    // The captions take their value's height and sit on its middle, not above it.
    for (int row = 0; row < form->rowCount(); ++row) {
        // Either cell of a row can be missing, hence the null checks.
        QLayoutItem *caption = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem *value = form->itemAt(row, QFormLayout::FieldRole);
        if (auto *label = caption ? qobject_cast<QLabel *>(caption->widget()) : nullptr) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (value && value->widget())
                label->setMinimumHeight(value->sizeHint().height());
        }
    }
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto *bar = new QWidget(this);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(pad, pad, pad, pad);
    btnOK = new QPushButton(QStringLiteral("OK"), bar);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), bar);
    for (QPushButton *button : {btnOK, btnCancel}) {
        button->setMinimumHeight(Style::Metrics().touchTarget);
        buttons->addWidget(button);
    }
    outer->addWidget(bar);

    // A change counts once the edit is left, as with a bound field.
    connect(EVKBrutto, &QLineEdit::editingFinished, this, &TUnterschreitungMinDBFr::VKBruttoEdited);
    connect(EDB, &QLineEdit::editingFinished, this, &TUnterschreitungMinDBFr::DBEdited);
    connect(btnOK, &QPushButton::clicked, this, &TUnterschreitungMinDBFr::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TUnterschreitungMinDBFr::btnCancelClick);
}

// The document and article numbers are stored only when the lookup answers, together with the
// figures, so the view never mixes an old article with new numbers.
void TUnterschreitungMinDBFr::Init(int AUserNr, int ARechNr, int AArtNr, int AFiliale,
                                   double ABrutto, double ARabatt)
{
    QPointer<TUnterschreitungMinDBFr> self(this);
    Call<TMinDBArtikel>(
            [AArtNr, AFiliale](int) {
                // The lookup takes a list of articles; here it holds just one.
                auto list = TIntegerArray::CreateFrom({AArtNr});
                std::unique_ptr<MemTable> rows
                        = ClientModule2->GetArtikelMethodsDMClient()->ArtikelDataSetFiliale(
                                list.get(), AFiliale);
                auto res = std::make_unique<TMinDBArtikel>();
                if (rows && rows->RecordCount() > 0) {
                    rows->First();
                    res->found = true;
                    res->artbez = rows->FieldByName(QStringLiteral("artbez")).AsString();
                    res->mwst = qRound(rows->FieldByName(QStringLiteral("mwst")).AsFloat());
                    res->durchek = rows->FieldByName(QStringLiteral("durchek")).AsFloat();
                }
                return res;
            },
            [self, AUserNr, ARechNr, AArtNr, ABrutto, ARabatt](TMinDBArtikel *res) {
                if (!self || !res)
                    return;
                self->fusernr = AUserNr;
                self->frechnr = ARechNr;
                self->fartnr = AArtNr;
                self->lblRechNr->setText(QString::number(ARechNr));
                self->lblArtNr->setText(QString::number(AArtNr));
                self->lblArtBez->setText(res->artbez);
                // Starts from a blank record, so that nothing derived for an earlier article
                // remains.
                self->frow = {};
                self->frow.ekpreis = res->durchek;
                self->frow.mwst = res->mwst;
                self->frow.vkbrutto = ABrutto;
                self->frow.rabatt = ARabatt;
                // Needs purchase price, tax rate, gross price and discount in place, as the other
                // figures are worked out from them.
                MinDBRules::BruttoChanged(self->frow);
                // From here on edits and OK take effect.
                self->floaded = true;
                self->ShowFigures();
            },
            QStringLiteral("TUnterschreitungMinDBFr MinDBDataSetFiliale"));
}

// Overwrites both edits, and with them any text not yet taken over. Setting a text from code does
// not emit editingFinished, so the handlers are not called again from here.
void TUnterschreitungMinDBFr::ShowFigures()
{
    EVKBrutto->setText(Money(frow.vkbrutto));
    lblVKNetto->setText(Money(frow.vknetto));
    lblMwst->setText(QString::number(frow.mwst) + QStringLiteral(" %"));
    lblEKPreis->setText(Money(frow.ekpreis));
    EDB->setText(THelperStrings::PercStr(frow.db));
    lblRabatt->setText(THelperStrings::PercStr(frow.rabatt));
    // A discount of 100 % has no amount: the field stays empty.
    lblRabattAbs->setText(frow.rabattabs ? Money(*frow.rabattabs) : QString());
}

// Reads a number as the form shows it: "1.234,50" with the currency symbol becomes "1234.50" and
// so 1234.5, and "12,5 %" becomes 12.5.
std::optional<double> TUnterschreitungMinDBFr::EditedNumber(QLineEdit *edit)
{
    QString text = edit->text().trimmed();
    // The shown texts carry their unit; what the user leaves of it is no part of the number.
    text.remove(TDataSnapAccessDM::CurrencySymbol()).remove(QLatin1Char('%'));
    text = text.trimmed();
    // The grouping dots must go before the comma turns into a dot; the other way round "12,5"
    // would end up as 125.
    text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        // The last valid figures go back before the message, so that another editingFinished finds
        // the text unchanged and does not complain a second time.
        ShowFigures();
        ShowError(QStringLiteral("Bitte geben Sie eine gültige Zahl ein."));
        return std::nullopt;
    }
    return value;
}

void TUnterschreitungMinDBFr::VKBruttoEdited()
{
    // Leaving the field or pressing Return can also fire without a change. Reading the displayed
    // text back would then replace the stored price by its shortened form.
    if (!floaded || EVKBrutto->text() == Money(frow.vkbrutto))
        return;
    const std::optional<double> value = EditedNumber(EVKBrutto);
    if (!value)
        return;
    frow.vkbrutto = *value;
    MinDBRules::BruttoChanged(frow);
    // Has to come before clearFocus, which can emit editingFinished again; the field then already
    // matches frow and the handler returns at once.
    ShowFigures();
    EVKBrutto->clearFocus();
}

// The counterpart of VKBruttoEdited: the margin is given and the prices follow from it.
void TUnterschreitungMinDBFr::DBEdited()
{
    if (!floaded || EDB->text() == THelperStrings::PercStr(frow.db))
        return;
    const std::optional<double> value = EditedNumber(EDB);
    if (!value)
        return;
    frow.db = *value;
    const bool computed = MinDBRules::DBChanged(frow);
    ShowFigures();
    EDB->clearFocus();
    // Reported last, so that the message appears over figures that are already refreshed.
    if (!computed)
        ShowError(QStringLiteral("ComputeNettoFromEKDB: Netto kann nicht berechnet werden!"));
}

void TUnterschreitungMinDBFr::btnOKClick()
{
    // The second condition stops a repeated tap while the first is still being saved.
    if (!floaded || fsaving)
        return;
    // An edit the user has not left yet still counts.
    VKBruttoEdited();
    // A gross price just taken over has already rewritten this field, so the margin handler then
    // finds no change and the gross price wins.
    DBEdited();
    fsaving = true;
    // The worker gets copies taken after the edits were applied; it reads neither members nor
    // widgets.
    const int usernr = fusernr, artnr = fartnr, rechnr = frechnr;
    const double vkpreis = frow.vkbrutto, db = frow.db, rabatt = frow.rabatt;
    const QString grund = EGrund->text();
    QPointer<TUnterschreitungMinDBFr> self(this);
    Call<TVarObj>(
            [=](int) {
                auto res = std::make_unique<TVarObj>();
                res->valBool = ClientModule2->GetCommonMethodsDMClient()->SetMinDB(
                        usernr, artnr, rechnr, vkpreis, db, rabatt, grund);
                return res;
            },
            [self](TVarObj *res) {
                if (!self)
                    return;
                // Released on every answer, here and in the error callback, so that the user can
                // try again with OK.
                self->fsaving = false;
                if (res && res->valBool) {
                    // The view is finished after this, so nothing of it is used any more.
                    Host().CloseFree();
                    return;
                }
                // The server answered but did not record the undercut: the view stays open with
                // its values.
                Questions().ShowMessage(
                        QStringLiteral("Fehler beim Speichern in UnterschreitungMinDB!"),
                        QStringLiteral("Info"));
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fsaving = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("TUnterschreitungMinDBFr SetMinDB"));
}

// Closes without sending; edited figures and the reason are dropped without a question.
void TUnterschreitungMinDBFr::btnCancelClick()
{
    Host().CloseFree();
}

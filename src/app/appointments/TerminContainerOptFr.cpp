/*
 * Lets the user set a package's container appointment: container, category, minutes, note, and a
 * day and slot on the strip of days, or "by arrangement" instead of a day. Lists and suggested
 * values are fetched through Call() and applied in its second function. Choosing a container
 * rebuilds the strip, and the spin box is the source of the minutes shown in the selected cell.
 * Call Load() first and restore stored values in its done callback, because the container box does
 * not rebuild the strip until that has returned.
 */
#include "app/appointments/TerminContainerOptFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufMethodsDMClient.h"
#include "app/appointments/CalKatSelFr.h"
#include "app/appointments/TerminContainerFr.h"
#include "app/appointments/TerminContainersFr.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/PlatformFunctions.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "shared/VerkaufDSShared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kNoKategorie = QStringLiteral("Kategorie auswählen");

} // namespace

TTerminContainerOptFr::TTerminContainerOptFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("TerminContainerOptFr"));
    auto *box = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cmbContainer = new QComboBox(this);
    cmbContainer->setObjectName(QStringLiteral("cmbContainer"));
    form->addRow(QStringLiteral("Container"), cmbContainer);
    CheckBox1 = new TTouchSwitch(QStringLiteral("Termin nach Vereinbarung"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    form->addRow(CheckBox1);
    btnKategorie = new QPushButton(kNoKategorie, this);
    btnKategorie->setObjectName(QStringLiteral("btnKategorie"));
    form->addRow(QStringLiteral("Kategorie"), btnKategorie);
    numZeitdauer = new QSpinBox(this);
    numZeitdauer->setObjectName(QStringLiteral("numZeitdauer"));
    // One day at most. The spin box clamps whatever is set, so SetDauerMinutes(2000) ends up as
    // 1440.
    numZeitdauer->setRange(0, 24 * 60);
    numZeitdauer->setSuffix(QStringLiteral(" Min."));
    numZeitdauer->setValue(30);
    form->addRow(QStringLiteral("Zeitdauer"), numZeitdauer);
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setPlaceholderText(QStringLiteral("Info"));
    memInfo->setMaximumHeight(80);
    form->addRow(QStringLiteral("Info"), memInfo);
    for (QWidget *w :
         std::initializer_list<QWidget *>{cmbContainer, CheckBox1, btnKategorie, numZeitdauer})
        w->setMinimumHeight(Style::Metrics().touchTarget);
    box->addLayout(form);

    TerminContainersFr1 = new TTerminContainersFr(this);
    TerminContainersFr1->fTOnItemSelect = [this](TTerminContainerFr *c) {
        ContainerSelect(c);
    };
    box->addWidget(TerminContainersFr1, 1);

    // Fires for changes made by code as well as by the user, which is why cmbContainerChange()
    // checks fInitialized.
    connect(cmbContainer, &QComboBox::currentIndexChanged, this, [this] { cmbContainerChange(); });
    // Only hides the strip. Its selection stays, so GetTermin() has to ask the switch first.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool on) { TerminContainersFr1->setVisible(!on); });
    connect(btnKategorie, &QPushButton::clicked, this, [this] { btnKategorieClick(); });
    // Covers a change of the minutes while a cell is selected; a newly tapped cell gets them in
    // ContainerSelect(), since the spin box sends no signal then.
    connect(numZeitdauer, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (TTerminContCellFr *cell = TerminContainersFr1->SelectedCell())
            cell->SetZeitDauer(minutes);
    });
    LoadKategorien();
}

void TTerminContainerOptFr::SetOtherPaketsSource(
        std::function<void(double, QHash<int, float> &)> source)
{
    TerminContainersFr1->fOtherPaketsSource = std::move(source);
}

void TTerminContainerOptFr::LoadKategorien()
{
    Call<MemTable>([](int) { return TCalKatSelFr::LoadDataSync(); },
                   [this](MemTable *rows) {
                       // Without a result the names already known stay.
                       if (!rows)
                           return;
                       fKategorien.clear();
                       for (rows->First(); !rows->Eof(); rows->Next())
                           fKategorien.insert(rows->FieldByName(QStringLiteral("nr")).AsInteger(),
                                              rows->FieldByName(QStringLiteral("bez")).AsString());
                       // A category may have been set before the names came; this swaps its number
                       // on the button for the name.
                       ShowKategorie();
                   },
                   QStringLiteral("termkat"));
}

void TTerminContainerOptFr::Load(std::function<void()> done)
{
    // Each load takes a new number and a reply with an older one is dropped. If a second Load()
    // starts while the first is under way, the first reply carries 1 against a current 2, and its
    // done callback is never run.
    const int generation = ++fgeneration;
    fInitialized = false;
    {
        // Emptied at once, so no container of the old list can be picked while the new one is on
        // its way.
        const QSignalBlocker block(cmbContainer);
        cmbContainer->clear();
    }
    Call<MemTable>(
            [](int) { return ClientModule2->GetVerkaufMethodsDMClient()->Termincontainer(); },
            [this, generation, done = std::move(done)](MemTable *rows) {
                if (generation != fgeneration)
                    return;
                {
                    const QSignalBlocker block(cmbContainer);
                    cmbContainer->clear();
                    if (rows)
                        for (rows->First(); !rows->Eof(); rows->Next())
                            ComboAddItem(cmbContainer,
                                         rows->FieldByName(QStringLiteral("bez")).AsString(),
                                         rows->FieldByName(QStringLiteral("tcnr")).AsInteger());
                    // Qt selects the first item added to an empty combo box; this takes that back,
                    // so no container counts as chosen.
                    cmbContainer->setCurrentIndex(-1);
                }
                // Both callbacks also run when the result is null, with an empty list.
                if (fOnLoaded)
                    fOnLoaded();
                if (done)
                    done();
                // Set only after the callbacks: they may choose the stored container and fill the
                // strip with InitStrip(), and a change signal acted on in between would initialise
                // the strip again without day and slot.
                fInitialized = true;
            },
            QStringLiteral("termcont"));
}

void TTerminContainerOptFr::cmbContainerChange()
{
    if (!fInitialized)
        return;
    // Passes neither day, minutes nor slot: a choice made for the former container is not carried
    // over.
    TerminContainersFr1->Init(GetContainerNr(), QVariant(), 0, QVariant());
}

void TTerminContainerOptFr::SetContainerNr(const QVariant &nr)
{
    if (VariantConvert::IsNull(nr)) {
        cmbContainer->setCurrentIndex(-1);
        return;
    }
    // A number missing from the list leaves the present choice untouched; only null clears it.
    const int index = ComboIndexOfVal(cmbContainer, VariantConvert::ToInt(nr));
    if (index >= 0)
        cmbContainer->setCurrentIndex(index);
}

QVariant TTerminContainerOptFr::GetContainerNr() const
{
    const int index = cmbContainer->currentIndex();
    // Null, not 0 or -1, stands for no choice.
    return index < 0 ? QVariant() : QVariant(ComboValOfIndex(cmbContainer, index));
}

void TTerminContainerOptFr::SetKategorie(const QVariant &kategorie)
{
    // Stored either as null or as an int, so that ShowKategorie() and the picker can call toInt()
    // after a null check alone.
    fKategorie = VariantConvert::IsNull(kategorie) ? QVariant()
                                                   : QVariant(VariantConvert::ToInt(kategorie));
    ShowKategorie();
}

void TTerminContainerOptFr::ShowKategorie()
{
    if (fKategorie.isNull()) {
        btnKategorie->setText(kNoKategorie);
        return;
    }
    // Until the names have come the number stands in: the choice is made, only its name waits.
    btnKategorie->setText(fKategorien.value(fKategorie.toInt(), fKategorie.toString()));
}

void TTerminContainerOptFr::btnKategorieClick()
{
    auto *picker = new TCalKatSelFr;
    picker->SetIsMultiSelectDisabled(true);
    // The callbacks run later, when this form may already be gone; the guarded pointer is then
    // null and they do nothing.
    QPointer<TTerminContainerOptFr> self(this);
    picker->OnLoaded = [self, picker](QObject *) {
        if (self && !self->fKategorie.isNull())
            picker->SetCategory(self->fKategorie.toInt());
    };
    picker->OnItemClicked = [self](const QVariant &value) {
        if (!self)
            return;
        self->SetKategorie(value.toInt());
        Host().CloseFree();
    };
    Host().ShowFrame(picker);
    // Comes last, when both callbacks are in place and the picker is shown.
    picker->Init();
}

bool TTerminContainerOptFr::NachVereinbarung() const
{
    return CheckBox1->isChecked();
}

QString TTerminContainerOptFr::Memo() const
{
    return memInfo->toPlainText();
}

void TTerminContainerOptFr::SetMemo(const QString &text)
{
    memInfo->setPlainText(text);
}

double TTerminContainerOptFr::DauerMinutes() const
{
    return numZeitdauer->value();
}

void TTerminContainerOptFr::SetDauerMinutes(double minutes)
{
    // Rounds to whole minutes, halves upwards: 22.5 becomes 23. A changed value also reaches the
    // selected cell through valueChanged.
    numZeitdauer->setValue(int(std::lround(minutes)));
}

QVariant TTerminContainerOptFr::GetTermin() const
{
    // By arrangement is the date 0.0, which is not a null variant, so callers must tell the two
    // apart with a null check and not by comparing with 0.
    if (CheckBox1->isChecked())
        return 0.0;
    return TerminContainersFr1->SelectedDate();
}

QVariant TTerminContainerOptFr::GetSelectedZeitRaum() const
{
    return TerminContainersFr1->GetSelectedZeitRaum();
}

void TTerminContainerOptFr::ResetStrip()
{
    TerminContainersFr1->Reset();
}

void TTerminContainerOptFr::InitStrip(const QVariant &container, const QVariant &von, double dauer,
                                      const QVariant &zeitraum)
{
    // Leaves the combo box alone; the container shown there is set separately with
    // SetContainerNr().
    TerminContainersFr1->Init(container, von, float(dauer), zeitraum);
}

void TTerminContainerOptFr::ContainerSelect(TTerminContainerFr *container)
{
    if (TTerminContCellFr *cell = container->GetSelectedCell())
        cell->SetZeitDauer(numZeitdauer->value());
}

void TTerminContainerOptFr::UpdateDauerByArbeitswert(
        const std::vector<TArtikelItem *> &lieferartikel)
{
    // No articles means nothing to work out, so the minutes entered stay.
    if (lieferartikel.empty())
        return;
    // The worker gets its own copies: the package's positions stay the GUI thread's.
    auto items = std::make_shared<std::vector<std::pair<qint32, QVariant>>>();
    for (const TArtikelItem *a : lieferartikel)
        items->emplace_back(a->artnr, a->Menge());
    Call<double>(
            [items](int) {
                // Built inside the worker from the copied pairs. The list owns its items and frees
                // them once the server call has returned.
                TGenericList<std::unique_ptr<TArtikelItem>> list;
                for (const auto &[artnr, menge] : *items)
                    list.Items.push_back(std::make_unique<TArtikelItem>(artnr, menge));
                return std::make_unique<double>(
                        ClientModule2->GetVerkaufMethodsDMClient()->ArbeitsWertInMinutes(&list));
            },
            [this](double *minutes) {
                // Goes through the spin box, so the result is rounded, clamped and passed on to a
                // selected cell just like typed minutes. Null keeps the old value.
                if (minutes)
                    SetDauerMinutes(*minutes);
            },
            QStringLiteral("arbeitswert"));
}

void TTerminContainerOptFr::UpdateKategorieByVersand(const QVariant &versandtyp)
{
    if (VariantConvert::IsNull(versandtyp))
        return;
    // Converted up front: the lambda captures a plain int and not the caller's reference, which
    // may be gone by the time it runs.
    const int typ = VariantConvert::ToInt(versandtyp);
    Call<TNullableInteger>(
            [typ](int) { return ClientModule2->GetVerkaufMethodsDMClient()->TerminKategorie(typ); },
            [this](TNullableInteger *kategorie) {
                // A shipping type without a category keeps the one already chosen instead of
                // clearing it.
                if (kategorie && !kategorie->GetAsVariant().isNull())
                    SetKategorie(kategorie->GetAsVariant());
            },
            QStringLiteral("vt"));
}

// The finish of the goods receipt: "Weiter" adds the articles of an electronic note that have no
// position yet (quantity 0), checks every position for its serials and pallet, lists the
// positions that differ from the note with their reason, and offers to leave the receipt saved
// and to print its labels.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/purchasing/PurchasingStyle.h"
#include "app/purchasing/WarenEingangFr.h"
#include "framework/DayNumber.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <set>

namespace {

// Empty result type for a Call whose work returns nothing of interest; EtikettenDruckenClick uses
// it for the print request.
struct TFinishDone
{
};

// Both minimum sizes come from the style's touch target, so even a short caption leaves a button
// that can be hit with a finger. The parent owns the button.
QPushButton *FinishButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    button->setMinimumWidth(Style::Metrics().touchTarget);
    return button;
}

// A button whose caption wraps on a narrow screen.
QPushButton *WrappingButton(const QString &text, QWidget *parent)
{
    // The button's own text stays empty because a QPushButton does not wrap its caption; a child
    // label shows it instead. As text() is then empty, the caption is also kept as the accessible
    // name and in the "caption" property.
    auto *button = FinishButton(QString(), parent);
    auto *label = new QLabel(text, button);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // The label covers the button's face, so without this attribute it could take the presses
    // meant for the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *l = new QVBoxLayout(button);
    l->setContentsMargins(4, 2, 4, 2);
    l->addWidget(label);
    button->setAccessibleName(text);
    button->setProperty("caption", text);
    return button;
}

// Maps the codes of DiffGrund to the text shown in the list. A code without a text, such as -1,
// gives nullptr, which callers must test before building a string.
const char *GrundText(int grund)
{
    switch (grund) {
    case 0:
        return "Artikel nicht im EDI-Beleg vorhanden.";
    case 1:
        return "Abweichung zur EDI-Menge";
    case 2:
        return "Abweichung zu den EDI-Seriennummern";
    default:
        return nullptr;
    }
}

QString NumberText(double value)
{
    // Up to 15 significant digits hide the rounding noise of a double: 0.3 - 0.1 is held as
    // 0.19999999999999998 but shows as 0.2, with the locale's decimal sign. Whole quantities show
    // without decimals.
    return QLocale().toString(value, 'g', 15);
}

} // namespace

// Builds the finish page and then extends the difference page. The widgets of tiDiff (its vertical
// layout, lvDiffArtikels, btnPosScannen and btnAlleposscan) are used here without a check, so they
// must exist before this runs.
void TWarenEingangFr::BuildFinish()
{
    tiFinish = new QWidget(TabControl1);
    auto *v = new QVBoxLayout(tiFinish);
    v->setContentsMargins(0, 0, 0, 0);
    btnSave = FinishButton(QStringLiteral("Speichern ohne Zugang"), tiFinish);
    btnZugangBuchen = FinishButton(QStringLiteral("Zugang buchen"), tiFinish);
    // Booking the receipt is the warehouse's work, not the store's.
    btnZugangBuchen->setEnabled(false);
    btnEtiketten = FinishButton(QStringLiteral("Etiketten drucken"), tiFinish);
    v->addWidget(btnSave);
    v->addWidget(btnZugangBuchen);
    v->addWidget(btnEtiketten);
    v->addStretch(1);
    TabControl1->addWidget(tiFinish);
    connect(btnSave, &QPushButton::clicked, this, &TWarenEingangFr::btnSaveClick);
    connect(btnEtiketten, &QPushButton::clicked, this, &TWarenEingangFr::EtikettenDruckenClick);

    // The difference step's own parts: the note above the list, the filter and the third button.
    auto *diff = qobject_cast<QVBoxLayout *>(tiDiff->layout());
    auto *note = new QHBoxLayout;
    txtDiffLieferant = new QLabel(tiDiff);
    txtDiffLieferschein = new QLabel(tiDiff);
    txtDiffLieferschein->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rectFilter = new QWidget(tiDiff);
    // The style sheet set in btnFilterClick selects this name, so the border goes around the
    // container and is not inherited by the button inside. Both places must use the same name.
    rectFilter->setObjectName(QStringLiteral("rectFilter"));
    auto *fl = new QHBoxLayout(rectFilter);
    fl->setContentsMargins(2, 2, 2, 2);
    btnFilter = FinishButton(QStringLiteral("Filter"), rectFilter);
    fl->addWidget(btnFilter);
    note->addWidget(txtDiffLieferant, 1);
    note->addWidget(txtDiffLieferschein, 1);
    note->addWidget(rectFilter);
    diff->insertLayout(0, note);
    // The 20 is the row height DrawDiffItem paints with; change both together or the text no
    // longer fits the item.
    lvDiffArtikels->SetItemHeight(5 * 20 + Style::Metrics().padding);
    lvDiffArtikels->OnDrawItem = [this](QPainter *p, const QRect &r, int i, bool s) {
        DrawDiffItem(p, r, i, s);
    };
    btnAbschliessen = WrappingButton(QStringLiteral("Scan abschliessen"), tiDiff);
    // The two existing buttons get the same wrapping caption as WrappingButton. Their text is read
    // before it is cleared, since the label, the accessible name and the property all take it from
    // there.
    for (QPushButton *b : {btnPosScannen, btnAlleposscan}) {
        const QString text = b->text();
        b->setText(QString());
        auto *label = new QLabel(text, b);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *l = new QVBoxLayout(b);
        l->setContentsMargins(4, 2, 4, 2);
        l->addWidget(label);
        b->setAccessibleName(text);
        b->setProperty("caption", text);
    }
    // The footer is found by position: it must be the last item of the difference page's layout
    // and a horizontal layout. Inserting the note line at index 0 leaves it last, but anything
    // appended after the footer would break this lookup.
    auto *footer = qobject_cast<QHBoxLayout *>(diff->itemAt(diff->count() - 1)->layout());
    footer->addWidget(btnAbschliessen);
    connect(btnFilter, &QPushButton::clicked, this, &TWarenEingangFr::btnFilterClick);
    connect(btnAbschliessen, &QPushButton::clicked, this, &TWarenEingangFr::btnAbschliessenClick);
}

// --- "Weiter" --------------------------------------------------------------------------------

bool TWarenEingangFr::IsLieferscheine() const
{
    // Besides having rows, the table must stand on a record, because callers read fields such as
    // ISEDI from the current note.
    return !vtLieferscheine.IsEmpty() && vtLieferscheine.RecNo() > 0;
}

// Compares the note's articles with the positions, adds the missing ones through AppendArtikel and
// then runs DoFertig. With nothing to add, or without an electronic note, it goes to DoFertig at
// once.
void TWarenEingangFr::btnFertigClick()
{
    if (fWeiterRunning)
        return;
    FAddedDiffs = 0;
    // The articles of the note without a position, each once, in the note's order.
    auto missing = std::make_shared<std::vector<int>>();
    if (IsLieferscheine() && vtLieferscheine.FieldByName(QStringLiteral("ISEDI")).AsBoolean()
        && vtLieferscheineDetail.Active()) {
        std::set<int> have;
        const MemField &artnr = vtArtikels.FieldByName(QStringLiteral("artnr"));
        // The filter is dropped first so that the loop sees all positions; an article hidden by a
        // filter would otherwise count as missing and be added a second time.
        FilterArtikels({});
        for (int pos = 0; pos < vtArtikels.RecordCount(); ++pos)
            have.insert(artnr.VariantAt(vtArtikels.RowAt(pos)).toInt());
        const MemField *lineArt = vtLieferscheineDetail.FindField(QStringLiteral("artnr"));
        for (int pos = 0; lineArt && pos < vtLieferscheineDetail.RecordCount(); ++pos) {
            const QVariant a = lineArt->VariantAt(vtLieferscheineDetail.RowAt(pos));
            if (a.isNull() || !have.insert(a.toInt()).second)
                continue;
            missing->push_back(a.toInt());
        }
    }
    if (missing->empty()) {
        DoFertig();
        return;
    }
    // Added one after the other; a second "Weiter" waits until the last one ran DoFertig. A
    // failed add ends the run (see ScanFailed), and "Weiter" starts over.
    fWeiterRunning = true;
    // Counts the adds still outstanding. With three missing articles it goes 3, 2, 1, and the
    // third callback brings it to 0 and starts DoFertig.
    FAddedDiffs = int(missing->size());
    UpdateStepButtons();
    // The callbacks may run after the frame is gone, so each one tests this guarded pointer before
    // touching a member. They also stop when fWeiterRunning has been cleared meanwhile.
    QPointer<TWarenEingangFr> self(this);
    auto next = std::make_shared<std::function<void()>>();
    *next = [self, missing, next] {
        if (!self || !self->fWeiterRunning)
            return;
        // The article is taken off the list before the add starts, so the next step of the chain
        // finds its own article at the front.
        const int artnr = missing->front();
        missing->erase(missing->begin());
        self->AppendArtikel(artnr, false, true, [self, missing, next](int) {
            if (!self || !self->fWeiterRunning)
                return;
            if (--self->FAddedDiffs > 0) {
                (*next)();
                return;
            }
            // The chain ends here; the function no longer holds itself.
            auto keep = *next;
            *next = {};
            self->DoFertig();
        });
    };
    (*next)();
}

// Runs the checks position by position and stops at the first failure with a message, so the user
// corrects one thing and presses "Weiter" again. If all pass, it shows the difference list or,
// when nothing differs, the finish page.
void TWarenEingangFr::DoFertig()
{
    fWeiterRunning = false;
    DeactivateSerNr();
    FilterArtikels({});
    // The AfterPost handler is taken off while needrescan is cleared, so that it does not run for
    // every position posted here. It is put back before the checks, which can leave the method
    // early.
    const MemTable::TableEvent afterPost = vtArtikels.AfterPost();
    vtArtikels.SetAfterPost({});
    for (vtArtikels.First(); !vtArtikels.Eof(); vtArtikels.Next()) {
        vtArtikels.Edit();
        vtArtikels.FieldByName(QStringLiteral("needrescan")).SetAsBoolean(false);
        vtArtikels.Post();
    }
    vtArtikels.SetAfterPost(afterPost);
    for (vtArtikels.First(); !vtArtikels.Eof(); vtArtikels.Next()) {
        const auto f = [this](const char *name) -> const MemField & {
            return vtArtikels.FieldByName(QString::fromLatin1(name));
        };
        const int nr = f("nr").AsInteger();
        // Where serials are required (value 2), their count must equal the quantity. The quantity
        // is a double, so it is rounded to a whole number before the comparison: 2.9999999 counts
        // as 3.
        if (f("sernrrequired").AsInteger() == 2
            && GetSerNrCountForNr(nr) != int(std::llround(f("menge").AsFloat()))) {
            Questions().ShowMessage(
                    QStringLiteral(
                            "Die Anzahl der Seriennummern stimmt nicht. Bitte korrigieren Sie!"),
                    QString());
            // The loop is left with the table standing on the failing position, so serial entry
            // opens with that position current.
            ActivateSerNr(0);
            UpdateStepButtons();
            return;
        }
        // When pallets are in use, a position needs both the pallet number and the storage
        // measure; one of them missing is enough to stop.
        if (fBehaelterVisible
            && (f("lagerbehaelternr").IsNull() || f("LagerMasseBarcode").IsNull())) {
            Questions().ShowMessage(QStringLiteral("Bitte erfassen Sie für alle Positionen die "
                                                   "Paletten-Nr. und ein Lagerbestandsmaß."),
                                    QString());
            UpdateArtikelView();
            return;
        }
    }
    // Stays empty without an electronic note, and SomeDifferenz also returns an empty function
    // when nothing differs. Both cases lead to the finish page below.
    std::function<bool(MemTable &)> differs;
    if (IsLieferscheine() && vtLieferscheine.FieldByName(QStringLiteral("ISEDI")).AsBoolean())
        differs = SomeDifferenz();
    if (differs) {
        FilterArtikels(differs);
        UpdateSumLabel();
        SetTab(tiDiff);
        txtDiffLieferant->setText(
                vtLieferscheine.FieldByName(QStringLiteral("kontoname")).AsString());
        const QDateTime when = DayNumber::ToDateTime(
                vtLieferscheine.FieldByName(QStringLiteral("LSDatum")).AsDateTime());
        // A time of exactly midnight is taken as a date without a time, so only the date is shown.
        const QString date = when.time() == QTime(0, 0)
                                     ? QLocale().toString(when.date(), QLocale::ShortFormat)
                                     : QLocale().toString(when, QLocale::ShortFormat);
        txtDiffLieferschein->setText(vtLieferscheine.FieldByName(QStringLiteral("Lfsnr")).AsString()
                                     + QStringLiteral(" / ") + date);
        LoadDiffListView();
    } else {
        FilterArtikels({});
        SetTab(tiFinish);
    }
    UpdateStepButtons();
}

// Gives the reason code of the current position; the order of the tests decides. A quantity of 5
// against a note quantity of 0 is 0 (not on the note), although the quantities differ too. Code 2
// only says that the position requires serials; whether they differ is checked by the caller.
int TWarenEingangFr::DiffGrund() const
{
    const auto f = [this](const char *name) -> const MemField & {
        return vtArtikels.FieldByName(QString::fromLatin1(name));
    };
    if (f("CalcLieferscheinenMenge").AsFloat() == 0)
        return 0;
    if (f("diffmenge").AsFloat() != 0)
        return 1;
    if (f("sernrrequired").AsInteger() == 2)
        return 2;
    return -1;
}

// Collects the article numbers of all differing positions and returns a filter that accepts them,
// or an empty function if there are none. Reading by row rather than by First and Next leaves the
// table's current record alone.
std::function<bool(MemTable &)> TWarenEingangFr::SomeDifferenz()
{
    // The positions are read unfiltered; the filter the table had is put back.
    const bool wasFiltered = vtArtikels.Filtered();
    vtArtikels.SetFiltered(false);
    auto differing = std::make_shared<std::set<int>>();
    const auto field = [this](const char *name) -> const MemField & {
        return vtArtikels.FieldByName(QString::fromLatin1(name));
    };
    for (int pos = 0; pos < vtArtikels.RecordCount(); ++pos) {
        const int row = vtArtikels.RowAt(pos);
        const double menge = field("menge").VariantAt(row).toDouble();
        const double note = field("CalcLieferscheinenMenge").VariantAt(row).toDouble();
        const int nr = field("nr").VariantAt(row).toInt();
        // A position without a note quantity always differs, even if its own quantity is 0 as
        // well. The serials are looked at only when the quantities agree.
        bool differs = note == 0 || menge != note;
        if (!differs && field("sernrrequired").VariantAt(row).toInt() == 2)
            differs = GetSerNrCountForNr(nr) != int(std::llround(menge)) || !IsAllSerNrValid(nr);
        if (differs)
            differing->insert(field("artnr").VariantAt(row).toInt());
    }
    vtArtikels.SetFiltered(wasFiltered);
    if (differing->empty())
        return {};
    // Every position of a differing article is listed, as the article is what differs.
    return [differing](MemTable &t) {
        return differing->count(t.FieldByName(QStringLiteral("artnr")).AsInteger()) > 0;
    };
}

// --- The difference list ------------------------------------------------------------------

void TWarenEingangFr::LoadDiffListView()
{
    lvDiffArtikels->BeginUpdate();
    lvDiffArtikels->ClearItems();
    for (vtArtikels.First(); !vtArtikels.Eof(); vtArtikels.Next()) {
        const int i = lvDiffArtikels->AddItem();
        // The item is filled before it is tested, because the reason compared with the filter is
        // stored by FillDiffArtikelItem itself. A tag of -1 keeps every item.
        FillDiffArtikelItem(i);
        if (fDiffFilterTag != -1
            && lvDiffArtikels->ItemData(i, QStringLiteral("_grund")).toInt() != fDiffFilterTag)
            lvDiffArtikels->DeleteItem(i);
    }
    lvDiffArtikels->EndUpdate();
    UpdateStepButtons();
}

// Copies the current position into item i as ready text, so drawing needs no access to the table.
// The difference is counted minus note: 3 counted against 5 on the note shows -2.
void TWarenEingangFr::FillDiffArtikelItem(int i)
{
    const auto f = [this](const char *name) -> const MemField & {
        return vtArtikels.FieldByName(QString::fromLatin1(name));
    };
    const auto set = [this, i](const char *key, const QVariant &value) {
        lvDiffArtikels->SetItemData(i, QString::fromLatin1(key), value);
    };
    const double menge = f("menge").AsFloat();
    const double note = f("CalcLieferscheinenMenge").AsFloat();
    set("artnr", QString::number(f("artnr").AsInteger()));
    set("nr", f("nr").AsInteger());
    const QString bez = f("Fabrikat").AsString() + QLatin1Char(' ') + f("artbez").AsString()
                        + QLatin1Char(' ') + f("farbe").AsString();
    set("ArtBez", bez.trimmed());
    set("ArtikelZeile", f("artikel_infozeile_1").AsString());
    set("Menge", NumberText(menge));
    set("Belegmenge", QStringLiteral("EDI Menge"));
    set("BelegMengeVal", NumberText(note));
    set("Differenzemenge", QStringLiteral("Differenzmenge"));
    set("DiffMengeVal", NumberText(menge - note));
    set("Grund", QStringLiteral("Grund"));
    int grund = DiffGrund();
    const char *text = GrundText(grund);
    if (grund == 2) {
        const int nr = f("nr").AsInteger();
        // DiffGrund returns 2 without comparing serials, so the comparison is made here. A
        // position listed only because another position of its article differs thus gets no reason
        // text.
        const bool serialsDiffer
                = GetSerNrCountForNr(nr) != int(std::llround(menge)) || !IsAllSerNrValid(nr);
        if (!serialsDiffer)
            text = nullptr;
    }
    set("_grund", grund);
    if (text)
        set("GrundVal", QString::fromUtf8(text));
}

// Paints one item from its stored texts in four rows: info line, name with quantity, note quantity
// with difference, and reason. The painter is shared with the list, so its state is saved and
// restored.
void TWarenEingangFr::DrawDiffItem(QPainter *painter, const QRect &rect, int index, bool selected)
{
    const Style::TPalette &pal = Style::Palette();
    painter->save();
    painter->fillRect(rect, selected ? pal.highlight : pal.base);
    painter->setPen(pal.listSeparator);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(selected ? pal.highlightText : pal.text);
    painter->setFont(Style::TextFont());
    const int pad = Style::Metrics().padding;
    const int row = 20;
    const int left = rect.left() + pad;
    const int width = rect.width() - 2 * pad;
    const int half = width / 2;
    const auto d = [this, index](const char *key) {
        return lvDiffArtikels->ItemData(index, QString::fromLatin1(key)).toString();
    };
    const auto text = [&](const QString &t, int x, int top, int w) {
        painter->drawText(QRect(x, top, w, row), Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(t, Qt::ElideRight, w));
    };
    int top = rect.top() + pad / 2;
    text(d("ArtikelZeile"), left, top, width);
    top += row;
    QFont bold = Style::TextFont();
    bold.setBold(true);
    painter->setFont(bold);
    // The name stops 3 * 20 = 60 pixels before the right edge, the width kept for the quantity
    // drawn next; a longer name is cut with an ellipsis.
    text(d("ArtBez"), left, top, width - 3 * row);
    painter->drawText(QRect(rect.right() - pad - 3 * row, top, 3 * row, row),
                      Qt::AlignRight | Qt::AlignVCenter, d("Menge"));
    painter->setFont(Style::TextFont());
    top += row;
    text(d("Belegmenge") + QStringLiteral(": ") + d("BelegMengeVal"), left, top, half);
    text(d("Differenzemenge") + QStringLiteral(": ") + d("DiffMengeVal"), left + half, top, half);
    top += row;
    text(d("Grund") + QStringLiteral(": ") + d("GrundVal"), left, top, width);
    painter->restore();
}

void TWarenEingangFr::btnFilterClick()
{
    // Each press moves on one step: -1 (all), 0, 1, 2 and back to -1. The values are the codes of
    // DiffGrund, so a new reason code also needs the 3 here changed.
    fDiffFilterTag = fDiffFilterTag + 1 == 3 ? -1 : fDiffFilterTag + 1;
    rectFilter->setStyleSheet(
            fDiffFilterTag == -1
                    ? QString()
                    : QStringLiteral("#rectFilter { border: 2px solid %1; border-radius: 6px; }")
                              .arg(Style::Palette().primary.name()));
    rectFilter->setProperty("outlined", fDiffFilterTag != -1);
    // The list is rebuilt from the table, since items left out by the previous filter were deleted
    // and cannot just be shown again.
    LoadDiffListView();
}

void TWarenEingangFr::btnAbschliessenClick()
{
    SetTab(tiFinish);
}

// --- The finish step ----------------------------------------------------------------------

void TWarenEingangFr::btnSaveClick()
{
    // A second press while a save is under way is ignored; both the success and the failure
    // callback clear the flag.
    if (fSaveRunning)
        return;
    // Save takes the position's values now; the screen starts over once the server has them,
    // so that a failure is shown on the receipt it concerns.
    fSaveRunning = true;
    UpdateStepButtons();
    QPointer<TWarenEingangFr> self(this);
    const auto restart = [self] {
        if (!self)
            return;
        self->fSaveRunning = false;
        self->Init();
        self->SetTab(self->tiScanList);
    };
    // On success the frame is reset and returns to the scan list; on failure the page and its data
    // stay, and only the buttons are enabled again as the state allows.
    Save(restart, [self] {
        if (!self)
            return;
        self->fSaveRunning = false;
        self->UpdateStepButtons();
    });
}

void TWarenEingangFr::EtikettenDruckenClick()
{
    if (vtWareneingang.IsEmpty())
        return;
    // The number is read before the call and captured by value, so the request does not touch the
    // frame or its tables while it runs.
    const int wenr = CurrentWenr();
    Call<TFinishDone>(
            [wenr](int) {
                ClientModule2->GetLogistikMethodsDMClient()->PrintEtiketten(wenr);
                return std::make_unique<TFinishDone>();
            },
            [](TFinishDone *) {}, QStringLiteral("TWarenEingangFr PrintEtiketten"));
}

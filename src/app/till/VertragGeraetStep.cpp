// The device and options steps of the phone-contract wizard: the device's article data, the
// paged device list with its filter and order, and the tariff's fixed and additional options.

#include "app/till/VertragArtVerkaufFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/blocks/search/FabrikatSucheFr.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/components/PagedLoader.h"
#include "gui/components/ScaledPicture.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Also the fallback divisor in RequestDevicePictures when the list reports no item height, so it
// must stay above zero. It equals the height of the picture box, so a picture of full height fills
// its row exactly.
constexpr int kGeraetItemHeight = 60;
// The bound passed to FetchScaledPicture for both sides. The worker then shrinks the result into
// the 50 x 60 box keeping its proportions: a picture of 100 x 150 ends as 40 x 60, one of 150 x
// 150 as 50 x 50.
constexpr int kGeraetPicture = 150;
// The room of a device's picture in its row.
constexpr QSize kGeraetPictureBox(50, 60);

// Works on a copy of the widget's own font, so size and family stay as they are and only the
// weight changes.
void SetFilterBold(QWidget *w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

TListItemObject TextObject(const char *name, QPointF offset, float width, float height)
{
    TListItemObject o;
    o.name = QLatin1String(name);
    o.offset = offset;
    o.width = width;
    o.height = height;
    return o;
}

// Carries a QImage because it is filled on the worker; a QPixmap belongs to the GUI thread and is
// made only in the handler that receives this result.
struct TDevicePicture
{
    QImage image;
};

// What a page's work needs, taken on the GUI thread when the page is asked for.
struct TGeraeteRequest
{
    int tarifartnr = 0;
    int tarifnr = 0;
    // This and the next field take the toggles' values, 0 or -1, unchanged.
    int bestand = 0;
    int verfuegbar = 0;
    double preis = 0;
    bool sortArtbez = false;
    bool descendant = false;
    // Stays empty while no make is chosen; the worker turns it into the server's array type.
    std::vector<qint32> fabrikats;
};

} // namespace

// Creates the controls of both pages and wires them to the public handlers, so a handler can also
// be called directly with the same effect as a tap. The lists stay empty here; LoadGeraeteData and
// LoadOptionenData fill them.
void TVertragArtVerkaufFr::BuildGeraetPages()
{
    QWidget *page = StepPage(tiGeraet, QStringLiteral("5. Gerät"));
    auto *l = qobject_cast<QVBoxLayout *>(page->layout());
    const int touch = Style::Metrics().touchTarget;
    expGeraetFilter = new QToolButton(page);
    expGeraetFilter->setObjectName(QStringLiteral("expGeraetFilter"));
    expGeraetFilter->setText(QStringLiteral("Filter und Sortierung"));
    expGeraetFilter->setCheckable(true);
    expGeraetFilter->setFixedHeight(50);
    expGeraetFilter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    l->addWidget(expGeraetFilter);
    pnlGeraetFilter = new QWidget(page);
    pnlGeraetFilter->setObjectName(QStringLiteral("pnlGeraetFilter"));
    // Hidden to match the unchecked expander. From here on the expander's toggled signal alone
    // sets the visibility, so the two starting states have to agree or the panel would open and
    // close the wrong way round.
    pnlGeraetFilter->setVisible(false);
    auto *grid = new QGridLayout(pnlGeraetFilter);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, pnlGeraetFilter);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(touch);
        // With the horizontal size hint ignored, a long text does not widen its grid column. That
        // matters for btnFabrikatText, whose text grows with each chosen make.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        return b;
    };
    btnBestand = button("btnBestand", QStringLiteral("Bestand > 0"));
    btnVerfuegbar = button("btnVerfuegbar", QStringLiteral("verfügbar > 0"));
    btnFabrikat = button("btnFabrikat", QStringLiteral("Fabrikat"));
    // Empty on purpose: FabrikatChosen uses this button's text as the list of chosen makes and
    // puts a comma only before a name that follows another.
    btnFabrikatText = button("btnFabrikatText", QString());
    btnGeraetPreis = button("btnGeraetPreis", QStringLiteral("Preis (einmalig) bis"));
    btnGeraetUp = button("btnGeraetUp", QStringLiteral("▲"));
    btnGeraetDown = button("btnGeraetDown", QStringLiteral("▼"));
    btnSortArtbez = button("btnSortArtbez", QStringLiteral("Artikelbezeichnung"));
    btnSortPreis = button("btnSortPreis", QStringLiteral("Preis (einmalig)"));
    grid->addWidget(btnBestand, 0, 0);
    grid->addWidget(btnVerfuegbar, 0, 1);
    grid->addWidget(btnFabrikat, 1, 0);
    grid->addWidget(btnFabrikatText, 1, 1);
    grid->addWidget(btnGeraetPreis, 2, 0, 1, 2);
    grid->addWidget(btnSortArtbez, 3, 0);
    grid->addWidget(btnSortPreis, 3, 1);
    grid->addWidget(btnGeraetUp, 4, 0);
    grid->addWidget(btnGeraetDown, 4, 1);
    l->addWidget(pnlGeraetFilter);
    connect(expGeraetFilter, &QToolButton::toggled, pnlGeraetFilter, &QWidget::setVisible);
    connect(btnBestand, &QPushButton::clicked, this, [this] { BestandClick(); });
    connect(btnVerfuegbar, &QPushButton::clicked, this, [this] { VerfuegbarClick(); });
    connect(btnFabrikat, &QPushButton::clicked, this, [this] {
        // The search screen can report its choice after the wizard has been destroyed. The guarded
        // pointer turns null in that case, so the callback still closes the search but leaves the
        // wizard alone.
        QPointer<TVertragArtVerkaufFr> self(this);
        auto *makes = new TFabrikatSucheFr();
        makes->SetOnSelectedEvent([self](const TFoundData &found) {
            TServicesFr::Host().CloseFree();
            if (self)
                self->FabrikatChosen(found.nr, found.name);
        });
        Host().ShowFrame(makes);
        makes->Init(QString());
    });
    connect(btnFabrikatText, &QPushButton::clicked, this, [this] { FabrikatTextClick(); });
    connect(btnGeraetPreis, &QPushButton::clicked, this, [this] { GeraetPreisClick(); });
    connect(btnGeraetUp, &QPushButton::clicked, this, [this] { GeraetDirectionClick(false); });
    connect(btnGeraetDown, &QPushButton::clicked, this, [this] { GeraetDirectionClick(true); });
    connect(btnSortArtbez, &QPushButton::clicked, this, [this] { GeraetSortClick(); });
    connect(btnSortPreis, &QPushButton::clicked, this, [this] { GeraetSortClick(); });

    lvGeraete = new TMListView(page);
    lvGeraete->setObjectName(QStringLiteral("lvGeraete"));
    auto look = std::make_unique<TListItemAppearance>();
    look->SetItemHeight(kGeraetItemHeight);
    // The name and the price leave the right-hand column to the margin figures.
    look->Add(TextObject("Text1", QPointF(60, 3), -125, 25));
    TListItemObject picture;
    picture.name = QStringLiteral("Image2");
    picture.kind = TItemObjectKind::Image;
    picture.width = kGeraetPictureBox.width();
    picture.height = kGeraetPictureBox.height();
    picture.offset = QPointF(5, 0);
    look->Add(picture);
    look->Add(TextObject("Text3", QPointF(60, 30), -125, 28));
    TListItemObject roh = TextObject("Text4", QPointF(-5, 3), 115, 28);
    roh.align = TItemAlign::Trailing;
    roh.textAlign = TItemAlign::Trailing;
    look->Add(roh);
    TListItemObject db = TextObject("Text5", QPointF(-5, 32), 115, 28);
    db.align = TItemAlign::Trailing;
    db.textAlign = TItemAlign::Trailing;
    look->Add(db);
    lvGeraete->SetItemAppearance(std::move(look));
    lvGeraete->SetItemHeight(kGeraetItemHeight);
    // In a Qt scroll area the content is painted on the viewport, so the filter sits there;
    // installed on the list itself it would miss the paints that trigger RequestDevicePictures.
    lvGeraete->viewport()->installEventFilter(this);
    l->addWidget(lvGeraete, 1);
    page->installEventFilter(this);
    connect(lvGeraete, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { GeraetKlik(index.row()); });

    QWidget *options = StepPage(tiOptionen, QStringLiteral("6. Optionen"));
    tcOptionen = new QTabWidget(options);
    tcOptionen->setObjectName(QStringLiteral("tcOptionen"));
    lvZusatz = new QListWidget(tcOptionen);
    lvZusatz->setObjectName(QStringLiteral("lvZusatz"));
    lvFest = new QListWidget(tcOptionen);
    lvFest->setObjectName(QStringLiteral("lvFest"));
    tcOptionen->addTab(lvZusatz, QStringLiteral("Zusatzoptionen"));
    tcOptionen->addTab(lvFest, QStringLiteral("Festoptionen"));
    options->layout()->addWidget(tcOptionen);
    btnWeiterOptionen = new QPushButton(QStringLiteral("Weiter"), options);
    btnWeiterOptionen->setObjectName(QStringLiteral("btnWeiterOptionen"));
    btnWeiterOptionen->setMinimumHeight(touch);
    options->layout()->addWidget(btnWeiterOptionen);
    // The same call that LoadOptionenData makes by itself when a chosen device has no options, so
    // both ways reach the summary alike.
    connect(btnWeiterOptionen, &QPushButton::clicked, this,
            [this] { LoadAndGotoVertragData(tiZusammen); });
}

// --- The device's article data ----------------------------------------------------------------

void TVertragArtVerkaufFr::LoadArtikelData(int artnr)
{
    // Fills the device fields of fdata for an article number that was given rather than tapped.
    // fdata.artnr must already hold that number when the answer comes: a null or different value
    // makes the handler drop the answer, as does an empty result.
    Call<TRows>(
            [artnr](int) {
                auto r = std::make_unique<TRows>();
                const auto list = TIntegerArray::CreateFrom({artnr});
                r->rows = ClientModule2->GetArtikelMethodsDMClient()->ArtikelDataSet(list.get());
                return r;
            },
            [this, artnr](TRows *r) {
                // A device chosen from the list meanwhile is not overwritten by the one the
                // wizard was started with.
                if (!r->rows || r->rows->IsEmpty() || fdata.artnr != QVariant(artnr))
                    return;
                MemTable &t = *r->rows;
                t.First();
                // A column absent from the answer gives an empty text here, so the fields below
                // are always assigned and none keeps the value of an earlier device.
                const auto text = [&t](const char *name) {
                    const MemField *f = t.FindField(QLatin1String(name));
                    return f ? f->AsString().trimmed() : QString();
                };
                // The outer trim removes the separator left by an empty first or last part: make
                // "A", name "B" and no colour give "A B", without a trailing blank.
                fdata.artbez = QString(text("fabrikat") + QLatin1Char(' ') + text("artbez")
                                       + QLatin1Char(' ') + text("farbe"))
                                       .trimmed();
                fdata.artbez_simple = text("artbez");
                fdata.farbe = text("farbe");
                fdata.ean = text("ean");
                fdata.fabrikat = text("fabrikat");
                // Without this column the duty falls back to 0, which is also the record's initial
                // value.
                const MemField *duty = t.FindField(QStringLiteral("sernrrequired"));
                fdata.sernrrequired = duty ? duty->AsInteger() : 0;
                UpdateLayout();
            },
            QStringLiteral("artikeldata"));
}

// --- The device list
// ------------------------------------------------------------------------------

void TVertragArtVerkaufFr::LoadGeraeteData()
{
    // Starts the list afresh for every change of filter or order. The new number makes picture
    // batches of the previous list worthless, and the reset mark lets pictures be requested from
    // item 0 again; without it, the rows up to the old mark would stay without pictures.
    ++fgeraeteLoad;
    fpicturesAsked = -1;
    // Fixed for the whole load, while the other criteria are read each time a page is asked for.
    // The pages of one list still match, because each filter and sort handler below starts a new
    // load after changing its member. A new handler must do the same.
    const bool sortArtbez = fsortKey == 1;
    LoadComposedComponent(
            this, lvGeraete,
            [this, sortArtbez](int) -> TPageDemand {
                // Taken now, on the GUI thread; the worker reads only its copy.
                TGeraeteRequest q;
                // A null tariff or tariff kind becomes 0 here, since toInt on an empty QVariant
                // yields 0.
                q.tarifartnr = fdata.tarifartnr.toInt();
                q.tarifnr = fdata.tarifnr.toInt();
                q.bestand = fbestandFilter;
                q.verfuegbar = fverfuegbarFilter;
                q.preis = fpreisFilter;
                q.sortArtbez = sortArtbez;
                q.descendant = isdescendingsort;
                q.fabrikats.assign(fabrikatsnrs.begin(), fabrikatsnrs.end());
                // Captures only the request, not the wizard, so the worker never touches members
                // that the GUI thread may be changing. The call fills in the page loader's more
                // flag by reference.
                return [q](int page, bool &more) {
                    const auto makes = TIntegerArray::CreateFrom(q.fabrikats);
                    return ClientModule2->GetVerkaufMethodsDMClient()->VertragGeraete(
                            q.tarifartnr, q.tarifnr, page, kGeraetePage, q.bestand, q.verfuegbar,
                            q.preis, q.sortArtbez, q.descendant, makes.get(), more);
                };
            },
            QStringLiteral("geraete"),
            [this](MemTable &t) {
                // Only appends rows and clears nothing, so it suits a further page as well as the
                // first. The update bracket groups the many SetItemData calls of the page.
                lvGeraete->BeginUpdate();
                for (t.First(); !t.Eof(); t.Next()) {
                    const auto field = [&t](const char *name) -> const MemField & {
                        return t.FieldByName(QLatin1String(name));
                    };
                    const int item
                            = lvGeraete->AddItem(TItemPurpose::None, field("artbez").AsString());
                    // Read and set by RequestDevicePictures, so that each row's picture is
                    // requested once.
                    lvGeraete->SetItemData(item, QStringLiteral("img_loaded"), false);
                    // Kept separately beside the composed display texts because GeraetKlik copies
                    // them from the row into fdata without asking the server again.
                    for (const char *name : {"fabrikat", "artbez", "farbe", "ean"})
                        lvGeraete->SetItemData(item, QLatin1String(name), field(name).AsString());
                    lvGeraete->SetItemData(item, QStringLiteral("Text1"),
                                           QString(field("fabrikat").AsString() + QLatin1Char(' ')
                                                   + field("artbez").AsString()));
                    lvGeraete->SetItemData(item, QStringLiteral("Text3"),
                                           QString(QStringLiteral("Einmalig ")
                                                   + MoneyStr(field("einmalig").AsFloat())));
                    lvGeraete->SetItemData(
                            item, QStringLiteral("Text4"),
                            QString(QStringLiteral("Roh. ") + MoneyStr(field("dbabs").AsFloat())));
                    // Formatted with the default locale and two decimals; under a German one, 12.5
                    // appears as "DB. 12,50 %".
                    lvGeraete->SetItemData(
                            item, QStringLiteral("Text5"),
                            QString(QStringLiteral("DB. ")
                                    + QLocale().toString(field("db").AsFloat(), 'f', 2)
                                    + QStringLiteral(" %")));
                    lvGeraete->SetItemData(item, QStringLiteral("sernrrequired"),
                                           field("sernrrequired").AsInteger());
                    // "a" is the server's mark for a device without picture.
                    const QString img = field("img").AsString();
                    // A device without picture gets no img entry at all. RequestDevicePictures
                    // then reads an empty text for it and makes no request.
                    if (img != QLatin1String("a"))
                        lvGeraete->SetItemData(item, QStringLiteral("img"), img);
                    // The tag is the article number; GeraetKlik takes fdata.artnr from it.
                    lvGeraete->Item(item).tag = field("artnr").AsInteger();
                }
                lvGeraete->EndUpdate();
                UpdateLayout();
            });
}

void TVertragArtVerkaufFr::DevicePageShown(bool shown)
{
    // The list stays usable while its next page and its pictures load, as the article gallery
    // does: a cover over the screen for each of these short works would block the finger that
    // scrolls on and repaint the whole screen twice per work. Any other page, or a screen opened
    // over the wizard, has the cover again.
    if (!NewLoginF || fcoverOff == shown)
        return;
    // Remembering the state makes repeated calls with the same value return early, and the cover
    // is switched on again only if this wizard had switched it off.
    fcoverOff = shown;
    Host().SetCoverEnabled(!shown);
}

// Runs after paints of the list, so it has to be cheap and come to rest: once the visible rows
// have been asked for, a further call finds nothing to do and its empty batch is simply discarded.
void TVertragArtVerkaufFr::RequestDevicePictures()
{
    // The list's special last item stands for no device, so it is left out of the count;
    // GeraetKlik ignores it too.
    int count = lvGeraete->ItemCount();
    if (count > 0 && lvGeraete->IsSpecialLastItem(count - 1))
        --count;
    if (count == 0)
        return;
    const int height = lvGeraete->ItemHeight() > 0 ? lvGeraete->ItemHeight() : kGeraetItemHeight;
    // The index of the row at the viewport's lower edge, limited to the last device. With a
    // viewport of 600, a scroll position of 120 and rows of 60 this is 720 / 60 = 12; with only 10
    // devices it is 9.
    const int last = std::min(
            count - 1, (lvGeraete->viewport()->height() + lvGeraete->ScrollPosition()) / height);
    // Items are asked for from the top down, so the ones above the last asked are done. The
    // pictures asked for here are one batch: each arrives on its own, but the list takes them
    // all at once, so a batch repaints the list once instead of once per picture.
    auto batch = std::make_shared<TDevicePictureBatch>();
    batch->load = fgeraeteLoad;
    // Starts below the last row asked for: with a mark of 9 and a last visible row of 12, rows 10
    // to 12 are visited. After scrolling up the loop does not run.
    for (int i = fpicturesAsked + 1; i <= last; ++i) {
        if (lvGeraete->ItemData(i, QStringLiteral("img_loaded")).toBool())
            continue;
        // Set before the outcome is known, so a picture that fails is not requested again at every
        // paint, but only after the list has been reloaded.
        lvGeraete->SetItemData(i, QStringLiteral("img_loaded"), true);
        const QString img = lvGeraete->ItemData(i, QStringLiteral("img")).toString();
        if (img.isEmpty())
            continue;
        // Counted before the call is made, so each completion finds itself included. Both handlers
        // share ownership of the batch, which keeps it alive after this method has returned.
        ++batch->waiting;
        Call<TDevicePicture>(
                [img](int) {
                    auto picture = std::make_unique<TDevicePicture>();
                    // Fitted to its room in the row here on the worker, so the list draws it
                    // without scaling on every paint.
                    picture->image = FetchScaledPicture(img, kGeraetPicture, kGeraetPicture);
                    if (!picture->image.isNull())
                        picture->image = picture->image.scaled(
                                kGeraetPictureBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                    return picture;
                },
                [this, batch, i](TDevicePicture *picture) {
                    if (!picture->image.isNull())
                        batch->arrived.emplace_back(i, QPixmap::fromImage(picture->image));
                    DevicePictureDone(*batch);
                },
                [this, batch](const Exception &e) {
                    // A failure counts as done as well; otherwise the batch would never reach zero
                    // and the pictures that did arrive would not be shown. It is counted before
                    // the error is handled, so the display does not depend on that handling.
                    DevicePictureDone(*batch);
                    ExceptionHandling(e);
                },
                QStringLiteral("GetImageStream"));
    }
    // The mark never moves back, so scrolling up does not cause rows to be visited again.
    fpicturesAsked = std::max(fpicturesAsked, last);
}

// With three pictures asked for, waiting goes 3, 2, 1, 0, and only the third completion,
// successful or not, writes to the list. If all of them failed, arrived is empty and no row
// changes.
void TVertragArtVerkaufFr::DevicePictureDone(TDevicePictureBatch &batch)
{
    // A list reloaded meanwhile holds other devices at these indexes.
    if (--batch.waiting > 0 || batch.load != fgeraeteLoad)
        return;
    lvGeraete->BeginUpdate();
    for (const auto &[item, pixmap] : batch.arrived)
        if (item < lvGeraete->ItemCount())
            lvGeraete->SetItemData(item, QStringLiteral("Image2"), pixmap);
    lvGeraete->EndUpdate();
}

void TVertragArtVerkaufFr::GeraetKlik(int index)
{
    // Rejects an index outside the list and the special last item, neither of which has a device
    // to copy.
    if (index < 0 || index >= lvGeraete->ItemCount() || lvGeraete->IsSpecialLastItem(index))
        return;
    fdata.artnr = lvGeraete->Item(index).tag;
    // Text1 is the row's visible line of make and name; the colour is kept apart in farbe.
    fdata.artbez = lvGeraete->ItemData(index, QStringLiteral("Text1")).toString();
    fdata.artbez_simple = lvGeraete->ItemData(index, QStringLiteral("artbez")).toString();
    fdata.fabrikat = lvGeraete->ItemData(index, QStringLiteral("fabrikat")).toString();
    fdata.ean = lvGeraete->ItemData(index, QStringLiteral("ean")).toString();
    fdata.farbe = lvGeraete->ItemData(index, QStringLiteral("farbe")).toString();
    fdata.sernrrequired = lvGeraete->ItemData(index, QStringLiteral("sernrrequired")).toInt();
    // The options page is shown without waiting for the answer. If it turns out that there are no
    // options, the answer's handler moves on to the summary by itself.
    LoadOptionenData(nullptr);
    SetPage(tiOptionen);
}

// --- Device filter
// ----------------------------------------------------------------------------------

void TVertragArtVerkaufFr::BestandClick()
{
    // Switches between 0, the initial state that UpdateGeraetFilterFonts shows in bold, and -1.
    // The first tap therefore takes the bold away.
    fbestandFilter = fbestandFilter == -1 ? 0 : -1;
    LoadGeraeteData();
    UpdateLayout();
}

void TVertragArtVerkaufFr::VerfuegbarClick()
{
    fverfuegbarFilter = fverfuegbarFilter == -1 ? 0 : -1;
    LoadGeraeteData();
    UpdateLayout();
}

// The visible names and the numbers sent to the server grow side by side and must stay in step:
// choosing "A" and then "B" shows "A,B" and sends both numbers. The layout is updated when the new
// rows arrive.
void TVertragArtVerkaufFr::FabrikatChosen(int fabrikatnr, const QString &name)
{
    QString text = btnFabrikatText->text();
    if (!text.isEmpty())
        text += QLatin1Char(',');
    btnFabrikatText->setText(text + name);
    fabrikatsnrs.push_back(fabrikatnr);
    LoadGeraeteData();
}

// Drops the whole choice of makes, not a single one. Text and numbers are emptied together so that
// the button never shows a make that is no longer sent.
void TVertragArtVerkaufFr::FabrikatTextClick()
{
    btnFabrikatText->setText(QString());
    fabrikatsnrs.clear();
    LoadGeraeteData();
}

void TVertragArtVerkaufFr::GeraetPreisClick()
{
    // The filter changes only once the picker delivers a value; until then the list and the
    // previous limit stay. The amount then replaces the button's caption.
    OpenNumberPicker(QStringLiteral("Preis (einmalig) bis"), [this](double value) {
        fpreisFilter = value;
        btnGeraetPreis->setText(MoneyStr(value));
        LoadGeraeteData();
    });
}

void TVertragArtVerkaufFr::GeraetSortClick()
{
    // Only the value 1 requests the order by name; LoadGeraeteData and UpdateGeraetFilterFonts
    // treat any other value as the order by price.
    fsortKey = fsortKey == 1 ? 0 : 1;
    LoadGeraeteData();
    UpdateLayout();
}

void TVertragArtVerkaufFr::GeraetDirectionClick(bool descending)
{
    // Sets the direction instead of toggling it, so pressing the same arrow twice keeps the order
    // and merely reloads.
    isdescendingsort = descending;
    LoadGeraeteData();
}

void TVertragArtVerkaufFr::UpdateGeraetFilterFonts()
{
    SetFilterBold(btnSortArtbez, fsortKey == 1);
    SetFilterBold(btnSortPreis, fsortKey != 1);
    SetFilterBold(btnBestand, fbestandFilter == 0);
    SetFilterBold(btnVerfuegbar, fverfuegbarFilter == 0);
}

// --- Options
// ----------------------------------------------------------------------------------------

void TVertragArtVerkaufFr::LoadOptionenData(TCallback andthen)
{
    // Copied on the GUI thread so that the worker does not read fdata.
    const int tarifnr = fdata.tarifnr.toInt();
    // If two devices are tapped quickly, the loads get for example numbers 4 and 5. When the
    // answer to 4 arrives, fgenOptionen is already 5, so it is dropped before the lists are
    // cleared, and its follow-up is not run either.
    const quint64 generation = ++fgenOptionen;
    Call<TRows>(
            [tarifnr](int) {
                auto r = std::make_unique<TRows>();
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->VertragOption(
                        tarifnr, DayNumber::Now());
                return r;
            },
            [this, generation, andthen](TRows *r) {
                if (generation != fgenOptionen || !r->rows)
                    return;
                lvZusatz->clear();
                lvFest->clear();
                // The page stays if there are options, or if no device is chosen, in which case
                // the lists may remain empty. Only a chosen device without options skips ahead to
                // the summary, with both lists already cleared so that no option of an earlier
                // tariff is carried along.
                if (!r->rows->IsEmpty() || fdata.artnr.isNull())
                    FillOptionLists(*r->rows);
                else
                    LoadAndGotoVertragData(tiZusammen);
                // Runs after either branch; callers with nothing to add, such as GeraetKlik, pass
                // nullptr.
                if (andthen)
                    andthen();
            },
            QStringLiteral("optionen"));
}

// Appends to both lists, so the caller has to clear them first. A row marked as both fixed and
// optional counts as fixed, and a row with neither mark is left out.
void TVertragArtVerkaufFr::FillOptionLists(MemTable &t)
{
    for (t.First(); !t.Eof(); t.Next()) {
        const int tag = t.FieldByName(QStringLiteral("praemienartnr")).AsInteger();
        const QString bez = t.FieldByName(QStringLiteral("bez")).AsString();
        QListWidgetItem *item = nullptr;
        if (t.FieldByName(QStringLiteral("fest")).AsBoolean()) {
            // Passing the list to the constructor inserts the item and hands its ownership to the
            // list, so it is not deleted here.
            item = new QListWidgetItem(
                    bez + QStringLiteral(" (")
                            + t.FieldByName(QStringLiteral("vk_wert")).DisplayText()
                            + QLatin1Char(')'),
                    lvFest);
            // Fixed options are part of the tariff: ticked, not to be changed.
            item->setFlags(Qt::ItemIsEnabled);
            item->setCheckState(Qt::Checked);
        } else if (t.FieldByName(QStringLiteral("optional")).AsBoolean()) {
            item = new QListWidgetItem(bez, lvZusatz);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            // The initial state is needed even for an unticked option, since Qt draws a check box
            // only for items that have a check state.
            item->setCheckState(Qt::Unchecked);
        }
        if (item) {
            // FillOptionsToList reads the number back under this same role; the two must change
            // together.
            item->setData(Qt::UserRole + 1, tag);
            item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
        }
    }
    UpdateLayout();
}

// Goes by the check state alone, so it serves both lists: for lvFest it returns every entry, as
// those are ticked and locked, and for lvZusatz just the user's choice. With nothing ticked the
// result is empty.
std::vector<int> TVertragArtVerkaufFr::FillOptionsToList(QListWidget *lv)
{
    std::vector<int> tags;
    for (int i = 0; i < lv->count(); ++i)
        if (lv->item(i)->checkState() == Qt::Checked)
            tags.push_back(lv->item(i)->data(Qt::UserRole + 1).toInt());
    return tags;
}

// Looks only at the additional options; the fixed ones are not included. Their texts are the plain
// names, since the value in brackets is added to fixed options alone.
QStringList TVertragArtVerkaufFr::SelectedOptions() const
{
    QStringList texts;
    for (int i = 0; i < lvZusatz->count(); ++i)
        if (lvZusatz->item(i)->checkState() == Qt::Checked)
            texts.append(lvZusatz->item(i)->text());
    return texts;
}

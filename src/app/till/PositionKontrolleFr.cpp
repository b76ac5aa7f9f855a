#include "app/till/PositionKontrolleFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemField.h"
#include "shared/VerkaufDSShared.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The shared pictures of the overall state and of the paid mark.
constexpr int kGlyphAlleDa = 291;
constexpr int kGlyphZuViel = 289;
constexpr int kGlyphFehlt = 290;
constexpr int kGlyphBezahlt = 119;
constexpr int kGlyphNichtBezahlt = 309;

// A fixed criterion of the article search: the code as EAN or article number.
const QString kCodeKriterium = QStringLiteral("{33E0F94A-8049-4C05-910F-615A93BF1EE0}");

struct TCheckRows
{
    std::unique_ptr<MemTable> rows;
};

struct TCheckPositions
{
    std::unique_ptr<TVerkaufObj> obj = std::make_unique<TVerkaufObj>();
};

struct TEanFound
{
    bool found = false;
    int artnr = 0;
};

struct TCheckDone
{
};

QPushButton *CheckButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(Style::Metrics().touchTarget);
    b->setMinimumWidth(Style::Metrics().touchTarget);
    return b;
}

QString Text(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

QPixmap Glyph(int index)
{
    return SourcesDM && index >= 0 ? SourcesDM->GetSourceBitmap(index) : QPixmap();
}

} // namespace

TPositionKontrolleFr::TPositionKontrolleFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("TPositionKontrolleFr"));
    vtArtikel.AddField(QStringLiteral("artnr"), FieldType::Integer);
    vtArtikel.AddField(QStringLiteral("artbez"), FieldType::String, 500);
    vtArtikel.AddField(QStringLiteral("ean"), FieldType::String, 20);
    vtArtikel.AddField(QStringLiteral("belegmenge"), FieldType::Integer);
    vtArtikel.AddField(QStringLiteral("scanmenge"), FieldType::Integer);
    vtArtikel.Open();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumHeight(Style::Metrics().touchTarget);
    Edit1->setInputMethodHints(Qt::ImhPreferNumbers);
    btnScanInput = CheckButton(this, "btnScanInput", QStringLiteral("Suchen"));
    BBarcode = CheckButton(this, "BBarcode", QStringLiteral("Scannen"));
    top->addWidget(Edit1, 1);
    top->addWidget(btnScanInput);
    top->addWidget(BBarcode);
    root->addLayout(top);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel2"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto *labels = new QVBoxLayout;
    labels->setSpacing(0);
    for (QLabel **label : {&lblName, &lblRechNr, &lblZahlBed, &lblArbPlatz}) {
        *label = new QLabel(header);
        (*label)->setTextFormat(Qt::PlainText);
        (*label)->setWordWrap(true);
        labels->addWidget(*label);
    }
    lblName->setObjectName(QStringLiteral("lblName"));
    lblRechNr->setObjectName(QStringLiteral("lblRechNr"));
    lblZahlBed->setObjectName(QStringLiteral("lblZahlBed"));
    lblArbPlatz->setObjectName(QStringLiteral("lblArbPlatz"));
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    headerRow->addLayout(labels, 1);
    rctIcon = new QWidget(header);
    rctIcon->setObjectName(QStringLiteral("rctIcon"));
    auto *icon = new QVBoxLayout(rctIcon);
    icon->setContentsMargins(0, 0, 0, 0);
    glyphBezahlt = new QLabel(rctIcon);
    glyphBezahlt->setObjectName(QStringLiteral("glyphBezahlt"));
    glyphBezahlt->setAlignment(Qt::AlignCenter);
    lblBezahlt = new QLabel(rctIcon);
    lblBezahlt->setObjectName(QStringLiteral("lblBezahlt"));
    lblBezahlt->setAlignment(Qt::AlignCenter);
    icon->addWidget(glyphBezahlt);
    icon->addWidget(lblBezahlt);
    headerRow->addWidget(rctIcon);
    glyphBelegState = new QLabel(header);
    glyphBelegState->setObjectName(QStringLiteral("glyphBelegState"));
    glyphBelegState->setFixedSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    glyphBelegState->setScaledContents(true);
    headerRow->addWidget(glyphBelegState);
    root->addWidget(header);

    lvArtikels = new TMListView(this);
    lvArtikels->setObjectName(QStringLiteral("lvArtikels"));
    lvArtikels->SetItemHeight(60);
    root->addWidget(lvArtikels, 1);

    auto *bottom = new QHBoxLayout;
    btnFinish = CheckButton(this, "btnFinish", QStringLiteral("Check beendet"));
    btnResetScan = CheckButton(this, "btnResetScan", QStringLiteral("Check zurücksetzen"));
    bottom->addWidget(btnFinish);
    bottom->addWidget(btnResetScan);
    root->addLayout(bottom);

    fcodes = new TScanCodeQueue(this, [this](const QString &code) { HandleCode(code); });
    fcodes->Attach(Edit1);
    connect(btnScanInput, &QPushButton::clicked, this, [this] { ParseInput(); });
    connect(BBarcode, &QPushButton::clicked, this, [this] { BBarcodeClick(); });
    connect(btnFinish, &QPushButton::clicked, this, [this] { btnFinishClick(); });
    connect(btnResetScan, &QPushButton::clicked, this, [this] { ResetScan(); });

    lvArtikels->OnDrawItem = [this](QPainter *p, const QRect &rect, int index, bool selected) {
        const auto text = [&](const char *key) {
            return lvArtikels->ItemData(index, QLatin1String(key)).toString();
        };
        p->save();
        if (selected)
            p->fillRect(rect, palette().highlight());
        p->setPen(selected ? palette().highlightedText().color() : palette().text().color());
        const int iconSize = rect.height() - 12;
        const QPixmap icon = SourcesDM ? SourcesDM->GetSourceBitmap(text("Icon")) : QPixmap();
        if (!icon.isNull())
            p->drawPixmap(QRect(rect.left() + 6, rect.top() + 6, iconSize, iconSize), icon);
        const QRect inner = rect.adjusted(iconSize + 12, 2, -6, -2);
        const int h = inner.height() / 3;
        QFont strong = p->font();
        strong.setBold(true);
        const QString scan = text("ScanMenge");
        p->setFont(strong);
        const int scanWidth = p->fontMetrics().horizontalAdvance(scan) + 8;
        p->drawText(inner, Qt::AlignRight | Qt::AlignVCenter, scan);
        p->drawText(QRect(inner.left(), inner.top(), inner.width() - scanWidth, h),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(text("ArtBez"), Qt::ElideRight,
                                                inner.width() - scanWidth));
        p->setFont(font());
        p->drawText(QRect(inner.left(), inner.top() + h, inner.width() - scanWidth, h),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(text("ArtNr") + QStringLiteral("  ") + text("EAN"),
                                                Qt::ElideRight, inner.width() - scanWidth));
        p->drawText(QRect(inner.left(), inner.top() + 2 * h, inner.width() - scanWidth, h),
                    Qt::AlignLeft | Qt::AlignVCenter, text("BelegMenge"));
        p->restore();
    };
    Reset();
}

TPositionKontrolleFr::~TPositionKontrolleFr() = default;

void TPositionKontrolleFr::Init()
{
    Reset();
    Edit1->setFocus();
}

void TPositionKontrolleFr::showEvent(QShowEvent *event)
{
    TVelkoraFr::showEvent(event);
    Edit1->setFocus();
}

int TPositionKontrolleFr::CodesWaiting() const
{
    return fcodes->Waiting() + (fcodes->Busy() ? 1 : 0);
}

// --- Input -------------------------------------------------------------------------------------

QString TPositionKontrolleFr::GetRealBelegNr(const QString &code)
{
    if (code.contains(QLatin1String("MMMM")))
        return code.mid(4);
    const QString key = QStringLiteral("rechnr=");
    const qsizetype at = code.indexOf(key);
    if (at < 0)
        return code;
    const qsizetype from = at + key.size();
    const qsizetype amp = code.indexOf(QLatin1Char('&'), from);
    // Without a further parameter the number runs to the end of the code.
    return code.mid(from, amp < 0 ? -1 : amp - from);
}

qint64 TPositionKontrolleFr::MinutesAgo(const QDateTime &then, const QDateTime &now)
{
    return then.secsTo(now) / 60;
}

void TPositionKontrolleFr::ParseInput()
{
    const QString text = Edit1->text();
    Edit1->clear();
    fcodes->Add(text);
}

void TPositionKontrolleFr::BBarcodeClick()
{
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [this](TServicesFr *screen) {
        if (auto *scan = qobject_cast<TBarcodeScanFr *>(screen)) {
            QPointer<TPositionKontrolleFr> self(this);
            scan->OnBarcodeFound = [self](const QString &code) {
                if (self)
                    self->BarcodeFound(code);
            };
            scan->Init();
        }
    });
}

void TPositionKontrolleFr::BarcodeFound(const QString &barcode)
{
    fcodes->Add(GetRealBelegNr(barcode));
}

void TPositionKontrolleFr::CodeDone()
{
    fcodes->Done();
}

void TPositionKontrolleFr::HandleCode(const QString &code)
{
    if (FRechNr != 0) {
        ScanArtikel(code);
        return;
    }
    vtArtikel.EmptyTable();
    lvArtikels->ClearItems();
    // A scanner types the document's code like a keyboard: its number part counts.
    const QString nr = GetRealBelegNr(code);
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    bool ok = false;
    const int rechnr = number.match(nr).hasMatch() ? nr.toInt(&ok) : 0;
    if (!ok || rechnr == 0) {
        Questions().ShowErrorMessage(
                QStringLiteral("Bitte geben Sie eine gültige Rechnungsnummer ein!"));
        CodeDone();
        return;
    }
    FRechNr = rechnr;
    SearchBeleg();
}

// --- Loading the document ------------------------------------------------------------------------

void TPositionKontrolleFr::SearchBeleg()
{
    const int rechnr = FRechNr;
    const quint64 generation = fgeneration;
    Call<TCheckRows>(
            [rechnr](int) {
                auto r = std::make_unique<TCheckRows>();
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->BelegInfo(rechnr);
                return r;
            },
            [this, generation](TCheckRows *info) {
                if (generation != fgeneration) {
                    CodeDone();
                    return;
                }
                MemTable *t = info->rows.get();
                if (!t || t->RecordCount() == 0) {
                    Questions().ShowMessage(
                            QStringLiteral("Beleg kann nicht identifiziert werden."),
                            QStringLiteral("Info"));
                    Reset();
                    CodeDone();
                    return;
                }
                t->First();
                SearchArtikel();
                Edit1->clear();
                Edit1->setPlaceholderText(QStringLiteral("EAN"));
                rctIcon->show();
                lblName->setText(Text(*t, "vorname") + QLatin1Char(' ') + Text(*t, "nachname"));
                const QDateTime written = DayNumber::ToDateTime(
                        t->FieldByName(QStringLiteral("redatzeit")).AsFloat());
                lblRechNr->setText(
                        Text(*t, "art") + QStringLiteral(" - ") + Text(*t, "rechnr")
                        + QStringLiteral(" - ")
                        + written.toString(QStringLiteral("dd.MM.yyyy hh:mm"))
                        + QStringLiteral(" (vor: %1 Min.)")
                                  .arg(MinutesAgo(written, QDateTime::currentDateTime())));
                lblZahlBed->setText(Text(*t, "zahlbed"));
                lblArbPlatz->setText(Text(*t, "arbplatz"));
                const bool bezahlt = t->FieldByName(QStringLiteral("bezahlt")).AsBoolean();
                lblBezahlt->setText(bezahlt ? QStringLiteral("Bezahlt")
                                            : QStringLiteral("nicht Bezahlt"));
                const QPixmap paid = Glyph(bezahlt ? kGlyphBezahlt : kGlyphNichtBezahlt);
                glyphBezahlt->setPixmap(paid.isNull() ? QPixmap() : paid.scaled(32, 32));
                glyphBezahlt->setProperty("imageIndex",
                                          bezahlt ? kGlyphBezahlt : kGlyphNichtBezahlt);
            },
            [this](const Exception &e) {
                FRechNr = 0;
                ExceptionHandling(e);
                CodeDone();
            },
            QString());
}

void TPositionKontrolleFr::SearchArtikel()
{
    const int rechnr = FRechNr;
    const quint64 generation = fgeneration;
    Call<TCheckPositions>(
            [rechnr](int) {
                auto r = std::make_unique<TCheckPositions>();
                TVerkaufObj &o = *r->obj;
                std::unique_ptr<TNullableDouble> belegrabatt;
                QString belegrabattbez;
                QString belegbetreff;
                bool existrueckrech = false;
                QString extbelegnr;
                int nettoauftrag = 0;
                ClientModule2->GetVerkaufMethodsDMClient()->VerkaufInfo(
                        rechnr, o.kundnr, o.datum, o.resArtList, o.resNetto, o.resBrutto,
                        o.rohertrag, o.db, o.aufschlag, o.resVATList, nettoauftrag, o.belegart,
                        o.info, belegrabatt, o.belegrabatttyp, belegrabattbez, o.repnr,
                        belegbetreff, existrueckrech, o.zuzahlen, extbelegnr, o.projektnr,
                        o.erledigt);
                return r;
            },
            [this, generation](TCheckPositions *answer) {
                if (generation == fgeneration && answer->obj->resArtList) {
                    const TArtikelList &list = *answer->obj->resArtList;
                    for (int i = 0; i < list.Count(); ++i) {
                        const auto *a = dynamic_cast<const TArtikelItem *>(list[i]);
                        // Only what went out of the store is checked; text lines are not goods.
                        if (!a || a->abgegangen <= 0)
                            continue;
                        vtArtikel.AppendRecord({a->artnr, a->text.isEmpty() ? a->Bez : a->text,
                                                a->EAN, int(std::lround(a->Menge().toDouble())),
                                                0});
                    }
                    lvArtikels->ClearItems();
                    RenderArtikelList();
                    Edit1->setFocus();
                }
                CodeDone();
            },
            [this](const Exception &e) {
                ExceptionHandling(e);
                CodeDone();
            },
            QString());
}

void TPositionKontrolleFr::RenderArtikelList()
{
    lvArtikels->BeginUpdate();
    lvArtikels->ReserveItems(vtArtikel.RecordCount());
    for (vtArtikel.First(); !vtArtikel.Eof(); vtArtikel.Next())
        AddItem();
    lvArtikels->EndUpdate();
    CheckBelegState();
}

void TPositionKontrolleFr::AddItem()
{
    lvArtikels->AddItem();
    CheckScanMenge(vtArtikel.RecNo() - 1);
}

void TPositionKontrolleFr::CheckScanMenge(int index)
{
    const int beleg = vtArtikel.FieldByName(QStringLiteral("belegmenge")).AsInteger();
    const int scan = vtArtikel.FieldByName(QStringLiteral("scanmenge")).AsInteger();
    lvArtikels->SetItemData(index, QStringLiteral("ArtNr"),
                            vtArtikel.FieldByName(QStringLiteral("artnr")).AsString());
    lvArtikels->SetItemData(index, QStringLiteral("ArtBez"),
                            vtArtikel.FieldByName(QStringLiteral("artbez")).AsString());
    lvArtikels->SetItemData(index, QStringLiteral("EAN"),
                            vtArtikel.FieldByName(QStringLiteral("ean")).AsString());
    lvArtikels->SetItemData(index, QStringLiteral("BelegMenge"),
                            QStringLiteral("Belegmenge %1").arg(beleg));
    lvArtikels->SetItemData(index, QStringLiteral("ScanMenge"),
                            QStringLiteral("Scanmenge %1").arg(scan));
    lvArtikels->SetItemData(index, QStringLiteral("Icon"),
                            scan < beleg    ? QStringLiteral("yellow 64x64")
                            : scan == beleg ? QStringLiteral("green 64x64")
                                            : QStringLiteral("red 64x64"));
}

// --- Scanning ------------------------------------------------------------------------------------

bool TPositionKontrolleFr::CountArtikel(int artnr)
{
    if (!vtArtikel.Locate(QStringLiteral("artnr"), artnr))
        return false;
    vtArtikel.Edit();
    MemField &scan = vtArtikel.FieldByName(QStringLiteral("scanmenge"));
    scan.SetAsInteger(scan.AsInteger() + 1);
    vtArtikel.Post();
    CheckScanMenge(vtArtikel.RecNo() - 1);
    return true;
}

void TPositionKontrolleFr::ScanArtikel(const QString &code)
{
    // An empty Enter is no scan: it would count the first position without EAN.
    if (code.isEmpty()) {
        CodeDone();
        return;
    }
    bool found = false;
    for (vtArtikel.First(); !vtArtikel.Eof() && !found; vtArtikel.Next()) {
        found = vtArtikel.FieldByName(QStringLiteral("ean")).AsString() == code
                || vtArtikel.FieldByName(QStringLiteral("artnr")).AsString() == code;
        if (found) {
            vtArtikel.Edit();
            MemField &scan = vtArtikel.FieldByName(QStringLiteral("scanmenge"));
            scan.SetAsInteger(scan.AsInteger() + 1);
            vtArtikel.Post();
            CheckScanMenge(vtArtikel.RecNo() - 1);
        }
    }
    Edit1->setFocus();
    CheckBelegState();
    if (found)
        CodeDone();
    else
        SearchEAN(code);
}

void TPositionKontrolleFr::SearchEAN(const QString &code)
{
    const quint64 generation = fgeneration;
    Call<TEanFound>(
            [code](int) {
                auto r = std::make_unique<TEanFound>();
                bool sernrrequired = false;
                QString eanFound;
                r->found = ClientModule2->GetInventurMethodsDMClient()->SearchEAN(
                        code, r->artnr, sernrrequired, eanFound);
                return r;
            },
            [this, code, generation](TEanFound *answer) {
                if (generation != fgeneration) {
                    CodeDone();
                    return;
                }
                if (!answer->found) {
                    Questions().ShowMessage(
                            QStringLiteral("Artikel kann nicht identifiziert werden."),
                            QStringLiteral("Info"));
                    CodeDone();
                    return;
                }
                if (CountArtikel(answer->artnr)) {
                    Edit1->setFocus();
                    CheckBelegState();
                    CodeDone();
                    return;
                }
                AppendArtikelIfExists(code);
            },
            [this](const Exception &e) {
                ExceptionHandling(e);
                CodeDone();
            },
            QStringLiteral("__PositionKontrolle SearchEAN"));
}

void TPositionKontrolleFr::AppendArtikelIfExists(const QString &code)
{
    const quint64 generation = fgeneration;
    Call<TCheckRows>(
            [code](int) {
                auto r = std::make_unique<TCheckRows>();
                bool more = false;
                r->rows = ClientModule2->GetSearchArtikelMethodsDMClient()->SearchArtikel(
                        kCodeKriterium, code, nullptr, nullptr, nullptr, 10, 1, more);
                return r;
            },
            [this, generation](TCheckRows *found) {
                if (generation != fgeneration || !found->rows || found->rows->RecordCount() == 0) {
                    CodeDone();
                    return;
                }
                found->rows->First();
                AppendArtikelByArtNr(found->rows->FieldByName(QStringLiteral("artnr")).AsInteger());
            },
            [this](const Exception &e) {
                ExceptionHandling(e);
                CodeDone();
            },
            QStringLiteral("PositionKontrolle SearchArtikel"));
}

void TPositionKontrolleFr::AppendArtikelByArtNr(int artnr)
{
    const quint64 generation = fgeneration;
    Call<TCheckRows>(
            [artnr](int) {
                auto r = std::make_unique<TCheckRows>();
                const auto list = TIntegerArray::CreateFrom({artnr});
                r->rows = ClientModule2->GetArtikelMethodsDMClient()->ArtikelInclDB(list.get());
                return r;
            },
            [this, generation](TCheckRows *found) {
                if (generation == fgeneration && found->rows && found->rows->RecordCount() > 0) {
                    MemTable &a = *found->rows;
                    a.First();
                    vtArtikel.AppendRecord({a.FieldByName(QStringLiteral("artnr")).AsInteger(),
                                            Text(a, "artbez"), Text(a, "ean"), 0, 1});
                    vtArtikel.Last();
                    AddItem();
                    CheckBelegState();
                }
                CodeDone();
            },
            [this](const Exception &e) {
                ExceptionHandling(e);
                CodeDone();
            },
            QStringLiteral("PositionKontrolle ArtikelDataSet"));
}

// --- The overall state
// -----------------------------------------------------------------------------

void TPositionKontrolleFr::SetStateGlyph(int index)
{
    fStateGlyph = index;
    // The state shows as the list's coloured dots where the shared list has no such picture.
    QPixmap glyph = Glyph(index);
    if (glyph.isNull() && SourcesDM && index >= 0)
        glyph = SourcesDM->GetSourceBitmap(index == kGlyphAlleDa ? QStringLiteral("green 64x64")
                                           : index == kGlyphZuViel
                                                   ? QStringLiteral("red 64x64")
                                                   : QStringLiteral("yellow 64x64"));
    glyphBelegState->setPixmap(glyph);
    glyphBelegState->setProperty("imageIndex", index);
}

void TPositionKontrolleFr::CheckBelegState()
{
    const int old = FCurrentState;
    int state = kAlleDa;
    MemField &beleg = vtArtikel.FieldByName(QStringLiteral("belegmenge"));
    MemField &scan = vtArtikel.FieldByName(QStringLiteral("scanmenge"));
    // An over-scanned position wins over a missing one.
    for (int row = 0; row < vtArtikel.RecordCount(); ++row) {
        const int b = beleg.StringAt(vtArtikel.RowAt(row)).toInt();
        const int s = scan.StringAt(vtArtikel.RowAt(row)).toInt();
        if (b < s) {
            state = kZuViel;
            break;
        }
        if (s < b)
            state = kFehlt;
    }
    FCurrentState = state;
    SetStateGlyph(state == kAlleDa ? kGlyphAlleDa : state == kZuViel ? kGlyphZuViel : kGlyphFehlt);
    if (state != old)
        QueueStateSignal(state);
}

void TPositionKontrolleFr::QueueStateSignal(int state)
{
    // Each signal carries the state it was queued for, and they go in that order: the
    // workplace ends with the state the screen shows.
    fsignals.push_back(state);
    SendNextStateSignal();
}

void TPositionKontrolleFr::SendNextStateSignal()
{
    if (fsignalAway || fsignals.empty())
        return;
    const int state = fsignals.front();
    fsignals.pop_front();
    fsignalAway = true;
    const auto next = [this] {
        fsignalAway = false;
        SendNextStateSignal();
    };
    Call<TCheckDone>(
            [state](int) {
                ClientModule2->GetCommonMethodsDMClient()->SteuernPH(state);
                return std::make_unique<TCheckDone>();
            },
            [next](TCheckDone *) { next(); },
            [this, next](const Exception &e) {
                ExceptionHandling(e);
                next();
            },
            QStringLiteral("__TPositionKontrolleFr.SteuernPH"));
}

// --- Reset and finish
// ------------------------------------------------------------------------------

void TPositionKontrolleFr::ResetScan()
{
    lvArtikels->ClearItems();
    for (vtArtikel.First(); !vtArtikel.Eof();) {
        if (vtArtikel.FieldByName(QStringLiteral("belegmenge")).AsInteger() == 0) {
            vtArtikel.Delete();
            continue;
        }
        vtArtikel.Edit();
        vtArtikel.FieldByName(QStringLiteral("scanmenge")).SetAsInteger(0);
        vtArtikel.Post();
        vtArtikel.Next();
    }
    RenderArtikelList();
}

void TPositionKontrolleFr::btnFinishClick()
{
    if (fFinishing)
        return;
    if (FRechNr == 0) {
        Host().CloseFree();
        return;
    }
    // Recorded once: a second tap while the first is on its way does nothing.
    fFinishing = true;
    const int rechnr = FRechNr;
    const bool ok = FCurrentState == kAlleDa;
    Call<TCheckDone>(
            [rechnr, ok](int) {
                ClientModule2->GetVerkaufMethodsDMClient()->PositionskontrolleAnlegen(rechnr, ok);
                return std::make_unique<TCheckDone>();
            },
            [this](TCheckDone *) {
                fFinishing = false;
                Reset();
            },
            [this](const Exception &e) {
                fFinishing = false;
                ExceptionHandling(e);
            },
            QString());
}

void TPositionKontrolleFr::Reset()
{
    ++fgeneration;
    FRechNr = 0;
    Edit1->clear();
    Edit1->setPlaceholderText(QStringLiteral("Beleg-Nr."));
    for (QLabel *label : {lblName, lblRechNr, lblZahlBed, lblArbPlatz, lblBezahlt})
        label->clear();
    rctIcon->hide();
    vtArtikel.EmptyTable();
    lvArtikels->ClearItems();
    FCurrentState = 0;
    SetStateGlyph(-1);
}

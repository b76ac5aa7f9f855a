/*
 * Runs a guided purchase advice on two stacked pages, a list of advisors and a question page.
 * Picking an advisor empties the route in antwortes and asks the server for the first step;
 * "Weiter" adds the checked answers to the route, "Zurück" takes the last ones off, and
 * LoadBerater sends the whole route again. The reply draws the next question or opens the article
 * search. fStepRequest ties this together: it grows with a new request, and replies, pictures and
 * queued taps carrying an older number are dropped. LoadList has to run first, as it also fills
 * the plans for the strip of steps.
 */
#include "app/articles/KaufberaterFr.h"

#include "api/ClientModule2.h"
#include "doors/articles/ArtikelSucheEntry.h"
#include "framework/Exception.h"
#include "gui/blocks/article/ArticleRows.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/ListView.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/ThreadDM.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

const QColor kCurrentStepColor = QColor::fromRgba(0xFF000000);
const QColor kOtherStepColor = QColor::fromRgba(0xFFC0C0C0);
// An answer row from the left: check box 0 to 40, picture 40 to 85, text from 90. A change to one
// of these widths has to carry over to kTextX, which resizeEvent uses as well.
constexpr int kGlyphWidth = 40;
constexpr int kTextX = 90;

// The result of one advice call.
struct TKBObj
{
    qint32 val = 0;
    std::unique_ptr<TKaufberaterSchrittWrapper> schritt;
    std::vector<TArtikelRating> artikellist;
};

// Draws the style's own check box into a picture, because the rows show pictures and not widgets.
// The box is centred in the 40 pixel square: an indicator of 16 gives a margin of (40 - 16) / 2 =
// 12.
QPixmap CheckBoxPicture(QWidget *widget, bool checked)
{
    QPixmap pixmap(kGlyphWidth, kGlyphWidth);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.initFrom(widget);
    const int side = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
    option.rect = QRect((kGlyphWidth - side) / 2, (kGlyphWidth - side) / 2, side, side);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    return pixmap;
}

QPixmap SeparatorPicture()
{
    QPixmap pixmap(1, 30);
    pixmap.fill(ComponentsStyle::Palette().hint);
    return pixmap;
}

std::unique_ptr<TListItemAppearance> AdvisorListAppearance()
{
    auto a = std::make_unique<TListItemAppearance>();
    a->SetItemHeight(TKaufberaterFr::kAdvisorItemHeight);
    TListItemObject text;
    text.name = QStringLiteral("Text");
    text.height = 28;
    text.offset = QPointF(8, 2);
    a->Add(text);
    TListItemObject detail;
    detail.name = QStringLiteral("Detail");
    detail.isDetailText = true;
    detail.fontSize = 11;
    detail.height = 20;
    detail.verticalAlign = TItemAlign::Trailing;
    detail.offset = QPointF(8, -2);
    a->Add(detail);
    return a;
}

std::unique_ptr<TListItemAppearance> AnswerAppearance()
{
    auto a = std::make_unique<TListItemAppearance>();
    a->SetItemHeight(TKaufberaterFr::kAnswerItemHeight);
    TListItemObject glyph;
    glyph.name = QStringLiteral("GlyphButton");
    glyph.kind = TItemObjectKind::Image;
    glyph.width = kGlyphWidth;
    glyph.height = kGlyphWidth;
    glyph.verticalAlign = TItemAlign::Center;
    a->Add(glyph);
    TListItemObject img;
    img.name = QStringLiteral("img");
    img.kind = TItemObjectKind::Image;
    img.width = 45;
    img.height = 44;
    img.offset = QPointF(kGlyphWidth, 0);
    img.verticalAlign = TItemAlign::Center;
    a->Add(img);
    TListItemObject bez;
    bez.name = QStringLiteral("bez");
    bez.offset = QPointF(kTextX, 0);
    bez.wordWrap = true;
    a->Add(bez);
    TListItemObject separator;
    separator.name = QStringLiteral("imgSeparator");
    separator.kind = TItemObjectKind::Image;
    separator.width = 1;
    separator.height = 30;
    separator.align = TItemAlign::Trailing;
    separator.verticalAlign = TItemAlign::Center;
    // Puts the line at the left edge of the strip in which AnswerTapped opens the articles, so
    // both have to use kArtikelPeekWidth.
    separator.offset = QPointF(-TKaufberaterFr::kArtikelPeekWidth, 0);
    a->Add(separator);
    TListItemObject artikels;
    artikels.name = QStringLiteral("imgArtikels");
    artikels.kind = TItemObjectKind::Image;
    artikels.width = 25;
    artikels.height = 25;
    artikels.align = TItemAlign::Trailing;
    artikels.verticalAlign = TItemAlign::Center;
    artikels.offset = QPointF(-10, 0);
    a->Add(artikels);
    return a;
}

QPushButton *NewButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

} // namespace

TKaufberaterFr::TKaufberaterFr(QWidget *AOwner)
    : TVelkoraFr(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl = new QStackedWidget(this);
    layout->addWidget(TabControl);

    tcKBList = new QWidget(TabControl);
    auto *listLayout = new QVBoxLayout(tcKBList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    lvkblist = new TMListView(tcKBList);
    lvkblist->setObjectName(QStringLiteral("lvkblist"));
    lvkblist->SetItemAppearance(AdvisorListAppearance());
    listLayout->addWidget(lvkblist);
    TabControl->addWidget(tcKBList);

    tcKB = new QWidget(TabControl);
    auto *kbLayout = new QVBoxLayout(tcKB);
    const int pad = Style::Metrics().padding;
    kbLayout->setContentsMargins(0, pad / 2, 0, 0);
    kbLayout->setSpacing(pad / 2);
    txtCaption = new QLabel(tcKB);
    txtCaption->setObjectName(QStringLiteral("txtCaption"));
    txtCaption->setContentsMargins(pad, 0, pad, 0);
    txtCaption->setStyleSheet(
            QStringLiteral("color: %1").arg(ComponentsStyle::Palette().hint.name()));
    kbLayout->addWidget(txtCaption);
    txtQuestion = new QLabel(tcKB);
    txtQuestion->setObjectName(QStringLiteral("txtQuestion"));
    txtQuestion->setContentsMargins(pad, 0, pad, 0);
    txtQuestion->setWordWrap(true);
    QFont questionFont = txtQuestion->font();
    questionFont.setBold(true);
    questionFont.setPointSizeF(questionFont.pointSizeF() * 1.2);
    txtQuestion->setFont(questionFont);
    kbLayout->addWidget(txtQuestion);
    lvKaufBer = new TMListView(tcKB);
    lvKaufBer->setObjectName(QStringLiteral("lvKaufBer"));
    lvKaufBer->SetItemAppearance(AnswerAppearance());
    kbLayout->addWidget(lvKaufBer, 1);

    hsSteps = new QScrollArea(tcKB);
    hsSteps->setObjectName(QStringLiteral("hsSteps"));
    hsSteps->setWidgetResizable(true);
    hsSteps->setFrameShape(QFrame::NoFrame);
    hsSteps->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hsSteps->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hsSteps->setFixedHeight(Style::Metrics().touchTarget);
    QScroller::grabGesture(hsSteps->viewport(), QScroller::LeftMouseButtonGesture);
    kbLayout->addWidget(hsSteps);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(pad, 0, pad, pad);
    RBack = NewButton(QStringLiteral("Zurück"), tcKB);
    RBack->setObjectName(QStringLiteral("RBack"));
    RNext = NewButton(QStringLiteral("Weiter"), tcKB);
    RNext->setObjectName(QStringLiteral("RNext"));
    buttons->addWidget(RBack);
    buttons->addStretch(1);
    buttons->addWidget(RNext);
    kbLayout->addLayout(buttons);
    TabControl->addWidget(tcKB);

    QScroller::grabGesture(lvkblist->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller::grabGesture(lvKaufBer->viewport(), QScroller::LeftMouseButtonGesture);
    ArticleRows::WatchRowGestures(lvkblist, [this](int row, int) { ChooseAdvisor(row); }, {});
    ArticleRows::WatchRowGestures(lvKaufBer, [this](int row, int x) { AnswerTapped(row, x); }, {});
    connect(RNext, &QPushButton::clicked, this, &TKaufberaterFr::NextClicked);
    connect(RBack, &QPushButton::clicked, this, &TKaufberaterFr::BackClicked);
    ShowList();
}

TKaufberaterFr::~TKaufberaterFr() = default;

void TKaufberaterFr::Init()
{
    LoadList();
}

bool TKaufberaterFr::QuestionPageShown() const
{
    return TabControl->currentWidget() == tcKB;
}

void TKaufberaterFr::ShowList()
{
    TabControl->setCurrentWidget(tcKBList);
}

void TKaufberaterFr::ShowQuestionPage()
{
    TabControl->setCurrentWidget(tcKB);
}

void TKaufberaterFr::LoadList()
{
    // The reply refills the list and Steps together, so that a row's beraternr leads to its plan.
    // Without a list from the server both stay empty.
    Call<TKaufberaterListWrapper>(
            [](int) {
                return CurrentClientModule2().GetArtikelMethodsDMClient()->KaufberaterList();
            },
            [this](TKaufberaterListWrapper *list) {
                lvkblist->BeginUpdate();
                lvkblist->ClearItems();
                Steps.clear();
                if (list)
                    for (const TKaufberater &berater : list->KaufberaterList) {
                        const int row = lvkblist->AddItem(TItemPurpose::None, berater.name);
                        QString info = berater.info;
                        info.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
                        lvkblist->SetItemData(row, QStringLiteral("Detail"), info);
                        lvkblist->SetItemData(row, QStringLiteral("beraternr"), berater.beraternr);
                        lvkblist->SetItemData(row, QStringLiteral("kaufberatertyp"),
                                              int(berater.typ));
                        Steps[berater.beraternr] = berater.steps;
                    }
                lvkblist->EndUpdate();
            },
            QString());
}

void TKaufberaterFr::ChooseAdvisor(int row)
{
    if (row < 0 || row >= lvkblist->ItemCount())
        return;
    BeraterNr = lvkblist->ItemData(row, QStringLiteral("beraternr"));
    FCurrentTyp
            = TKaufberaterTyp(lvkblist->ItemData(row, QStringLiteral("kaufberatertyp")).toInt());
    // An empty route is what asks for the first step. The old answer rows go too, so until the
    // reply comes "Weiter" finds nothing checked and puts nothing on the route.
    antwortes.clear();
    txtCaption->setText(lvkblist->Item(row).text);
    txtQuestion->clear();
    lvKaufBer->ClearItems();
    ShowQuestionPage();
    LoadBerater();
}

void TKaufberaterFr::LoadBerater(std::function<void()> afterloaded, bool answerAppended)
{
    VASSERT(!BeraterNr.isNull() && BeraterNr.isValid());
    const int nr = BeraterNr.toInt();
    // The request works on its own copy, since the member may change while the request is under
    // way, for example when the user taps "Zurück".
    const std::vector<TAntwort> route = antwortes;
    // With requests 4 and 5 both under way, the reply to 4 finds fStepRequest at 5 and is dropped,
    // afterloaded included, whichever of them arrives first.
    const int request = ++fStepRequest;
    // Lets the error handler tell whether the route still has the length it was sent with:
    // "Weiter" takes a route from 2 to 3, and a failure takes it back to 2 only if it still has 3.
    const size_t sent = route.size();
    Call<TKBObj>(
            [nr, route](int) {
                TAntwortWrapper wrapper;
                for (const TAntwort &a : route)
                    wrapper.Antworts->Add(a);
                auto res = std::make_unique<TKBObj>();
                std::unique_ptr<TArtikelRatingWrapper> artikel;
                res->val = CurrentClientModule2().GetArtikelMethodsDMClient()->Kaufberater(
                        nr, &wrapper, res->schritt, artikel);
                if (artikel)
                    res->artikellist = std::move(artikel->val);
                return res;
            },
            [this, request, afterloaded](TKBObj *res) {
                if (!res || request != fStepRequest)
                    return;
                // Any result but 0 finishes the advice; 256 too, whose lowest byte is 0.
                if (res->val != 0) {
                    // Back from the result, "Weiter" sends this same route again.
                    if (!antwortes.empty())
                        antwortes.pop_back();
                    OpenSearch(res->artikellist);
                } else if (res->schritt) {
                    // The strip gets the number from the reply, because fSchrittNr still holds the
                    // former step until RenderItems sets it.
                    RefreshSteps(res->schritt->KaufberaterSchritt.schrittnr);
                    RenderItems(res->schritt->KaufberaterSchritt);
                }
                // Comes after RenderItems, so the callback finds the new rows and the new
                // fSchrittNr. It also runs when the advice has finished and the old rows are still
                // there, which is one reason why RestoreHistory compares step numbers.
                if (afterloaded)
                    afterloaded();
            },
            [this, request, sent, answerAppended](const Exception &e) {
                // A step that did not come leaves the route as it was before "Weiter", so that
                // pressing it again sends the same route rather than a doubled answer.
                if (answerAppended && request == fStepRequest && antwortes.size() == sent)
                    antwortes.pop_back();
                ExceptionHandling(e);
            },
            QString());
}

// Serves the end result and also the articles behind a single answer. The list is copied into the
// callback, which therefore does not depend on how long the reply object or ArtikelLists keep
// theirs.
void TKaufberaterFr::OpenSearch(const std::vector<TArtikelRating> &artikel)
{
    const bool showRatings = FCurrentTyp == TKaufberaterTyp::kbtPercent;
    ArtikelSucheEntry::Open(ArtikelSucheEntry::TPlace::OnStack,
                            [artikel, showRatings](IArtikelSucheEntry &search) {
                                search.InitWith(artikel, showRatings);
                            });
}

// An advisor without a plan gets an empty bar, and a step number that is not in the plan leaves
// the labels grey and the strip unscrolled.
void TKaufberaterFr::RefreshSteps(int schrittnr)
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QLabel *current = nullptr;
    const auto plan = Steps.find(BeraterNr.toInt());
    if (plan != Steps.end())
        for (const TKaufberaterSchrittPlan &step : plan->second) {
            auto *label = new QLabel(QStringLiteral(" ") + step.name + QStringLiteral(" "), bar);
            label->setFixedWidth(kStepLabelWidth);
            label->setWordWrap(false);
            const bool isCurrent = step.schrittnr == schrittnr;
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, isCurrent ? kCurrentStepColor : kOtherStepColor);
            label->setPalette(pal);
            if (isCurrent) {
                QFont font = label->font();
                font.setBold(true);
                label->setFont(font);
                current = label;
            }
            row->addWidget(label);
        }
    row->addStretch(1);
    hsSteps->setWidget(bar); // frees the bar before
    if (current) {
        // The labels get their places when the bar is laid out, and ensureWidgetVisible needs
        // those places. The margin of 100 / 2 = 50 lets half of a neighbouring label show beside
        // the current one.
        bar->adjustSize();
        hsSteps->ensureWidgetVisible(current, kStepLabelWidth / 2, 0);
    }
}

void TKaufberaterFr::RenderItems(const TKaufberaterSchritt &schritt)
{
    lvKaufBer->BeginUpdate();
    lvKaufBer->ClearItems();
    ArtikelLists.clear();
    txtQuestion->setText(schritt.frage + QStringLiteral(" (")
                         + QString::number(schritt.artikelcount) + QStringLiteral(")"));
    ismultiselectantwort = schritt.typ == TKaufberaterAntwortTyp::katCheckboxes;
    fSchrittNr = schritt.schrittnr;
    const QPixmap unchecked = CheckBoxPicture(lvKaufBer, false);
    const QPixmap separator = SeparatorPicture();
    const QPixmap artikels
            = SourcesDM ? SourcesDM->GetSourceBitmap(QStringLiteral("list_style_numbered 48x48"))
                        : QPixmap();
    // LoadBerater has compared the request number before calling this, so the current value
    // belongs to the reply being drawn; the picture callbacks keep it to recognise their rows.
    const int step = fStepRequest;
    for (const TKaufberaterAntwort &antwort : schritt.antworten) {
        // Answers that lead to no article are left out, so a row number can differ from the index
        // in antworten: counts of 5, 0 and 3 give rows 0 and 1. That is why ArtikelLists goes by
        // row and the answer's id is stored with the row.
        if (antwort.artikelcount == 0)
            continue;
        const int row = lvKaufBer->AddItem();
        lvKaufBer->SetItemData(row, QStringLiteral("bez"),
                               QString(antwort.antwort + QStringLiteral(" (")
                                       + QString::number(antwort.artikelcount)
                                       + QStringLiteral(")")));
        lvKaufBer->SetItemData(row, QStringLiteral("antwortid"), antwort.antwortid);
        lvKaufBer->SetItemData(row, QStringLiteral("detail"), antwort.info);
        lvKaufBer->SetItemData(row, QStringLiteral("checked"), false);
        lvKaufBer->SetItemData(row, QStringLiteral("GlyphButton"), unchecked);
        ArtikelLists[row] = antwort.artikellist;
        if (antwort.artikelcount > 0) {
            lvKaufBer->SetItemData(row, QStringLiteral("imgSeparator"), separator);
            lvKaufBer->SetItemData(row, QStringLiteral("imgArtikels"), artikels);
        }
        if (!antwort.imageid.isEmpty())
            GetScaledImage(antwort.imageid, 64, 64, [this, row, step](const QImage &picture) {
                // The answers of a later step took the rows meanwhile.
                if (step != fStepRequest || row >= lvKaufBer->ItemCount() || picture.isNull())
                    return;
                lvKaufBer->SetItemData(row, QStringLiteral("img"), picture);
            });
    }
    lvKaufBer->EndUpdate();
}

bool TKaufberaterFr::IsChecked(int row) const
{
    return row >= 0 && row < lvKaufBer->ItemCount()
           && lvKaufBer->ItemData(row, QStringLiteral("checked")).toBool();
}

// Keeps the flag, which CheckedAnswers reads, and its picture in step. The row has to exist when
// checked is true: IsChecked gives false for a missing row, so the first test does not stop it.
void TKaufberaterFr::SetChecked(int row, bool checked)
{
    if (IsChecked(row) == checked)
        return;
    lvKaufBer->SetItemData(row, QStringLiteral("checked"), checked);
    lvKaufBer->SetItemData(row, QStringLiteral("GlyphButton"), CheckBoxPicture(lvKaufBer, checked));
}

std::vector<qint32> TKaufberaterFr::CheckedAnswers() const
{
    std::vector<qint32> ids;
    for (int row = 0; row < lvKaufBer->ItemCount(); ++row)
        if (IsChecked(row))
            ids.push_back(lvKaufBer->ItemData(row, QStringLiteral("antwortid")).toInt());
    return ids;
}

void TKaufberaterFr::AnswerTapped(int row, int x)
{
    if (clickexclicked || row < 0 || row >= lvKaufBer->ItemCount())
        return;
    // Stays set until the queued call runs; a second tap in that time is ignored and cannot toggle
    // the answer back.
    clickexclicked = true;
    const int request = fStepRequest;
    ThreadDM->XCall(this, [this, row, x, request] {
        // Released before the tests below, as an early return would otherwise leave the list deaf
        // to further taps.
        clickexclicked = false;
        // The tap was meant for the rows on screen when it was made. A request started since then
        // makes it void, even if the row number still exists.
        if (request != fStepRequest || row >= lvKaufBer->ItemCount())
            return;
        // In a list 400 wide, x from 350 on opens the answer's articles and leaves its check
        // alone, while 349 toggles it.
        if (x >= lvKaufBer->viewport()->width() - kArtikelPeekWidth) {
            OpenSearch(ArtikelLists[row]);
            return;
        }
        // Tapping a checked answer clears it, also in single choice, where nothing is checked
        // afterwards and "Weiter" shows its message. Checking one in single choice clears the
        // others.
        const bool checked = !IsChecked(row);
        SetChecked(row, checked);
        if (checked && !ismultiselectantwort)
            for (int other = 0; other < lvKaufBer->ItemCount(); ++other)
                if (other != row)
                    SetChecked(other, false);
    });
}

void TKaufberaterFr::NextClicked()
{
    if (!QuestionPageShown())
        return;
    TAntwort antwort;
    // fSchrittNr was set together with the rows on screen, so number and ids belong to the same
    // question: step 2 with ids 3 and 7 checked adds {2, {3, 7}}.
    antwort.schrittnr = fSchrittNr;
    antwort.antworten = CheckedAnswers();
    if (antwort.antworten.empty()) {
        Questions().ShowMessage(QStringLiteral("Keine Antworte auswählen."), QString());
        return;
    }
    // Has to be on the route before the call, because LoadBerater sends the route as it stands;
    // the flag true lets a failure take the answer off again.
    antwortes.push_back(std::move(antwort));
    LoadBerater({}, true);
}

// With an empty route there is no earlier question, and the advisor list comes back without a
// request. Otherwise the shortened route makes the server send the former question anew, and
// RestoreHistory checks its answers again.
void TKaufberaterFr::BackClicked()
{
    if (antwortes.empty()) {
        ++fStepRequest; // a step still on its way no longer belongs on screen
        antwortes.clear();
        ShowList();
        return;
    }
    // Copied, as pop_back destroys the element. Two quick taps on a route of 3 leave 1 answer on
    // it; the reply to the first tap is dropped with its callback, so just the second one's
    // answers are restored.
    const TAntwort kept = antwortes.back();
    antwortes.pop_back();
    LoadBerater([this, kept] { RestoreHistory(kept); });
}

void TKaufberaterFr::RestoreHistory(const TAntwort &kept)
{
    if (kept.schrittnr != fSchrittNr)
        return;
    // Matches by answer id and not by row, because the server builds the list anew and rows may
    // have moved. SetChecked is called directly, without the queue and the single choice rule of
    // AnswerTapped.
    for (int row = 0; row < lvKaufBer->ItemCount(); ++row) {
        const qint32 id = lvKaufBer->ItemData(row, QStringLiteral("antwortid")).toInt();
        SetChecked(row, std::find(kept.antworten.begin(), kept.antworten.end(), id)
                                != kept.antworten.end());
    }
}

void TKaufberaterFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    // On the advisor list with an empty route, handled stays as the caller set it.
    if (QuestionPageShown() || !antwortes.empty()) {
        handled = true;
        BackClicked();
    }
}

void TKaufberaterFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    // The answer text ends before the article strip at the right.
    if (TListItemObject *bez = lvKaufBer->ItemAppearance()->Find(QStringLiteral("bez"))) {
        // A list 400 wide leaves 400 - 90 - 50 - 5 = 255 for the text; below 145 the width stops
        // at 0 instead of going negative.
        bez->width = std::max(0, lvKaufBer->viewport()->width() - kTextX - kArtikelPeekWidth - 5);
        // The object was changed in place, behind the list's back, so the list has to be told.
        lvKaufBer->AppearanceChanged();
    }
}

/*
 * Shows a filterable list of tasks and opens the record of a tapped one. Menu buttons open choice
 * panels, a choice is written into the filter fields, and LoadList sends those fields to the
 * server as one request. The answer is copied into vtAufgaben, and FillList turns its rows into
 * list items that carry the task number for ListItemClick. Two choices do not load at once:
 * "Wählen" waits for a person from the staff search, and the day count waits for Return or a step
 * button. fseq numbers the requests, so a late answer cannot replace a newer one.
 */
#include "app/customers/AufgabenFr.h"

#include "api/AufgabenMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/DayNumber.h"
#include "framework/RtfToPlainText.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/VirtualTableFunctions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Fits the lowest text: "Text" starts at 44 and is 30 high, so it ends at 74 and leaves 2 below,
// like the 2 above the first line.
constexpr int kOverviewItemHeight = 76;
// Property that holds a button's choice number; PanelButtonClick reads it from the tapped choice
// and copies it to the menu button.
const char *const kTagProperty = "aufgabenTag";

// Builds the list with its three-line item look. The object names given here are the keys under
// which FillList stores its values, so a renamed object needs the same change there.
TMListView *NewOverviewList(QWidget *owner)
{
    auto *list = new TMListView(owner);
    list->setObjectName(QStringLiteral("lvAufgaben"));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    auto look = std::make_unique<TListItemAppearance>();
    look->SetItemHeight(kOverviewItemHeight);
    const auto object = [](const char *name, QPointF at, float width, float height, bool detail) {
        TListItemObject o;
        o.name = QLatin1String(name);
        o.offset = at;
        o.width = width;
        o.height = height;
        o.isDetailText = detail;
        // The subject is the one object added without the detail flag, so it keeps the default
        // font size.
        if (detail)
            o.fontSize = 10;
        return o;
    };
    // The dates and the assignees' signs stand at the right edge.
    const auto trailing = [&object](const char *name, float top, float width, float height) {
        TListItemObject o = object(name, QPointF(-10, top), width, height, true);
        o.align = TItemAlign::Trailing;
        o.textAlign = TItemAlign::Trailing;
        return o;
    };
    // Name shares its line with Datum, and Betreff shares one with NameKurz, so their widths
    // belong together: 190 is the date's 170 plus its inset of 10 plus 10 more, and 90 is the
    // sign's 70 plus the same 20.
    look->Add(object("Name", QPointF(10, 2), -190, 20, true));
    look->Add(trailing("Datum", 2, 170, 20));
    look->Add(object("Betreff", QPointF(10, 22), -90, 22, false));
    look->Add(trailing("NameKurz", 22, 70, 22));
    TListItemObject text = object("Text", QPointF(10, 44), -10, 30, true);
    text.wordWrap = true;
    text.textVerticalAlign = TItemAlign::Leading;
    look->Add(text);
    list->SetItemAppearance(std::move(look));
    return list;
}

// Formats a date field of the current row; a null date gives an empty string, so it is never
// converted to a day.
QString DateText(MemTable &rows, const char *field)
{
    const MemField &f = rows.FieldByName(QLatin1String(field));
    return f.IsNull() ? QString()
                      : DayNumber::ToDate(f.AsDateTime()).toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Turns a task's info into plain text for the list. Text without an RTF start is returned
// unchanged; otherwise everything before the marker is dropped, so "abc{\rtf1 ..." is converted
// from the brace on.
QString TAufgabenFr::InfoText(const QString &info)
{
    const int rtf = info.indexOf(QLatin1String("{\\rtf1"));
    if (rtf < 0)
        return info;
    return RtfToPlainText(info.mid(rtf));
}

// Builds the widgets without sending a request; the first load comes with Init. The menu buttons
// must exist before the panels, because AddPanel stores the button a panel belongs to and compares
// it with btnFaellig.
TAufgabenFr::TAufgabenFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("AufgabenFr"));
    const int touch = Style::Metrics().touchTarget;
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    lvAufgaben = NewOverviewList(this);
    v->addWidget(lvAufgaben, 1);
    connect(lvAufgaben, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ListItemClick(index.row()); });

    // The container sits between the list, which takes the stretch, and the bottom menu, so an
    // open panel takes its room from the list.
    auto *panels = new QWidget(this);
    auto *pv = new QVBoxLayout(panels);
    pv->setContentsMargins(0, 0, 0, 0);
    v->addWidget(panels);

    auto *menu = new QWidget(this);
    menu->setObjectName(QStringLiteral("BottomMenu"));
    auto *grid = new QGridLayout(menu);
    grid->setContentsMargins(8, 2, 8, 2);
    const auto menuButton
            = [&](int col, const char *label, const char *name, const char *caption, int tag) {
                  auto *l = new QLabel(QString::fromUtf8(label), menu);
                  l->setAlignment(Qt::AlignCenter);
                  grid->addWidget(l, 0, col);
                  auto *b = new QPushButton(QString::fromUtf8(caption), menu);
                  b->setObjectName(QLatin1String(name));
                  b->setMinimumHeight(touch);
                  b->setProperty(kTagProperty, tag);
                  grid->addWidget(b, 1, col);
                  connect(b, &QPushButton::clicked, this, [this, b] { MenuButtonClick(b); });
                  return b;
              };
    // Caption and tag of each menu button repeat one entry of its panel below, for example
    // "Abteilung" with tag 1 for the assignee. Change both places together.
    btnFaellig = menuButton(0, "Fällig", "btnFaellig", "Offene", 0);
    btnBearbeiter = menuButton(1, "Bearbeiter", "btnBearbeiter", "Abteilung", 1);
    btnAuftraggeber = menuButton(2, "Auftraggeber", "btnAuftraggeber", "Alle", 2);
    btnAnzeigen = new QPushButton(QStringLiteral("Anzeigen"), menu);
    btnAnzeigen->setObjectName(QStringLiteral("btnAnzeigen"));
    btnAnzeigen->hide();
    connect(btnAnzeigen, &QPushButton::clicked, this, &TAufgabenFr::LoadList);
    v->addWidget(menu);

    pnlFaellig
            = AddPanel("pnlFaellig", btnFaellig,
                       {{"Offene", "0"}, {"Überfällige", "1"}, {"Erledigte", "2"}, {"Alle", "3"}});
    pnlBearbeiter = AddPanel("pnlBearbeiter", btnBearbeiter,
                             {{"Ich", "0"}, {"Abteilung", "1"}, {"Alle", "2"}, {"Wählen", "3"}});
    pnlAuftraggeber = AddPanel("pnlAuftraggeber", btnAuftraggeber,
                               {{"Ich", "0"}, {"Abteilung", "1"}, {"Alle", "2"}, {"Wählen", "3"}});

    pnlOffen = new QWidget(this);
    pnlOffen->setObjectName(QStringLiteral("pnlOffen"));
    auto *ov = new QVBoxLayout(pnlOffen);
    ov->setContentsMargins(8, 4, 8, 4);
    const char *const offen[] = {"Alle", "Heute fällig", "Diese Woche fällig"};
    // Tags 0 to 2 take their caption from offen, which has just three entries; tag 3 branches off
    // before an index past its end and gets a line of its own with the day count. It must stay the
    // last one, since other methods reach it through rbOffen.last().
    for (int tag = 0; tag < 4; ++tag) {
        auto *rb = new TTouchRadio(pnlOffen);
        rb->setObjectName(QStringLiteral("rbOffen%1").arg(tag));
        rb->setMinimumHeight(touch);
        rb->setProperty(kTagProperty, tag);
        rbOffen.append(rb);
        // The start choice, set before the button reports changes.
        rb->setChecked(tag == 0);
        connect(rb, &QRadioButton::toggled, this, [this, tag](bool on) {
            if (on)
                OffenChosen(tag);
        });
        if (tag < 3) {
            rb->setText(QString::fromUtf8(offen[tag]));
            ov->addWidget(rb);
            continue;
        }
        auto *line = new QWidget(pnlOffen);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        rb->setText(QStringLiteral("In den nächsten"));
        h->addWidget(rb);
        edTage = new QLineEdit(QString::number(ftage), line);
        edTage->setObjectName(QStringLiteral("edTage"));
        edTage->setInputMethodHints(Qt::ImhDigitsOnly);
        edTage->setFixedWidth(60);
        edTage->setMinimumHeight(touch);
        h->addWidget(edTage);
        h->addWidget(new QLabel(QStringLiteral("Tagen fällig"), line), 1);
        btnMinus = new QPushButton(QStringLiteral("-"), line);
        btnMinus->setObjectName(QStringLiteral("btnMinus"));
        btnPlus = new QPushButton(QStringLiteral("+"), line);
        btnPlus->setObjectName(QStringLiteral("btnPlus"));
        for (QPushButton *b : {btnMinus, btnPlus}) {
            b->setMinimumSize(touch, touch);
            h->addWidget(b);
        }
        ov->addWidget(line);
    }
    // textEdited reports typing only, not setText, so the count written back by TageReturn and
    // TageStep does not come through here. Typing selects the day choice but loads nothing yet.
    connect(edTage, &QLineEdit::textEdited, this, [this] { rbOffen.last()->setChecked(true); });
    connect(edTage, &QLineEdit::returnPressed, this, &TAufgabenFr::TageReturn);
    connect(btnMinus, &QPushButton::clicked, this, [this] { TageStep(-1); });
    connect(btnPlus, &QPushButton::clicked, this, [this] { TageStep(1); });

    // This order is the order on screen: the open-task choices stand directly below the due panel,
    // as both can be visible together.
    for (QWidget *panel : {pnlFaellig, pnlOffen, pnlBearbeiter, pnlAuftraggeber}) {
        panel->setParent(panels);
        pv->addWidget(panel);
    }
    HidePanels();

    // LoadList empties the table before any answer has arrived, so it gets a minimal structure and
    // is opened here.
    vtAufgaben.AddField(QStringLiteral("nr"), FieldType::Integer);
    vtAufgaben.Open();
}

// Builds one row of choice buttons, each remembering its number and the menu button it acts for,
// so that PanelButtonClick can serve all three panels. The panel's first parent is the frame; the
// constructor moves it into the container.
QWidget *TAufgabenFr::AddPanel(const char *name, QPushButton *menu,
                               const QList<std::pair<const char *, const char *>> &choices)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QLatin1String(name));
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(8, 4, 8, 4);
    for (const auto &[caption, tag] : choices) {
        auto *b = new QPushButton(QString::fromUtf8(caption), panel);
        b->setObjectName(QLatin1String(name) + QLatin1Char('_') + QLatin1String(tag));
        b->setMinimumHeight(Style::Metrics().touchTarget);
        b->setProperty(kTagProperty, QByteArray(tag).toInt());
        b->setProperty("menuButton", QVariant::fromValue<QObject *>(menu));
        // Tag 3 means choosing a person in the two staff panels, but "Alle" in the due panel, so
        // that panel is left out.
        if (QByteArray(tag) == "3" && menu != btnFaellig)
            ScreenEntries::Bind(b, kPersonalSucheScreen);
        h->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { PanelButtonClick(b); });
    }
    return panel;
}

void TAufgabenFr::Init()
{
    LoadList();
}

void TAufgabenFr::HidePanels()
{
    for (QWidget *panel : {pnlFaellig, pnlOffen, pnlBearbeiter, pnlAuftraggeber})
        panel->hide();
}

// Opens the panel of the tapped menu button after closing the others. The finer choices for open
// tasks appear only while the due filter is 0, "Offene"; after picking "Offene" the user reaches
// them by tapping the menu button again, because the load closes the panels.
void TAufgabenFr::MenuButtonClick(QPushButton *menu)
{
    HidePanels();
    if (menu == btnFaellig) {
        pnlFaellig->show();
        if (ffaelligtyp == 0)
            pnlOffen->show();
    } else if (menu == btnBearbeiter) {
        pnlBearbeiter->show();
    } else if (menu == btnAuftraggeber) {
        pnlAuftraggeber->show();
    }
}

// Takes over a choice: the menu button shows its caption and icon, and the matching filter field
// gets its number.
void TAufgabenFr::PanelButtonClick(QPushButton *choice)
{
    auto *menu = qobject_cast<QPushButton *>(choice->property("menuButton").value<QObject *>());
    if (!menu)
        return;
    const int tag = choice->property(kTagProperty).toInt();
    menu->setProperty(kTagProperty, tag);
    menu->setText(choice->text());
    menu->setIcon(choice->icon());
    // Needed for "Wählen": that path opens the staff search without LoadList, which otherwise
    // closes the panels.
    choice->parentWidget()->hide();
    // Must return before the test for 3 below, because tag 3 of this menu is "Alle" and would
    // otherwise open the staff search.
    if (menu == btnFaellig) {
        ffaelligtyp = tag;
        LoadList();
        return;
    }
    (menu == btnBearbeiter ? fbearbeitertyp : fauftraggebertyp) = tag;
    if (tag == 3) {
        ChooseStaff(menu);
        return;
    }
    LoadList();
}

// Opens the staff search for the assignee or the client filter. The filter type is already 3 at
// this point; the pick adds the person's number and starts the load. Closing the search without a
// pick starts no load from here.
void TAufgabenFr::ChooseStaff(QPushButton *menu)
{
    // The pick may come after this frame is gone; the guarded pointer then reads null and the pick
    // is ignored.
    QPointer<TAufgabenFr> self(this);
    const bool bearbeiter = menu == btnBearbeiter;
    Host().Open<ISearchScreen>(kPersonalSucheScreen, [self, bearbeiter](ISearchScreen &screen) {
        // The event belongs to the staff search interface, not to the general one the screen is
        // opened with, and it is set before the search starts.
        if (auto *search = dynamic_cast<IPersonalSucheScreen *>(&screen))
            search->SetOnSelectedEvent([self, bearbeiter](const TPersonalData &data) {
                if (!self)
                    return;
                (bearbeiter ? self->fbearbeiternr : self->fauftraggebernr) = data.nr;
                self->LoadList();
            });
        screen.InitSearch(QString(), false);
    });
}

// Runs when a radio button is switched on, by a tap or by setChecked from the day count methods.
void TAufgabenFr::OffenChosen(int tag)
{
    ffaelligoffentyp = tag;
    // The day choice keeps its panel open so that the count can be entered; TageReturn or TageStep
    // loads afterwards.
    if (tag == 3)
        return;
    HidePanels();
    LoadList();
}

// Accepts the typed day count. Empty text, letters or a number too large for an int bring the
// message and put the last accepted count back; " 14 " is trimmed and accepted as 14.
void TAufgabenFr::TageReturn()
{
    bool ok = false;
    const int tage = edTage->text().trimmed().toInt(&ok);
    if (!ok) {
        Questions().ShowMessage(QStringLiteral("Bitte geben Sie nur Ziffer ein."),
                                QStringLiteral("Info"));
        edTage->setText(QString::number(ftage));
        edTage->setFocus();
        return;
    }
    ftage = tage;
    // Switching the button on sets ffaelligoffentyp to 3 through OffenChosen before the load reads
    // it. If it was already on, no signal comes, which is why the load is called here and not left
    // to the signal.
    rbOffen.last()->setChecked(true);
    LoadList();
}

// Steps from the stored count, not from the text in the edit, and loads at once: with ftage 7, a
// tap on plus shows 8 and requests 8 days.
void TAufgabenFr::TageStep(int delta)
{
    ftage += delta;
    edTage->setText(QString::number(ftage));
    rbOffen.last()->setChecked(true);
    LoadList();
}

// Requests the tasks for the current filter. Rows and items are cleared first, so the list is
// empty while the request runs and stays so if no rows come back.
void TAufgabenFr::LoadList()
{
    HidePanels();
    // Two quick changes may give 4 and then 5; when answer 4 arrives, fseq is already 5 and its
    // rows are dropped.
    const int seq = ++fseq;
    vtAufgaben.EmptyTable();
    lvAufgaben->ClearItems();
    // A copy of the filter, so changes made while the request runs do not reach it. The positions
    // are those of the arguments of Aufgaben below; reorder both or neither.
    const std::array<int, 7> filter{ffaelligtyp,   ffaelligoffentyp, ftage,          fbearbeitertyp,
                                    fbearbeiternr, fauftraggebertyp, fauftraggebernr};
    Call<MemTable>(
            [filter](int) {
                return ClientModule2->GetAufgabenMethodsDMClient()->Aufgaben(
                        filter[0], filter[1], filter[2], filter[3], filter[4], filter[5],
                        filter[6]);
            },
            [this, seq](MemTable *rows) {
                // A later load fills the list: only its rows are shown.
                if (seq != fseq)
                    return;
                rows->First();
                // The rows are copied into the frame's own table, and the list is filled from that
                // copy.
                CopyStructureAndRecordsToVirtualTable(*rows, vtAufgaben);
                FillList(vtAufgaben);
            },
            QStringLiteral("Aufgaben"));
}

// Rebuilds the items from the first row to the last, with drawing updates bracketed by BeginUpdate
// and EndUpdate. Leaving the loop early would have to pass EndUpdate too.
void TAufgabenFr::FillList(MemTable &rows)
{
    lvAufgaben->ClearItems();
    lvAufgaben->BeginUpdate();
    rows.First();
    while (!rows.Eof()) {
        // Reads from the row the table stands on, so it must be used before Next.
        const auto text = [&rows](const char *field) {
            return rows.FieldByName(QLatin1String(field)).AsString();
        };
        const int index = lvAufgaben->AddItem(TItemPurpose::None, text("bez"));
        lvAufgaben->SetItemData(index, QStringLiteral("Name"),
                                QString(text("anlegername") + QStringLiteral(" (") + text("anleger")
                                        + QLatin1Char(')')));
        // The separator is written even when a date is missing: a task without a due date shows as
        // "01.03.2024 - ".
        lvAufgaben->SetItemData(index, QStringLiteral("Datum"),
                                QString(DateText(rows, "beginn") + QStringLiteral(" - ")
                                        + DateText(rows, "faelligkeit")));
        lvAufgaben->SetItemData(index, QStringLiteral("Betreff"), text("bez"));
        lvAufgaben->SetItemData(index, QStringLiteral("Text"), InfoText(text("info")));
        lvAufgaben->SetItemData(index, QStringLiteral("NameKurz"), text("nameskuerzel"));
        // No object of the item look has this name; the number is stored for ListItemClick, which
        // thus needs no matching row in vtAufgaben.
        lvAufgaben->SetItemData(index, QStringLiteral("nr"),
                                rows.FieldByName(QStringLiteral("nr")).AsInteger());
        rows.Next();
    }
    lvAufgaben->EndUpdate();
}

// Opens the tapped task by the number stored in its item. An index outside the list, or a detail
// screen that is not offered, makes the tap do nothing.
void TAufgabenFr::ListItemClick(int index)
{
    if (index < 0 || index >= lvAufgaben->ItemCount()
        || !ScreenEntries::Offered(kAufgabenDetailScreen))
        return;
    const int nr = lvAufgaben->ItemData(index, QStringLiteral("nr")).toInt();
    // No save event: changes made there show on the next load.
    Host().Open<IAufgabenDetailScreen>(kAufgabenDetailScreen,
                                       [nr](IAufgabenDetailScreen &record) { record.Init(nr); });
}

// The order card's editing: the edits and search buttons of the rows, the pick lists behind
// them, the checks before saving and the two save paths.

#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/workshop/WerkstattDetailFr.h"
#include "app/workshop/WerkstattFieldList.h"
#include "doors/articles/ArtikelPicker.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/blocks/pickers/FilialePickerFr.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/PopupBox.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"
#include "shared/WerkstattDSShared.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The rows the user changes: the field a typed edit writes (none for a row that is only picked),
// whether it has a search button, whether it is a memo.
struct TEditDef
{
    const char *row;
    // Set for picked rows as well: RefreshEditors reads the text to show from this field, while
    // typed edits and memos also write to it.
    const char *field;
    bool typed;
    bool search;
    // BuildEditors tests this first. A memo row gets neither a line edit nor a search button,
    // whatever typed and search say.
    bool memo = false;
};

// A row marked for search also needs a branch in SearchClicked, or its button does nothing.
// Example: lbiFabrikat is typed and searchable, so it gets an edit and a button; lbiKundNr is
// searchable but not typed, so it gets a label and a button.
const TEditDef kEditRows[] = {
        {"lbiKundNr", "kundnr", false, true},
        {"lbiAuftraggeber", "auftragg", true, false},
        {"lbiAnsprech", "completeansprechname", false, true},
        {"lbiFabrikat", "fabrikat", true, true},
        {"lbiArtBez", "artikel", true, true},
        {"lbiGerNr", "gernr", true, false},
        {"lbiZubehoer", "zubehoer", true, true},
        {"lbiAnnehmer", "annehmer", false, true},
        {"lbiTechniker", "techniker", false, true},
        {"lbiFiliale", "filialebez", false, true},
        {"lbiFehler", "fehlerinfo", true, false, true},
        {"lbiBemerkung", "bemerkung", true, false},
        {"lbiStatus", "statusbez", false, true},
        {"lbiProtokoll", "protokol", true, false, true},
};

// One fixed width for the captions, so that the values beside them start at the same position in
// each row.
constexpr int kCaptionWidth = 120;

} // namespace

// Lays a widget over the list items named in kEditRows and registers its parts by row name in
// fedits, fmemos, fsearch and feditRows, which the other methods use for lookup. frows, the
// buttons, the lists and the tabs must exist before this runs.
void TWerkstattDetailFr::BuildEditors()
{
    for (const TEditDef &def : kEditRows) {
        const QString name = QLatin1String(def.row);
        QListWidgetItem *item = frows.value(name);
        if (!item)
            continue;
        auto *row = new QWidget(ListBox1);
        row->setObjectName(QStringLiteral("row_") + name);
        // An item widget is drawn over the item's own text. Without a filled background that text
        // would show through behind the caption.
        row->setAutoFillBackground(true);
        auto *caption = new TElidedLabel(item->text(), row);
        caption->setFixedWidth(kCaptionWidth);
        if (def.memo) {
            auto *column = new QVBoxLayout(row);
            column->setContentsMargins(8, 2, 8, 2);
            column->setSpacing(0);
            column->addWidget(caption);
            auto *memo = new QTextEdit(row);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memo->setObjectName(QStringLiteral("memo_") + name);
            // The field stores plain text, so pasted formatting is dropped on entry.
            memo->setAcceptRichText(false);
            column->addWidget(memo, 1);
            const QString field = QLatin1String(def.field);
            // QTextEdit has no signal for user input alone; textChanged also fires when the
            // program sets the text. The checks inside therefore drop changes made while reading
            // and text equal to what the field already holds.
            connect(memo, &QTextEdit::textChanged, this, [this, memo, field] {
                if (GetCurrentMode() == TCurrentMode::Normal || memo->isReadOnly())
                    return;
                // The comparison needs a current record. With an empty table it is skipped and the
                // text goes on to VTDataEdit.
                const MemField *f = vtData.FindField(field);
                if (!f || (!vtData.IsEmpty() && f->AsString() == memo->toPlainText()))
                    return;
                VTDataEdit([this, memo, field] {
                    vtData.FieldByName(field).SetAsString(memo->toPlainText());
                });
            });
            fmemos.insert(name, memo);
        } else {
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(8, 0, 8, 0);
            line->addWidget(caption);
            if (def.typed) {
                auto *edit = new TLBEdit(row);
                edit->setObjectName(QStringLiteral("edit_") + name);
                edit->setMinimumHeight(Style::Metrics().touchTarget);
                line->addWidget(edit, 1);
                const QString field = QLatin1String(def.field);
                // Only what the user typed is written: an untouched empty field keeps its null.
                connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
                    VTDataEdit(
                            [this, field, text] { vtData.FieldByName(field).SetAsString(text); });
                });
                fedits.insert(name, edit);
            } else {
                auto *value = new TElidedLabel(row);
                // RefreshEditors finds the label by this object name, since labels are kept in no
                // map of their own. Change the prefix in both places or picked rows stay blank.
                value->setObjectName(QStringLiteral("value_") + name);
                value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
                line->addWidget(value, 1);
            }
            if (def.search) {
                auto *button = new TLBOnlyEditButton(row);
                button->setObjectName(QStringLiteral("search_") + name);
                button->setText(QStringLiteral("Suche"));
                button->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
                line->addWidget(button);
                // The row name is captured by value and is what SearchClicked uses to choose the
                // picker.
                connect(button, &QPushButton::clicked, this, [this, name] { SearchClicked(name); });
                fsearch.insert(name, button);
            }
        }
        // RefreshEditors reads the field name back from this property, so it needs no access to
        // the table above.
        row->setProperty("field", QLatin1String(def.field));
        item->setData(kEditRowRole, true);
        ListBox1->setItemWidget(item, row);
        feditRows.insert(name, row);
    }
    // The customer-record buttons sit in their rows.
    for (const auto &[rowName, button] :
         {std::pair{"lbiKundNr", btnKundenDetail}, std::pair{"lbiAnsprech", btnKundenAnsprech}}) {
        // Both rows must have been built by the loop above, and as non-memo rows: the cast below
        // relies on their horizontal layout.
        QWidget *row = feditRows.value(QLatin1String(rowName));
        button->setParent(row);
        button->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
        // Position 2 lies behind the caption (0) and the value label (1) and pushes the search
        // button to the right.
        static_cast<QHBoxLayout *>(row->layout())->insertWidget(2, button);
    }
    // The delivery address's customer button sits on its group's header, which shows exactly
    // when the order has a delivery address.
    if (QListWidgetItem *header = Row(QStringLiteral("Lieferadresse"))) {
        auto *row = new QWidget(ListBox1);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 0, 8, 0);
        auto *caption = new TElidedLabel(header->text(), row);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        // The stretch of 1 lets the caption take the free width, which keeps the button at the far
        // end.
        line->addWidget(caption, 1);
        btnLAKundenDetail->setParent(row);
        btnLAKundenDetail->setMinimumSize(Style::Metrics().touchTarget,
                                          Style::Metrics().touchTarget);
        line->addWidget(btnLAKundenDetail);
        header->setData(kEditRowRole, true);
        ListBox1->setItemWidget(header, row);
    }
    edFabrikatSuche = new QLineEdit(tiFabrikat);
    edFabrikatSuche->setObjectName(QStringLiteral("edFabrikatSuche"));
    edFabrikatSuche->setPlaceholderText(QStringLiteral("Suche"));
    edFabrikatSuche->setClearButtonEnabled(true);
    edFabrikatSuche->setMinimumHeight(Style::Metrics().touchTarget);
    // The cast relies on the tab having a vertical layout; position 0 puts the search box above
    // the list.
    static_cast<QVBoxLayout *>(tiFabrikat->layout())->insertWidget(0, edFabrikatSuche);
    // Listens to textChanged and not textEdited, so that clearing the box from code in TabChanged
    // resets the filter too.
    connect(edFabrikatSuche, &QLineEdit::textChanged, this, &TWerkstattDetailFr::FilterFabrikat);

    // The six lists share one handler, and the captured pointer tells it which list was tapped.
    // liRepart is a plain QListWidget and has its own.
    for (TMListView *list :
         {lvAuftragTypen, lvGeraete, lvZubehor, lvFabrikat, lvAnsprech, lvStatus})
        connect(list, &QListView::clicked, this,
                [this, list](const QModelIndex &index) { PickListTapped(list, index.row()); });
    connect(liRepart, &QListWidget::itemClicked, this, &TWerkstattDetailFr::RepartTapped);
    // Runs for a tab chosen by the user and for one set through SlideTo, so the buttons follow the
    // visible tab either way.
    connect(tcMain, &QTabWidget::currentChanged, this, [this] { TabChanged(); });
}

// Gives null for a row without a search button, memos included.
QPushButton *TWerkstattDetailFr::SearchButton(const QString &name) const
{
    return fsearch.value(name);
}

// Gives null for memo rows and for rows that are only picked.
QLineEdit *TWerkstattDetailFr::RowEdit(const QString &name) const
{
    return fedits.value(name);
}

// Gives null for a row that is not a memo.
QTextEdit *TWerkstattDetailFr::RowMemo(const QString &name) const
{
    return fmemos.value(name);
}

// Copies the current record into the row widgets without writing anything back: setText on a line
// edit does not emit textEdited, and the memos are silenced while they are filled.
void TWerkstattDetailFr::RefreshEditors()
{
    for (auto it = feditRows.cbegin(); it != feditRows.cend(); ++it) {
        const QString field = it.value()->property("field").toString();
        // An empty table, an unknown field and a null value all end up as empty text, so nothing
        // of a previous record stays on display.
        const MemField *f = vtData.IsEmpty() ? nullptr : vtData.FindField(field);
        const QString text = f && !f->IsNull() ? f->AsString() : QString();
        if (QLineEdit *edit = fedits.value(it.key())) {
            // Equal text is left alone, because setText would move the cursor to the end and drop
            // the undo history.
            if (edit->text() != text)
                edit->setText(text);
        } else if (QTextEdit *memo = fmemos.value(it.key())) {
            if (memo->toPlainText() != text) {
                // Without the blocker, setPlainText would emit textChanged and run the handler
                // that writes memo text into the record.
                const QSignalBlocker quiet(memo);
                memo->setPlainText(text);
            }
        } else if (auto *value
                   = it.value()->findChild<QLabel *>(QStringLiteral("value_") + it.key())) {
            value->setText(text);
        }
    }
}

// Edits and memos stay visible in both states and merely become read-only; the search buttons
// disappear. DoModeChanged calls this on a change of mode.
void TWerkstattDetailFr::ShowEditors(bool editing)
{
    // Read-only also stops the memo's change handler, which tests this flag before it writes.
    for (QTextEdit *memo : std::as_const(fmemos))
        memo->setReadOnly(!editing);
    // Read, the typed values look like the other rows' values.
    for (QLineEdit *edit : std::as_const(fedits)) {
        edit->setReadOnly(!editing);
        edit->setFrame(editing);
        edit->setAlignment(editing ? Qt::AlignLeading | Qt::AlignVCenter
                                   : Qt::AlignTrailing | Qt::AlignVCenter);
    }
    for (QPushButton *button : std::as_const(fsearch))
        button->setVisible(editing);
}

// A null variant clears the field, which is how callers remove a value, as CustomerChosen does
// with the contact person. The table must already accept changes: callers wrap this in VTDataEdit
// or, like DoModeChanged, check the table's state first.
void TWerkstattDetailFr::SetField(const char *field, const QVariant &value)
{
    MemField &f = vtData.FieldByName(QLatin1String(field));
    if (value.isNull())
        f.Clear();
    else
        f.SetAsVariant(value);
}

void TWerkstattDetailFr::DoModeChanged()
{
    const TCurrentMode mode = GetCurrentMode();
    const bool normal = mode == TCurrentMode::Normal;
    // The flag covers status picks made since the last mode change. The save methods read it
    // before they switch the mode, so the reset here comes after its use.
    FIsStatusChanged = false;
    PnlSummary->setVisible(normal);
    btnKundenDetail->setVisible(normal);
    btnKundenAnsprech->setVisible(normal);
    // These two rows are not in kEditRows, so ShowEditors has no search button to show for them;
    // their mark in the list follows the mode instead.
    for (const char *name : {"lbiGeraetart", "lbiRepArt"}) {
        if (QListWidgetItem *row = frows.value(QLatin1String(name))) {
            if (normal)
                ItemNone(row);
            else
                ItemMore(row);
        }
    }
    ShowEditors(!normal);
    // Hidden while a new order is entered and shown again in the other modes.
    for (const char *name : {"lbiFakturierung", "lbiDatum"})
        if (QListWidgetItem *row = frows.value(QLatin1String(name)))
            row->setHidden(mode == TCurrentMode::Insert);
    if (mode == TCurrentMode::Insert) {
        lblRepNr->setText(QStringLiteral("REP.-NR.: "));
        // SetField writes straight to the table here, so the defaults are filled in only when a
        // record is already open for changes.
        if (vtData.State() == TableState::Edit || vtData.State() == TableState::Insert) {
            if (DAAL) {
                SetField("filiale", DAAL->GetCurrentFiliale());
                SetField("filialebez", DAAL->GetFirmaLagerBez());
                SetField("lager", DAAL->GetCurrentLager());
                if (const TCommonInfo *info = DAAL->GetCommonInfo()) {
                    const QVariant nr
                            = info->personalnr ? info->personalnr->GetAsVariant() : QVariant();
                    // Number and name are set together or not at all, so a name cannot appear
                    // without the staff number it belongs to.
                    if (!nr.isNull()) {
                        SetField("annehmernr", nr);
                        SetField("annehmer", info->personalname);
                    }
                }
            }
        }
        // Brings the defaults just written into the rows.
        ShowRecord();
    }
    btnBelegHinzu->setVisible(mode == TCurrentMode::Editing);
    btnBelegHinzu->setEnabled(true);
    // The buttons depend on mode and tab together, so a mode change has to evaluate them again
    // even when the tab stays the same.
    TabChanged();
}

// Sets the four command buttons from mode and tab. On the main tab, reading offers New and, if
// allowed, Edit, while editing offers Apply and Cancel. On another tab, such as a pick list, all
// four are hidden.
void TWerkstattDetailFr::TabChanged()
{
    const bool main = tcMain->currentWidget() == tiMain;
    const bool normal = GetCurrentMode() == TCurrentMode::Normal;
    btnNew->setVisible(normal && main);
    btnEdit->setVisible(normal && main && IsEditModeEnabled());
    btnApply->setVisible(!normal && main);
    btnCancel->setVisible(!normal && main);
    // Each visit starts with the full list: clearing a leftover text emits textChanged, and
    // FilterFabrikat then shows the hidden rows again.
    if (tcMain->currentWidget() == tiFabrikat)
        edFabrikatSuche->clear();
    if (mvPrint && !main)
        mvPrint->hide();
}

void TWerkstattDetailFr::SlideTo(QWidget *tab)
{
    // The slide is the tab control's change; the card has no animation of its own to wait for.
    tcMain->setCurrentWidget(tab);
}

// Appends one item per row and does not empty the list, so callers clear it where old items may
// remain. Each pair in data names the key on the list item, then the table field it comes from:
// {"nr", "atyp"} stores the atyp value under "nr". With null rows the list stays as it is.
void TWerkstattDetailFr::FillList(TMListView *list, MemTable *rows, const char *textField,
                                  const std::vector<std::pair<const char *, const char *>> &data)
{
    if (!rows)
        return;
    list->BeginUpdate();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int i = list->AddItem(TItemPurpose::None,
                                    rows->FieldByName(QLatin1String(textField)).AsString());
        for (const auto &[key, field] : data)
            list->SetItemData(i, QLatin1String(key),
                              rows->FieldByName(QLatin1String(field)).AsVariant());
    }
    list->EndUpdate();
}

// Keeps rows that contain the text, ignoring case; an empty text shows them all. Rows are hidden,
// not removed, so indexes stay valid for PickListTapped. Example: with "Cd" at 0 and "Abc" at 1,
// typing "ab" hides 0, and tapping the remaining row still reports 1.
void TWerkstattDetailFr::FilterFabrikat(const QString &text)
{
    for (int i = 0; i < lvFabrikat->ItemCount(); ++i)
        lvFabrikat->setRowHidden(
                i,
                !text.isEmpty() && !lvFabrikat->Item(i).text.contains(text, Qt::CaseInsensitive));
}

// Chooses the source by row name: a separate picker screen for customer, article, staff and
// branch, or a tab of this card for contact, make, accessories and status. Picker results are
// written in the callbacks here, tab results in PickListTapped.
void TWerkstattDetailFr::SearchClicked(const QString &name)
{
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    // Replies and picker callbacks can arrive after this card is gone. The pointer then turns
    // null, so the callbacks test it before touching the card.
    QPointer<TWerkstattDetailFr> self(this);
    if (name == QLatin1String("lbiKundNr")) {
        OpenKundenPicker(Host(), [self](IKundenSucheScreen &search) {
            search.SetOnSelectedEvent([self](const TKundeData &kunde) {
                if (self)
                    self->CustomerChosen(kunde);
            });
            search.InitSearch(QString(), false);
        });
    } else if (name == QLatin1String("lbiAnsprech")) {
        // The contacts are kept for the current customer, and CustomerChosen empties the list to
        // force a reload. An empty reply leaves the count at 0, so the next tap asks again.
        if (lvAnsprech->ItemCount() == 0) {
            // Read before the call and captured by value, so the request does not touch the record
            // itself.
            const int kundnr = Value("kundnr").toInt();
            Call<MemTable>(
                    [kundnr](int) {
                        return ClientModule2->GetKundeMethodsDMClient()->AnsprechpartnerList(
                                kundnr);
                    },
                    [self](MemTable *rows) {
                        if (!self || !rows)
                            return;
                        // Two quick taps can both find the list empty and start two calls.
                        // Clearing here keeps the second reply from doubling the entries.
                        self->lvAnsprech->ClearItems();
                        self->lvAnsprech->BeginUpdate();
                        for (rows->First(); !rows->Eof(); rows->Next()) {
                            const QString vorname
                                    = rows->FieldByName(QStringLiteral("vorname")).AsString();
                            const QString nachname
                                    = rows->FieldByName(QStringLiteral("name")).AsString();
                            // The two-argument arg() fills both places in one pass, so a percent
                            // sign in a name is not taken for a placeholder. "Eva" and "Muster"
                            // become "Eva Muster"; the parts are stored separately below because
                            // the record has a field for each.
                            const int i = self->lvAnsprech->AddItem(
                                    TItemPurpose::None,
                                    QStringLiteral("%1 %2").arg(vorname, nachname));
                            self->lvAnsprech->SetItemData(
                                    i, QStringLiteral("nr"),
                                    rows->FieldByName(QStringLiteral("ansprechnr")).AsVariant());
                            self->lvAnsprech->SetItemData(i, QStringLiteral("vorname"), vorname);
                            self->lvAnsprech->SetItemData(i, QStringLiteral("name"), nachname);
                        }
                        self->lvAnsprech->EndUpdate();
                        self->SlideTo(self->tiAnsprech);
                    },
                    QString());
        } else {
            SlideTo(tiAnsprech);
        }
    } else if (name == QLatin1String("lbiFabrikat")) {
        // Loaded on the first tap and reused afterwards, since the list does not depend on the
        // customer.
        if (lvFabrikat->ItemCount() == 0) {
            Call<MemTable>(
                    [](int) { return ClientModule2->GetWerkstattMethodsDMClient()->Fabrikat(); },
                    [self](MemTable *rows) {
                        if (!self)
                            return;
                        self->FillList(self->lvFabrikat, rows, "fabrikat", {});
                        self->SlideTo(self->tiFabrikat);
                    },
                    QString());
        } else {
            SlideTo(tiFabrikat);
        }
    } else if (name == QLatin1String("lbiArtBez")) {
        ArtikelPicker::Open(Host(), [self](IArtikelPicker &picker) {
            picker.SetDetailOnSelect(false);
            picker.SetOnArtikelSelected([self](IArtikelPicker &frm, int) {
                TArtikelItemData data;
                // If the picker yields no item data, the record stays unchanged, but the search is
                // still closed below.
                if (self && frm.TryGetItemData(data)) {
                    self->VTDataEdit([&] {
                        self->SetField("fabrikat", data.fabrikat);
                        self->SetField("artnr", data.artnr);
                        self->SetField("artikel", data.artbez);
                    });
                    self->ShowRecord();
                }
                // The search stays open after a pick: this card closes it in any case.
                if (Host().CurrentFrame() == frm.Screen())
                    Host().CloseFree();
            });
            picker.Init(QString());
        });
    } else if (name == QLatin1String("lbiZubehoer")) {
        // The tab opens at once and fills when the reply arrives. The list is cleared and loaded
        // again on each tap.
        SlideTo(tiZubehor);
        lvZubehor->ClearItems();
        Call<MemTable>([](int) { return ClientModule2->GetWerkstattMethodsDMClient()->Zubehoer(); },
                       [self](MemTable *rows) {
                           if (self)
                               self->FillList(self->lvZubehor, rows, "Bemerkung", {});
                       },
                       QStringLiteral("zubehor"));
    } else if (name == QLatin1String("lbiAnnehmer") || name == QLatin1String("lbiTechniker")) {
        // Both staff rows share the search; the flag selects the pair of fields. True writes
        // annehmernr and annehmer, false writes technikernr and techniker.
        const bool annehmer = name == QLatin1String("lbiAnnehmer");
        // Without the screen's access check on purpose: assigning staff to an order is no
        // look into the staff records.
        Host().OpenFrame(
                kPersonalSucheScreen.ClassName(),
                [self, annehmer](TServicesFr *screen) {
                    auto *search = dynamic_cast<IPersonalSucheScreen *>(screen);
                    if (!search)
                        return;
                    search->SetOnSelectedEvent([self, annehmer](const TPersonalData &p) {
                        if (!self)
                            return;
                        self->VTDataEdit([&] {
                            self->SetField(annehmer ? "annehmernr" : "technikernr", p.nr);
                            self->SetField(annehmer ? "annehmer" : "techniker", p.komplettname);
                        });
                        self->ShowRecord();
                    });
                    search->InitSearch(QString(), false);
                },
                false);
    } else if (name == QLatin1String("lbiFiliale")) {
        Host().OpenFrame(QString::fromLatin1(TFilialePickerFr::staticMetaObject.className()),
                         [self](TServicesFr *screen) {
                             auto *picker = qobject_cast<TFilialePickerFr *>(screen);
                             if (!picker)
                                 return;
                             // The handler is stored in the picker itself, so it refers to the
                             // picker through a guarded pointer and closes the screen only if that
                             // picker still exists and is in front.
                             QPointer<TFilialePickerFr> guard(picker);
                             picker->OnSelectedItem
                                     = [self, guard](int fil, int lager, const QString &bez) {
                                           if (self) {
                                               // Branch, store and name are written in one edit,
                                               // because one pick determines all three.
                                               self->VTDataEdit([&] {
                                                   self->SetField("filiale", fil);
                                                   self->SetField("lager", lager);
                                                   self->SetField("filialebez", bez);
                                               });
                                               self->ShowRecord();
                                           }
                                           if (guard && Host().CurrentFrame() == guard)
                                               Host().CloseFree();
                                       };
                             picker->Init();
                         });
    } else if (name == QLatin1String("lbiStatus")) {
        if (lvStatus->ItemCount() == 0) {
            Call<MemTable>(
                    [](int) { return ClientModule2->GetWerkstattMethodsDMClient()->Status(); },
                    [self](MemTable *rows) {
                        if (!self)
                            return;
                        // The item shows the description and carries the status value beside it;
                        // PickListTapped writes both into the record.
                        self->FillList(self->lvStatus, rows, "bez", {{"status", "status"}});
                        self->SlideTo(self->tiStatus);
                    },
                    QString());
        } else {
            SlideTo(tiStatus);
        }
    }
}

// Takes the customer's number, name and address into the order in one edit, then resets what
// belonged to the previous customer.
void TWerkstattDetailFr::CustomerChosen(const TKundeData &kunde)
{
    VTDataEdit([&] {
        SetField("kundnr", kunde.nr);
        SetField("name", kunde.name);
        SetField("vorname", kunde.vorname);
        SetField("ort", kunde.ort);
        SetField("land", kunde.land);
        SetField("plz", kunde.plz);
        SetField("strasse", kunde.strasse);
        // The old customer's contact person is no contact of the new one.
        SetField("kundansprechnr", QVariant());
        SetField("ansprechvorname", QVariant());
        SetField("ansprechname", QVariant());
    });
    // An empty list makes the next contact search load the new customer's contacts; otherwise the
    // old ones would be offered.
    lvAnsprech->ClearItems();
    ShowRecord();
}

// Starts a pick in two steps: first the order type, then the kinds of device for that type. The
// second list is requested by PickListTapped once a type is tapped.
void TWerkstattDetailFr::OpenGeraete()
{
    lvAuftragTypen->ClearItems();
    tcMain->setCurrentWidget(tiGeraete);
    // The inner tabs may still stand on the second step from an earlier visit that was left there.
    tcGeraeteInner->setCurrentWidget(tiGeraeteSub1);
    QPointer<TWerkstattDetailFr> self(this);
    Call<MemTable>(
            [](int) { return ClientModule2->GetWerkstattMethodsDMClient()->Auftragstypen(); },
            [self](MemTable *rows) {
                if (self)
                    self->FillList(self->lvAuftragTypen, rows, "bez", {{"nr", "atyp"}});
            },
            QStringLiteral("auftragtyp"));
}

// Writes the tapped entry into the record and returns to the main tab. The order types are the
// exception: they lead on to the second step and leave the method early.
void TWerkstattDetailFr::PickListTapped(TMListView *list, int index)
{
    // An invalid model index reports row -1, which this check turns away along with rows past the
    // end.
    if (!list || index < 0 || index >= list->ItemCount())
        return;
    const QString text = list->Item(index).text;
    auto data = [list, index](const char *key) {
        return list->ItemData(index, QLatin1String(key));
    };
    if (list == lvAuftragTypen) {
        const int atyp = data("nr").toInt();
        // The type is written at the first step already, so it stays in the record even if no kind
        // of device is chosen afterwards.
        VTDataEdit([&] { SetField("atyp", atyp); });
        tcGeraeteInner->setCurrentWidget(tiGeraeteSub2);
        lvGeraete->ClearItems();
        QPointer<TWerkstattDetailFr> self(this);
        Call<MemTable>(
                [atyp](int) { return ClientModule2->GetWerkstattMethodsDMClient()->Getart(atyp); },
                [self](MemTable *rows) {
                    if (!self)
                        return;
                    // Cleared again when the reply arrives, so that replies to two quick taps do
                    // not add up in one list.
                    self->lvGeraete->ClearItems();
                    // This entry gets no "nr", which is how the lvGeraete branch recognises it.
                    self->lvGeraete->AddItem(TItemPurpose::None, QStringLiteral("Ohne"));
                    self->FillList(self->lvGeraete, rows, "geraeteart", {{"nr", "gerartnr"}});
                },
                QString());
        return;
    }
    if (list == lvGeraete) {
        const QVariant nr = data("nr");
        VTDataEdit([&] {
            // A listed kind brings its number and text. "Ohne" has no number, so gerartnr is
            // cleared and the word itself is not stored as the kind.
            SetField("gerartnr", nr.isValid() ? nr : QVariant());
            SetField("geraeteart", nr.isValid() ? text : QString());
        });
        tcGeraeteInner->setCurrentWidget(tiGeraeteSub1);
    } else if (list == lvZubehor) {
        VTDataEdit([&] { SetField("zubehoer", text); });
    } else if (list == lvFabrikat) {
        VTDataEdit([&] { SetField("fabrikat", text); });
    } else if (list == lvAnsprech) {
        VTDataEdit([&] {
            SetField("ansprechvorname", data("vorname"));
            SetField("ansprechname", data("name"));
            SetField("kundansprechnr", data("nr"));
        });
    } else if (list == lvStatus) {
        VTDataEdit([&] {
            SetField("status", data("status"));
            SetField("statusbez", text);
        });
        // Marks the pick itself, even if the same status is chosen again. The field list built on
        // saving receives this flag.
        FIsStatusChanged = true;
    } else {
        return;
    }
    ShowRecord();
    SlideTo(tiMain);
}

// Stores the value kept under the item's user role, not the text on display.
void TWerkstattDetailFr::RepartTapped(QListWidgetItem *item)
{
    if (!item)
        return;
    VTDataEdit([&] { SetField("repart", item->data(Qt::UserRole).toString()); });
    ShowRecord();
    SlideTo(tiMain);
}

// Stops at the first field that is null, so the user sees one message at a time. Example: with
// atyp and kundnr both null, only the message for atyp appears.
bool TWerkstattDetailFr::Validated()
{
    const struct
    {
        const char *field;
        const char *message;
    } checks[] = {{"atyp", "Gerätart ist leer."},
                  {"filiale", "Filiale ist leer."},
                  {"kundnr", "Kunde ist leer."}};
    for (const auto &c : checks) {
        if (Value(c.field).isNull()) {
            // The messages are plain char literals with an umlaut among them, hence the explicit
            // decoding as UTF-8.
            Questions().ShowMessage(QString::fromUtf8(c.message), QStringLiteral("Info"));
            return false;
        }
    }
    return true;
}

void TWerkstattDetailFr::DoApplyClick()
{
    // One save at a time: a second tap while the first waits would create a second order.
    if (fSaving)
        return;
    TCRUDFr::DoApplyClick();
    if (!Validated())
        return;
    // In Normal mode neither save is started.
    if (GetCurrentMode() == TCurrentMode::Insert)
        ProcessInsert();
    else if (GetCurrentMode() == TCurrentMode::Editing)
        ProcessEdit();
}

// Creates the order from the current record and, on success, reopens the card with the number the
// server returned. On failure the card stays in Insert mode with its values.
void TWerkstattDetailFr::ProcessInsert()
{
    // The values are collected before the call starts, so the request works on its own copy of the
    // field list. Shared ownership keeps the editor alive until the call has finished with it.
    auto editor = std::shared_ptr<TWerkstattFieldsEditor>(
            WerkstattFieldList::Editor(WerkstattFieldList::Build(
                    vtData, true, FIsStatusChanged, DayNumber::FromDate(QDate::currentDate()))));
    // Set after the field list is built, so an exception thrown while building cannot leave the
    // card locked. Both callbacks reset it.
    fSaving = true;
    QPointer<TWerkstattDetailFr> self(this);
    Call<int>(
            [editor](int) {
                return std::make_unique<int>(
                        ClientModule2->GetWerkstattMethodsDMClient()->CreateWerkstatt(
                                editor.get(), nullptr, nullptr, 0));
            },
            [self](int *repnr) {
                if (!self)
                    return;
                // Reset before the result is checked; otherwise a reply without a number would
                // block further saves and Cancel.
                self->fSaving = false;
                if (!repnr)
                    return;
                // The number is entered and posted while the card is still in Insert mode; then
                // the mode changes and Init opens the order by that number. If the call returns
                // 4711, repnr becomes 4711 and Init(4711) follows.
                self->VTDataEdit([&] { self->SetField("repnr", *repnr); });
                self->vtData.Post();
                self->SetCurrentMode(TCurrentMode::Normal);
                self->Init(*repnr);
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fSaving = false;
                self->ExceptionHandling(e);
                // Opens the record for changes again, so the user can correct the entries and
                // press Apply once more.
                self->vtData.Edit();
            },
            QString());
}

// Saves the changes to an existing order and reads it again afterwards. Unlike ProcessInsert it
// passes false and 0 to the field list, not true and today's day number.
void TWerkstattDetailFr::ProcessEdit()
{
    auto editor = std::shared_ptr<TWerkstattFieldsEditor>(WerkstattFieldList::Editor(
            WerkstattFieldList::Build(vtData, false, FIsStatusChanged, 0)));
    const int repnr = Value("repnr").toInt();
    fSaving = true;
    QPointer<TWerkstattDetailFr> self(this);
    Call<bool>(
            [repnr, editor](int) {
                ClientModule2->GetWerkstattMethodsDMClient()->EditWerkstatt(repnr, editor.get());
                // The value carries no information; it gives Call<bool> a result to deliver. A
                // failed save arrives as an exception in the other callback.
                return std::make_unique<bool>(true);
            },
            [self](bool *) {
                if (!self)
                    return;
                self->fSaving = false;
                self->SetCurrentMode(TCurrentMode::Normal);
                // Emptied before LoadData, so that no row from before the save is left in it when
                // the order is read again.
                self->vtOriginalData.EmptyTable();
                self->LoadData();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fSaving = false;
                self->ExceptionHandling(e);
                // The refused values are not saved: the card stays in editing with them, so
                // they neither look saved nor get lost.
                self->vtData.Edit();
            },
            QString());
}

void TWerkstattDetailFr::DoCancelClick()
{
    // While a save is under way Cancel does nothing, because the reply still expects the card in
    // the mode and with the record it was sent from.
    if (fSaving)
        return;
    // Remembered before the base class handles the cancel, since the mode may be a different one
    // afterwards.
    const bool insert = GetCurrentMode() == TCurrentMode::Insert;
    TCRUDFr::DoCancelClick();
    // A cancelled edit leaves an existing order on the card, so its rows are drawn again from the
    // record.
    if (!insert) {
        ShowRecord();
        btnNew->setVisible(tcMain->currentWidget() == tiMain);
    }
}

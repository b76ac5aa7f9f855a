/*
 * Loads the standard texts once, keeps them in vtTextBausteine and offers them through two routes
 * into one editable memo. Each snippet item carries its position in that vector, so the full list
 * and the department's short list share SnippetTapped. Init may be called again to change the
 * mode; it reloads only if no snippets have been stored and no request is running.
 */
#include "app/customers/TextBausteinFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "app/customers/EmailSendungRules.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The record number of the snippet an item stands for.
constexpr int kVtIndexRole = Qt::UserRole + 1;

QListWidget *NewSnippetList(const QString &name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setWordWrap(true);
    list->setUniformItemSizes(false);
    return list;
}

// The index is a position in vtTextBausteine, so the vector must keep its order while items exist;
// -1 marks an item without a snippet.
QListWidgetItem *NewItem(const QString &text, int vtindex)
{
    auto *item = new QListWidgetItem(text);
    item->setData(kVtIndexRole, vtindex);
    // Only the height matters here, to give a row the size of a finger tap.
    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    return item;
}

} // namespace

TTextBausteinFr::TTextBausteinFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    editSuche = new QLineEdit(this);
    editSuche->setObjectName(QStringLiteral("editSuche"));
    editSuche->setPlaceholderText(QStringLiteral("Suchen"));
    editSuche->setClearButtonEnabled(true);
    editSuche->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(editSuche);
    auto *lists = new QHBoxLayout;
    ListView1 = NewSnippetList(QStringLiteral("ListView1"), this);
    lvAbteilung = NewSnippetList(QStringLiteral("lvAbteilung"), this);
    lvKurztext = NewSnippetList(QStringLiteral("lvKurztext"), this);
    lists->addWidget(ListView1, 1);
    lists->addWidget(lvAbteilung, 1);
    lists->addWidget(lvKurztext, 1);
    layout->addLayout(lists, 2);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1, 1);
    // The short texts stay hidden until a department is tapped, as they would have nothing to
    // show.
    lvKurztext->hide();
    SetMode(TTextbausteinMode::ttList);

    connect(ListView1, &QListWidget::itemClicked, this, &TTextBausteinFr::SnippetTapped);
    connect(lvKurztext, &QListWidget::itemClicked, this, &TTextBausteinFr::SnippetTapped);
    connect(lvAbteilung, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lvAbteilungItemClick(lvAbteilung->row(item)); });
    connect(editSuche, &QLineEdit::textChanged, this, &TTextBausteinFr::FilterList);
}

// Switches only what differs between the modes. The memo stays visible in both, and lvKurztext is
// left to Init and lvAbteilungItemClick.
void TTextBausteinFr::SetMode(TTextbausteinMode mode)
{
    fmode = mode;
    const bool list = mode == TTextbausteinMode::ttList;
    ListView1->setVisible(list);
    editSuche->setVisible(list);
    lvAbteilung->setVisible(!list);
}

void TTextBausteinFr::Init(TTextbausteinMode mode)
{
    SetMode(mode);
    if (!vtTextBausteine.empty()) {
        // Coming back to loaded snippets starts without an open department, whatever was tapped
        // before.
        lvKurztext->hide();
        return;
    }
    if (floading)
        return;
    floading = true;
    QPointer<TTextBausteinFr> self(this);
    Call<MemTable>([](int) { return ClientModule2->GetCommonMethodsDMClient()->TextBausteine(); },
                   [self](MemTable *rows) {
                       if (!self)
                           return;
                       // Cleared before the check for rows, so that after an empty answer the next
                       // Init asks again.
                       self->floading = false;
                       if (!rows || rows->RecordCount() == 0)
                           return;
                       for (rows->First(); !rows->Eof(); rows->Next())
                           self->vtTextBausteine.push_back(
                                   {rows->FieldByName(QStringLiteral("abteilung")).AsString(),
                                    rows->FieldByName(QStringLiteral("kurztext")).AsString(),
                                    rows->FieldByName(QStringLiteral("langtext")).AsString()});
                       self->ShowTextBausteineInListView();
                   },
                   [self](const Exception &e) {
                       if (!self)
                           return;
                       self->floading = false;
                       self->ExceptionHandling(e);
                   },
                   QStringLiteral("TTextBausteinFr TextBausteine"));
}

// Fills both lists whatever the mode is, so that SetMode can switch between them without a
// rebuild.
void TTextBausteinFr::ShowTextBausteineInListView()
{
    ListView1->clear();
    lvAbteilung->clear();
    QStringList abteilungen;
    for (int i = 0; i < int(vtTextBausteine.size()); ++i) {
        const TBaustein &b = vtTextBausteine[size_t(i)];
        abteilungen << b.abteilung;
        ListView1->addItem(NewItem(b.abteilung + QStringLiteral(" - ") + b.kurztext, i));
    }
    for (const QString &abteilung : EmailSendungRules::DepartmentRuns(abteilungen))
        lvAbteilung->addItem(NewItem(abteilung, -1));
    // The user may have typed a search while the snippets were loading; the new items have to
    // follow it too.
    FilterList(editSuche->text());
}

// Searches department and short text as shown, not the long text: "mahn" finds "Büro - Mahnung".
// Items are hidden rather than removed, so a cleared search brings them all back.
void TTextBausteinFr::FilterList(const QString &text)
{
    const QString needle = text.trimmed();
    for (int i = 0; i < ListView1->count(); ++i) {
        QListWidgetItem *item = ListView1->item(i);
        item->setHidden(!needle.isEmpty() && !item->text().contains(needle, Qt::CaseInsensitive));
    }
}

// Picks the snippets by comparing their department with the item's text, so that text must stay
// exactly the department's name.
void TTextBausteinFr::lvAbteilungItemClick(int row)
{
    QListWidgetItem *department = lvAbteilung->item(row);
    if (!department)
        return;
    lvKurztext->clear();
    for (int i = 0; i < int(vtTextBausteine.size()); ++i)
        if (vtTextBausteine[size_t(i)].abteilung == department->text())
            lvKurztext->addItem(NewItem(vtTextBausteine[size_t(i)].kurztext, i));
    // Taken from the width at the time of the tap: a picker 800 wide limits the list to 400.
    lvKurztext->setMaximumWidth(width() / 2);
    lvKurztext->show();
}

// Replaces the whole memo, including what the user has edited in it.
void TTextBausteinFr::SnippetTapped(QListWidgetItem *item)
{
    if (!item)
        return;
    const int index = item->data(kVtIndexRole).toInt();
    if (index >= 0 && index < int(vtTextBausteine.size()))
        Memo1->setPlainText(vtTextBausteine[size_t(index)].langtext);
}

// Returns the memo as it stands, with the user's changes, not the stored snippet.
QString TTextBausteinFr::GetText() const
{
    return Memo1->toPlainText();
}

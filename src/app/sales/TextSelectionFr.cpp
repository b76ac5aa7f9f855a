/*
 * Lets the user pick the text of a line on a first page of choices and edits or shows it on a
 * second. A click goes through ItemClick to one of three handlers; two of them put a frame into
 * RContent and keep it in fcontent, the third only raises fLeerActive. Text reads the answer back
 * from that flag or that frame, so both have to match the latest choice. Edits in the long-text
 * field reach the owner through DoAutoSave.
 */
#include "app/sales/TextSelectionFr.h"

#include "app/sales/TextPickerFr.h"
#include "doors/customers/CustomersDoor.h"
#include "gui/framework/ScreenRegistry.h"

#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

TTextSelectionFr::TTextSelectionFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setTabPosition(QTabWidget::South);
    layout->addWidget(TabControl1);
    tabSelect = new QWidget(TabControl1);
    tabSelect->setObjectName(QStringLiteral("tabSelect"));
    auto *select = new QVBoxLayout(tabSelect);
    ListBox1 = new QListWidget(tabSelect);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (const char *entry : {"Langtext", "Textbausteine", "Leerzeile"}) {
        auto *item
                = new QListWidgetItem(QString::fromUtf8(entry) + QStringLiteral("  ›"), ListBox1);
        // The bare word is kept apart from the label with its arrow; ItemClick compares this data,
        // so the label can change without breaking the choice.
        item->setData(Qt::UserRole, QString::fromUtf8(entry));
        item->setSizeHint(QSize(0, 48));
    }
    select->addWidget(ListBox1);
    TabControl1->addTab(tabSelect, QStringLiteral("Text Typ"));
    tabContent = new QWidget(TabControl1);
    tabContent->setObjectName(QStringLiteral("tabContent"));
    auto *content = new QVBoxLayout(tabContent);
    content->setContentsMargins(0, 0, 0, 0);
    RContent = new QWidget(tabContent);
    RContent->setObjectName(QStringLiteral("RContent"));
    auto *inner = new QVBoxLayout(RContent);
    inner->setContentsMargins(0, 0, 0, 0);
    content->addWidget(RContent);
    TabControl1->addTab(tabContent, QStringLiteral("Auswählen"));
    TabControl1->setCurrentWidget(tabSelect);
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ItemClick(ListBox1->row(item)); });
}

void TTextSelectionFr::ItemClick(int index)
{
    // An index without a row gives null, for example 2 after HideLeerItem, and is ignored.
    QListWidgetItem *item = ListBox1->item(index);
    if (!item)
        return;
    const QString entry = item->data(Qt::UserRole).toString();
    if (entry == QLatin1String("Langtext"))
        LangtextChosen();
    else if (entry == QLatin1String("Textbausteine"))
        TextbausteineChosen();
    else
        LeerzeileChosen();
    // Raised after the handler, so the owner already finds the new choice in place.
    if (OnItemChoosed)
        OnItemChoosed(this, index);
}

void TTextSelectionFr::LangtextChosen()
{
    // A text chosen after "Leerzeile" must not be answered with the blank line.
    fLeerActive = false;
    ShowPicker();
    TabControl1->setCurrentWidget(tabContent);
}

void TTextSelectionFr::TextbausteineChosen()
{
    fLeerActive = false;
    // The old frame goes before the registry is asked, so the page stays empty when no snippet
    // screen can be created.
    ClearContent();
    TServicesFr *snippets
            = TScreenRegistry::Instance().Create(kTextBausteinScreen.ClassName(), RContent);
    if (!snippets)
        return; // the snippets are not part of the program
    RContent->layout()->addWidget(snippets);
    fcontent = snippets;
    if (auto *screen = dynamic_cast<ITextBausteinScreen *>(snippets))
        screen->Init(TTextbausteinMode::ttList);
    TabControl1->setCurrentWidget(tabContent);
}

void TTextSelectionFr::LeerzeileChosen()
{
    fLeerActive = true;
    // An owner with OnLeerChosen takes over completely: neither OnTextSelected nor the auto-save
    // runs then.
    if (OnLeerChosen) {
        OnLeerChosen(this);
        return;
    }
    if (OnTextSelected)
        OnTextSelected(this);
    DoAutoSave();
}

TTextPickerFr *TTextSelectionFr::ShowPicker()
{
    ClearContent();
    auto *picker = new TTextPickerFr(RContent);
    picker->setObjectName(QStringLiteral("TextPicker"));
    RContent->layout()->addWidget(picker);
    // The largest int serves as the length limit. The change handler is attached only after this
    // call, so the initial setup cannot trigger a save.
    picker->Init(QString(), QString(), true, std::numeric_limits<int>::max());
    picker->OnChange = [this] {
        DoAutoSave();
    };
    fcontent = picker;
    return picker;
}

void TTextSelectionFr::SetText(const QString &value)
{
    if (value.isEmpty()) {
        TabControl1->setCurrentWidget(tabSelect);
        return;
    }
    TTextPickerFr *picker = ShowPicker();
    // Putting the text in is no change of the user's.
    picker->OnChange = {};
    picker->SetText(value);
    picker->OnChange = [this] {
        DoAutoSave();
    };
    TabControl1->setCurrentWidget(tabContent);
}

QString TTextSelectionFr::Text() const
{
    // Asked before the frame, because LeerzeileChosen leaves an earlier frame in fcontent and its
    // text would otherwise win.
    if (fLeerActive)
        return QStringLiteral("\n\r");
    if (auto *picker = qobject_cast<TTextPickerFr *>(fcontent.data()))
        return picker->Text();
    if (auto *snippets = dynamic_cast<ITextBausteinScreen *>(fcontent.data()))
        return snippets->GetText();
    return QString();
}

void TTextSelectionFr::DoAutoSave()
{
    if (OnAutoSave)
        OnAutoSave(Text());
}

void TTextSelectionFr::ClearContent()
{
    if (fcontent) {
        // The frame is told to stop first, while it is still whole. Deletion waits for the event
        // loop, so a frame may be replaced while one of its own handlers runs, and hiding it takes
        // it out of the layout until then.
        if (auto *screen = qobject_cast<TServicesFr *>(fcontent.data()))
            screen->StopExecution();
        fcontent->hide();
        fcontent->deleteLater();
        fcontent = nullptr;
    }
}

void TTextSelectionFr::HideLeerItem()
{
    // Relies on the blank line being the third entry of the constructor's list. A second call does
    // nothing, since takeItem returns null for a missing row.
    delete ListBox1->takeItem(2);
}

#include "app/customers/KommunikationsZentrumMenuFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "app/customers/NachrichtenManagerFr.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "services/DataSnapAccessDM.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kKalender = QStringLiteral("Terminkalender");
const QString kNachrichten = QStringLiteral("Nachrichten");
const QString kAufgaben = QStringLiteral("Aufgaben");
const QString kProjekte = QStringLiteral("Projekte");
const QString kAufgabenScreen = QStringLiteral("TAufgabenFr");

// Whether the session grants the screen.
bool Granted(const QString &className)
{
    return DAAL
           && DAAL->HasAccess(TScreenClass{className, SecureFrmAttributeOf(className).has_value()});
}

} // namespace

TKommunikationsZentrumMenuFr::TKommunikationsZentrumMenuFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Rectangle1"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("ListMainMenu"));
    flist = new QVBoxLayout(content);
    const int pad = Style::Metrics().padding;
    flist->setContentsMargins(pad, pad, pad, pad);
    flist->setSpacing(Style::Metrics().spacing);
    flist->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

void TKommunikationsZentrumMenuFr::AddItem(const QString &text, const QString &icon,
                                           const QString &className, bool granted)
{
    // Offered when the screen is part of the program and the entry's condition holds.
    if (!ScreenEntries::Offered(className) || !granted)
        return;
    auto *item = new QPushButton(text, flist->parentWidget());
    // The caption of "Nachrichten" changes with the unread count; the name stays.
    item->setObjectName(QStringLiteral("item") + text);
    ScreenEntries::Bind(item, className);
    if (SourcesDM)
        item->setIcon(QIcon(SourcesDM->GetSourceBitmap(icon)));
    item->setIconSize(QSize(64, 64));
    item->setMinimumHeight(100);
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    item->setStyleSheet(QStringLiteral("text-align: left; padding-left: %1px;")
                                .arg(Style::Metrics().padding * 2));
    connect(item, &QPushButton::clicked, this, [this, item] { ListMainMenuItemClick(item); });
    flist->insertWidget(flist->count() - 1, item);
    fitems.push_back(item);
}

void TKommunikationsZentrumMenuFr::Init()
{
    if (finited)
        return;
    finited = true;
    const QString messages
            = QString::fromLatin1(TNachrichtenManagerFr::staticMetaObject.className());
    AddItem(kKalender, QStringLiteral("calendar_clock 64x64"), kCalendarScreen.ClassName(),
            Granted(kCalendarScreen.ClassName()));
    AddItem(kNachrichten, QStringLiteral("mail 64x64"), messages, Granted(messages));
    AddItem(kAufgaben, QStringLiteral("note_pinned 64x64"), kAufgabenScreen,
            Granted(kAufgabenScreen));
    // Whoever may open the centre may search projects.
    AddItem(kProjekte, QStringLiteral("road_roller 64x64"), kProjektSucheScreen.ClassName(), true);
    GetUngeleseneNachrichtenAnzahl();
}

void TKommunikationsZentrumMenuFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    if (finited)
        GetUngeleseneNachrichtenAnzahl();
}

std::vector<QPushButton *> TKommunikationsZentrumMenuFr::Items() const
{
    return fitems;
}

void TKommunikationsZentrumMenuFr::GetUngeleseneNachrichtenAnzahl()
{
    // Without a messages entry there is nothing to show the count in.
    const bool shown = std::any_of(fitems.begin(), fitems.end(), [](QPushButton *item) {
        return item->text().contains(kNachrichten);
    });
    if (!shown)
        return;
    const int seq = ++fcountSeq;
    QPointer<TKommunikationsZentrumMenuFr> self(this);
    Call<TVarObj>(
            [](int) {
                auto res = std::make_unique<TVarObj>();
                res->valInt
                        = ClientModule2->GetCommonMethodsDMClient()->AnzahlUngeleseneNachrichten();
                return res;
            },
            [self, seq](TVarObj *res) {
                if (!self || !res || seq != self->fcountSeq)
                    return;
                for (QPushButton *item : self->fitems)
                    if (item->text().contains(kNachrichten))
                        item->setText(kNachrichten + QStringLiteral(" (%1)").arg(res->valInt));
            },
            // The leading underscores keep the busy indicator away: the count is a side note.
            QStringLiteral("__UngeleseneNachrichten"));
}

void TKommunikationsZentrumMenuFr::ListMainMenuItemClick(QPushButton *item)
{
    if (!item)
        return;
    const QString text = item->text();
    IScreenHost &host = Host();
    if (text == kKalender) {
        host.Open<ICalendarScreen>(kCalendarScreen,
                                   [](ICalendarScreen &calendar) { calendar.Init(); });
    } else if (text.contains(kNachrichten)) {
        host.OpenFrame(QString::fromLatin1(TNachrichtenManagerFr::staticMetaObject.className()),
                       [](TServicesFr *screen) {
                           if (auto *messages = qobject_cast<TNachrichtenManagerFr *>(screen))
                               messages->Init();
                       });
    } else if (text == kAufgaben) {
        host.OpenFrame(kAufgabenScreen, [](TServicesFr *screen) {
            if (auto *tasks = dynamic_cast<IInitScreen *>(screen))
                tasks->Init();
        });
    } else if (text == kProjekte) {
        host.Open<IProjektSucheScreen>(kProjektSucheScreen,
                                       [](IProjektSucheScreen &search) { search.Init(QString()); });
    }
}

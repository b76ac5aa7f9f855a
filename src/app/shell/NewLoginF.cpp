#include "app/shell/NewLoginF.h"

#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/framework/CapabilityRules.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/PopupBox.h"
#include "gui/framework/PopupFr.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/StyleBookDM.h"
#include "gui/framework/ZOQPopupF.h"
#include "platform/MemTable.h"
#include "services/AccessRights.h"
#include "services/ConnectionManager.h"
#include "services/DocumentsFolder.h"
#include "services/ErrorReport.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString &MainFrameClassName()
{
    static QString name;
    return name;
}

// The busy list is one for the process: works of every screen report into it.
QStringList &WorkList()
{
    static QStringList list;
    return list;
}

const char *const kPageScreenProperty = "velkoraPageScreen";

// Registers a busy entry for as long as it lives, also when placing a screen fails.
class TBusyEntry
{
public:
    TBusyEntry(TNewLoginF *form, QString name)
        : fform(form)
        , fname(std::move(name))
    {
        fform->AddWork(fname);
    }
    ~TBusyEntry() { fform->RemoveWork(fname); }

private:
    TNewLoginF *fform;
    QString fname;
};

QPushButton *HeaderButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    return button;
}

// The screen's title in the header: it keeps at least its first 120 pixels before the branch
// caption beside it may take more, and ends with an ellipsis where it is cut.
class THeaderTitle : public TElidedLabel
{
public:
    using TElidedLabel::TElidedLabel;
    QSize minimumSizeHint() const override
    {
        constexpr int kKept = 120;
        const QSize whole = QLabel::minimumSizeHint();
        return {std::min(whole.width(), kKept), whole.height()};
    }
};

// The branch caption beside the title: a phone's header has no room for a long branch name, and
// a push button would crowd out the title and cut its own text at both ends. This one gives way
// and ends its text with an ellipsis; text() stays the whole caption.
class TElidedHeaderButton : public QPushButton
{
public:
    explicit TElidedHeaderButton(QWidget *parent)
        : QPushButton(parent)
    {
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
        setMinimumHeight(Style::Metrics().touchTarget);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize minimumSizeHint() const override
    {
        return {Style::Metrics().touchTarget, Style::Metrics().touchTarget};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const int room
                = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
        option.text = fontMetrics().elidedText(text(), Qt::ElideRight, room);
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

} // namespace

TLoginPlaceholderFr::TLoginPlaceholderFr(const QString &text, QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(Style::Metrics().textPixelSize + 2);
    label->setFont(font);
    layout->addWidget(label);
}

TNewLoginF::TNewLoginF(QWidget *parent)
    : TScrollableF(parent)
    , fPersOptions(DocumentsFolder::FilePath(QLatin1String(TPersonalOptions::kFileName)))
{
    setObjectName(QStringLiteral("NewLoginF"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    RTop = new QWidget(this);
    RTop->setObjectName(QStringLiteral("RTop"));
    RTop->setAutoFillBackground(true);
    auto *header = new QHBoxLayout(RTop);
    header->setContentsMargins(4, 4, 4, 4);
    // The same height whether or not the header's buttons show (the login pages hide them).
    RTop->setMinimumHeight(Style::Metrics().touchTarget + 8);
    header->setSpacing(Style::Metrics().spacing / 2);
    BBack = HeaderButton(QStringLiteral("<"), RTop);
    BBack->setObjectName(QStringLiteral("BBack"));
    BMenu = HeaderButton(QStringLiteral("\u2261"), RTop);
    BMenu->setObjectName(QStringLiteral("BMenu"));
    // The two glyph buttons take a finger's width, not the style's width of a word: a phone's
    // header needs the room for the screen's title.
    for (QPushButton *glyph : {BBack, BMenu})
        glyph->setFixedWidth(Style::Metrics().touchTarget);
    Label1 = new THeaderTitle(QStringLiteral("ZOQ Velkora"), RTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    AniIndicator1 = HeaderButton(QStringLiteral("Bitte warten\u2026"), RTop);
    AniIndicator1->setObjectName(QStringLiteral("AniIndicator1"));
    BSpecial1 = HeaderButton(QString(), RTop);
    BSpecial1->setObjectName(QStringLiteral("BSpecial1"));
    BEdit = HeaderButton(QStringLiteral("Bearbeiten"), RTop);
    BEdit->setObjectName(QStringLiteral("BEdit"));
    BAdd = HeaderButton(QStringLiteral("+"), RTop);
    BAdd->setObjectName(QStringLiteral("BAdd"));
    header->addWidget(BBack);
    header->addWidget(BMenu);
    header->addWidget(Label1, 1);
    Label2 = new TElidedHeaderButton(RTop);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    header->addWidget(Label2);
    header->addWidget(AniIndicator1);
    header->addWidget(BSpecial1);
    header->addWidget(BEdit);
    header->addWidget(BAdd);
    outer->addWidget(RTop);

    // The error strip under the header; the login page hides it whenever a login starts.
    RErrorMessage = new QFrame(this);
    RErrorMessage->setObjectName(QStringLiteral("RErrorMessage"));
    auto *strip = new QHBoxLayout(RErrorMessage);
    txtErrorMessage = new QLabel(RErrorMessage);
    txtErrorMessage->setObjectName(QStringLiteral("txtErrorMessage"));
    txtErrorMessage->setWordWrap(true);
    strip->addWidget(txtErrorMessage);
    RErrorMessage->hide();
    outer->addWidget(RErrorMessage);

    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    outer->addWidget(TabControl1, 1);

    PanelCover = new QWidget(this);
    PanelCover->setObjectName(QStringLiteral("PanelCover"));
    PanelCover->setAutoFillBackground(true);
    PanelCover->hide();
    StyleHeader();

    connect(BBack, &QPushButton::clicked, this, [this] { BBackClick(); });
    connect(AniIndicator1, &QPushButton::clicked, this, [this] { ShowWorkNames(); });
    connect(BAdd, &QPushButton::clicked, this,
            [this] { CapabilityRules::PressPlus(ScreenOf(Page(ActivePage()))); });
    connect(BEdit, &QPushButton::clicked, this,
            [this] { CapabilityRules::PressEdit(ScreenOf(Page(ActivePage()))); });
    connect(BSpecial1, &QPushButton::clicked, this,
            [this] { CapabilityRules::PressSpecial(ScreenOf(Page(ActivePage())), BSpecial1); });

    connect(Label2, &QPushButton::clicked, this,
            [this] { Label2->setText(Label2->text() == fFilLagBez ? fArbPlzBez : fFilLagBez); });

    // Set before the login pages are made: they may have something to tell the user at once
    // (a stored password that can no longer be read).
    NewLoginF = this;
    // The look of the last run comes before any screen or panel is made: they read the style
    // table as they build themselves.
    resize(1024, 768);
    LoadPersonalOptionsAndStyle();

    // The login pages come from the session area when it is registered; the placeholders stand
    // in for them otherwise.
    const char *const loginClasses[] = {"TConnectionNewFr", "TUserLoginWithSelectFr"};
    bool loginScreens = true;
    for (int i = 0; i < 2; ++i) {
        QWidget *page = NewPage();
        if (TServicesFr *screen
            = TScreenRegistry::Instance().Create(QLatin1String(loginClasses[i]), page)) {
            page->layout()->addWidget(screen);
            continue;
        }
        loginScreens = false;
        auto *login = new TLoginPlaceholderFr(
                i == kNewConnectionPage
                        ? QStringLiteral("Neue Verbindung")
                        : QStringLiteral(
                                "Anmeldung\n\nDie Anmeldeseiten werden noch eingerichtet."),
                page);
        page->layout()->addWidget(login);
    }
    CreatePanels();
    AniIndicator1->hide();
    BBack->hide();
    BAdd->hide();
    BEdit->hide();
    BMenu->hide();
    BSpecial1->hide();
    WireSession();
    // Without a stored profile the first page asks for a new connection.
    SetActivePage(loginScreens && TConnectionManager::IsEmpty() ? kNewConnectionPage : kLoginPage);
    if (StyleBookDM)
        connect(StyleBookDM, &TStyleBookDM::StyleChanged, this, [this] {
            StyleHeader();
            StylePanels();
        });
}

// Session ---------------------------------------------------------------------------------

void TNewLoginF::WireSession()
{
    if (auto *connection = dynamic_cast<INewConnectionPage *>(ScreenOf(Page(kNewConnectionPage))))
        connection->SetOnConnect([this](const TConnectArgs &conn) { OnConnect(conn); });
    if (auto *login = dynamic_cast<ILoginPage *>(ScreenOf(Page(kLoginPage))))
        login->SetOnAnmelden([this](const TConnectArgs &conn) { OnAnmelden(conn); });
    // The session's works drive the busy indicator; its notifications arrive on this thread.
    if (auto *session = dynamic_cast<TDataSnapAccessDM *>(DAAL)) {
        session->OnAddWork = [this](const QStringList &names) {
            for (const QString &name : names)
                AddWork(name);
        };
        session->OnRemoveWork = [this](const QStringList &names) {
            for (const QString &name : names)
                RemoveWork(name);
        };
    }
}

void TNewLoginF::OnConnect(const TConnectArgs &conn)
{
    CloseAll();
    if (auto *login = dynamic_cast<ILoginPage *>(ScreenOf(Page(kLoginPage))))
        login->SetConnection(conn);
    SetActivePage(kLoginPage);
}

void TNewLoginF::OnAnmelden(const TConnectArgs &conn)
{
    TConnectionManager::SetLastConnection(conn.connname);
    ErrorReport::CreateCustomerReportID(conn.user);
    // The main frame when its area is there; an empty root page otherwise, so that the
    // session still has its page and its header.
    TServicesFr *mainFrame = TScreenRegistry::Instance().Create(MainFrameClass(), this);
    if (!mainFrame)
        mainFrame = new TServicesFr(this);
    ShowNewFrame(mainFrame, true);
    if (mainFrame->parent() == this) {
        delete mainFrame; // refused by the access check, never placed
        return;
    }
    if (DAAL && DAAL->IsFilialAuswahlAfterLogin()) {
        TServicesFr *list = TScreenRegistry::Instance().Create(
                QStringLiteral("TFilialeLagerListFr"), nullptr);
        auto *choice = dynamic_cast<IFilialeLagerList *>(list);
        VASSERT(choice != nullptr);
        choice->Init(DAAL->GetFilialenUndLaegerAfterLogin());
        choice->SetOnFilLagerSelected([this](QObject *Sender, const QString &ABez, qint32 ANR) {
            OnFilialeSelected(Sender, ABez, ANR);
        });
        TZOQPopupF *popup = TZOQPopupF::ShowPopup(
                list, TShowPopupArgs{.size = TZOQPopupSize::Small, .deferShow = true});
        popup->NoDefaultControl();
        popup->show();
        popup->raise();
    } else if (DAAL) {
        SetBranchCaption(DAAL->GetFirmaLagerBez());
    }
}

void TNewLoginF::OnFilialeSelected(QObject *Sender, const QString &ABez, qint32 ANR)
{
    TZOQPopupF *popup = nullptr;
    if (!TZOQPopupF::TryGetClosest(Sender, popup))
        throw Exception(QStringLiteral("Critical error. FilPopup not found!"));
    VASSERT(DAAL != nullptr);
    DAAL->SetFiliale(TFilialeUndLagerRec{ANR});
    SetBranchCaption(ABez);
    popup->Close();
}

void TNewLoginF::HideVersionError()
{
    RErrorMessage->hide();
}

void TNewLoginF::SetBranchCaption(const QString &text)
{
    fFilLagBez = text;
    fArbPlzBez = DAAL ? DAAL->GetCurrentArbplzBez() + QStringLiteral(" (")
                                 + QString::number(DAAL->GetCurrentArbplz()) + QLatin1Char(')')
                      : QString();
    Label2->setText(fFilLagBez);
    Label2->setVisible(!text.isEmpty());
}

TNewLoginF::~TNewLoginF()
{
    FLoggingOut = true;
    if (auto *session = dynamic_cast<TDataSnapAccessDM *>(DAAL)) {
        session->OnAddWork = nullptr;
        session->OnRemoveWork = nullptr;
    }
    WorkList().clear();
}

void TNewLoginF::Init(const QString &mainFrameClass)
{
    MainFrameClassName() = mainFrameClass;
}

QString TNewLoginF::MainFrameClass()
{
    return MainFrameClassName();
}

void TNewLoginF::RestoreHeaderFill()
{
    QPalette pal = RTop->palette();
    pal.setColor(QPalette::Window, Style::Palette().topBar);
    pal.setColor(QPalette::WindowText, Style::Palette().topBarText);
    pal.setColor(QPalette::ButtonText, Style::Palette().topBarText);
    RTop->setPalette(pal);
}

void TNewLoginF::StyleHeader()
{
    RestoreHeaderFill();
    QFont caption = Label1->font();
    caption.setPixelSize(Style::Metrics().captionPixelSize + 1);
    caption.setBold(true);
    Label1->setFont(caption);
    // The sign buttons carry a single character: large enough to hit and to read at a glance.
    QFont glyph = caption;
    glyph.setPixelSize(Style::Metrics().headerGlyphPixelSize);
    for (QPushButton *button : {BBack, BMenu, BAdd})
        button->setFont(glyph);
    QPalette cover = PanelCover->palette();
    cover.setColor(QPalette::Window, Style::Palette().overlay);
    PanelCover->setPalette(cover);
}

// Personal options and the look ------------------------------------------------------------

void TNewLoginF::LoadPersonalOptionsAndStyle()
{
    // A damaged options file is set aside inside Load; the form starts with the built-in ones.
    fPersOptions.Load();
    if (!StyleBookDM)
        return;
    StyleBookDM->LoadStyles(this, GetPersOpt(TPersOptions::style), IsTablet());
    StyleHeader();
}

// Pages -----------------------------------------------------------------------------------

QWidget *TNewLoginF::Page(int index) const
{
    return index >= 0 && index < TabControl1->count() ? TabControl1->widget(index) : nullptr;
}

int TNewLoginF::ActivePage() const
{
    return TabControl1->currentIndex();
}

int TNewLoginF::PageCount() const
{
    return TabControl1->count();
}

TServicesFr *TNewLoginF::ScreenOf(QWidget *page) const
{
    if (!page)
        return nullptr;
    // The page remembers the screen placed on it; a page filled otherwise finds its first
    // screen among its descendants, depth first in child order.
    auto *stored = page->property(kPageScreenProperty).value<QObject *>();
    auto *screen = qobject_cast<TServicesFr *>(stored);
    if (screen && screen->parent() == page)
        return screen;
    screen = page->findChild<TServicesFr *>();
    page->setProperty(kPageScreenProperty, QVariant::fromValue<QObject *>(screen));
    return screen;
}

QWidget *TNewLoginF::NewPage()
{
    auto *page = new QWidget(TabControl1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1->addWidget(page);
    return page;
}

void TNewLoginF::DestroyPage(QWidget *page)
{
    TabControl1->removeWidget(page);
    page->hide();
    page->deleteLater();
}

void TNewLoginF::SetActivePage(int index)
{
    VASSERT(index >= 0 && index < PageCount());
    TabControl1->setCurrentIndex(index);
    PageChanged();
}

bool TNewLoginF::TryGetServiceFrame(TServicesFr *&frm, int index)
{
    frm = ScreenOf(Page(index));
    return frm != nullptr;
}

TServicesFr *TNewLoginF::CurrentFrame()
{
    TServicesFr *screen = ScreenOf(Page(ActivePage()));
    if (!screen)
        throw Exception(QStringLiteral("No frame found!"));
    return screen;
}

void TNewLoginF::PageChanged()
{
    if (FLoggingOut)
        return;
    const int index = ActivePage();
    TServicesFr *screen = ScreenOf(Page(index));
    if (screen) {
        Label1->setText(screen->FrameCaption());
        if (IPersistentForm *popup = screen->ActivePopup()) {
            screen->SetActivePopup(nullptr);
            if (QWidget *w = popup->GetInstance())
                w->show();
        }
        screen->OnShownFrame();
    }
    // The menu button opens the side menu as a drawer above the login pages.
    fMenuIsDrawer = index >= kMainFramePage;
    CapabilityRules::ApplyHeader(screen, index,
                                 CapabilityRules::THeader{.plus = BAdd,
                                                          .edit = BEdit,
                                                          .special = BSpecial1,
                                                          .mainMenu = BMenu,
                                                          .back = BBack});
}

// Access ----------------------------------------------------------------------------------

bool TNewLoginF::Granted(const QString &className) const
{
    const bool secured = SecureFrmAttributeOf(className).has_value();
    if (!secured)
        return true;
    // Without a session nothing secured opens.
    const TScreenClass screen{className, secured};
    if (fRights)
        return fRights->HasAccess(screen);
    return DAAL && DAAL->HasAccess(screen);
}

void TNewLoginF::NoAccessAction(const QString &className)
{
    GetDialog()->ShowMessage(QStringLiteral("Keine Berechtigung für '") + className
                                     + QStringLiteral("'."),
                             QStringLiteral("Info"));
}

// Opening ---------------------------------------------------------------------------------

TServicesFr *TNewLoginF::OpenFrame(const QString &className, TInitAction initAction,
                                   bool checkAccessRight)
{
    if (checkAccessRight && !Granted(className)) {
        NoAccessAction(className);
        return nullptr;
    }
    TServicesFr *frm = TScreenRegistry::Instance().Create(className, this);
    if (!frm)
        throw Exception(QStringLiteral("Die Maske '%1' ist in diesem Programm nicht vorhanden.")
                                .arg(className));
    frm->setObjectName(QString());
    ShowNewFrame(frm, checkAccessRight);
    if (initAction) {
        initAction(frm);
        // The header was written when the screen was placed; a caption that names what the
        // screen was opened with (a box, a document) is known only now.
        if (ScreenOf(Page(ActivePage())) == frm)
            Label1->setText(frm->FrameCaption());
    }
    SetRightFrameFor(frm);
    return frm;
}

TServicesFr *TNewLoginF::OpenRootFrame(const QString &className, TInitAction initAction)
{
    fOpenRootInProgress = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{fOpenRootInProgress};
    CloseAllButMainFrame();
    return OpenFrame(className, std::move(initAction), true);
}

void TNewLoginF::SetRightFrameFor(TServicesFr *screen)
{
    QWidget *frame = screen->GetRightViewFrame();
    if (frame) {
        VASSERT(frame->parent() != nullptr);
        screen->SetRightFrame(frame);
    }
    RightFrameToPanel(frame ? screen : nullptr);
}

void TNewLoginF::ShowNewFrame(TServicesFr *frm, bool checkaccessright)
{
    VASSERT(frm != nullptr);
    const QString className = QString::fromLatin1(frm->metaObject()->className());
    if (checkaccessright && !Granted(className)) {
        NoAccessAction(className);
        return;
    }
    if (TServicesFr *covered = ScreenOf(Page(ActivePage()))) {
        covered->OnHideFrame();
        // A popup form left open stays with the screen it belongs to: hiding it is all it
        // takes. Raising the program's own window here would ask the window system to bring the
        // whole program to the front, which showing a screen must not do (and not every
        // platform can).
        if (TZOQPopupF *popup = PopupForm(); popup && popup->isVisible()) {
            popup->hide();
            popup->lower();
            covered->SetActivePopup(popup);
        }
    }
    frm->StartBegin = DayNumber::Now();
    TBusyEntry busy(this, QStringLiteral("loading"));
    if (!CapabilityRules::KeepsSideMenu(frm))
        HideMenu();
    const int active = ActivePage();
    QWidget *page = nullptr;
    if (active == kNewConnectionPage || active == PageCount() - 1) {
        page = NewPage();
    } else {
        page = Page(active + 1);
        if (TServicesFr *old = ScreenOf(page)) {
            // The old screen may still have calls whose results are on their way: it goes to
            // the releaser like every closed screen and is freed only once they are done.
            fReleasingReusedPage = true;
            struct Reset
            {
                bool &flag;
                ~Reset() { flag = false; }
            } reset{fReleasingReusedPage};
            CapabilityRules::ReleaseScreen(old);
        }
    }
    frm->setParent(page);
    page->layout()->addWidget(frm);
    page->setProperty(kPageScreenProperty, QVariant::fromValue<QObject *>(frm));
    frm->show();
    SetActivePage(TabControl1->indexOf(page));
    frm->StartEnd = DayNumber::Now();
}

// Closing ---------------------------------------------------------------------------------

void TNewLoginF::ChangeToPrevTab()
{
    if (fReleasingReusedPage)
        return;
    const int left = ActivePage();
    VASSERT(left >= kMainFramePage);
    QWidget *leftPage = Page(left);
    SetActivePage(left - 1);
    DestroyPage(leftPage);
    RightFrameToPanel(ScreenOf(Page(ActivePage())));
}

void TNewLoginF::CloseFree()
{
    TServicesFr *screen = ScreenOf(Page(ActivePage()));
    if (!screen)
        throw Exception(QStringLiteral("Error CloseFree"));
    screen->OnBeforeCloseFrame();
    screen->OnHideFrame();
    CapabilityRules::ReleaseScreen(screen);
}

void TNewLoginF::BBackClick()
{
    VASSERT(ActivePage() >= kMainFramePage);
    HideMenu();
    const CapabilityRules::TBackAnswer answer
            = CapabilityRules::AskBackHandlers(Page(ActivePage()));
    switch (CapabilityRules::DecideBackStep(answer)) {
    case CapabilityRules::TBackStep::Nothing:
        return;
    case CapabilityRules::TBackStep::CloseScreen:
        CloseFree();
        return;
    case CapabilityRules::TBackStep::OwnBackStep:
        break;
    }
    DetachRightFrames();
    TServicesFr *screen = ScreenOf(Page(ActivePage()));
    if (!screen)
        throw Exception(QStringLiteral("Critical error! Cannot find any sfr!"));
    screen->OnHideFrame();
    screen->OnBeforeCloseFrame();
    CapabilityRules::ReleaseScreen(screen);
}

void TNewLoginF::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Back) {
        event->accept();
        if (ActivePage() > kMainFramePage)
            BBackClick();
        return;
    }
    TScrollableF::keyReleaseEvent(event);
}

void TNewLoginF::CloseAll()
{
    if (PageCount() <= 2)
        return;
    for (int i = PageCount() - 1; i >= kMainFramePage; --i) {
        TServicesFr *screen = ScreenOf(Page(i));
        if (!screen)
            throw Exception(QStringLiteral("CloseAll error!"));
        SetActivePage(i);
        screen->OnBeforeCloseFrame();
        screen->OnHideFrame();
        VASSERT(FrReleaserDM != nullptr);
        FrReleaserDM->CloseFree(screen);
    }
}

void TNewLoginF::CloseAllButMainFrame()
{
    if (PageCount() <= 2)
        return;
    for (int i = PageCount() - 1; i >= kMainFramePage; --i) {
        QWidget *page = Page(i);
        bool hasMainFrame = false;
        for (QObject *o : page->findChildren<QObject *>())
            hasMainFrame = hasMainFrame || CapabilityRules::IsMainFrame(qobject_cast<QWidget *>(o));
        if (hasMainFrame)
            break;
        TServicesFr *screen = ScreenOf(page);
        if (!screen)
            throw Exception(
                    QStringLiteral("OpenRootFrame error: TServicesFr not found in tab \"%1\" "
                                   "(index %2).")
                            .arg(page->windowTitle())
                            .arg(i));
        SetActivePage(i);
        VASSERT(FrReleaserDM != nullptr);
        FrReleaserDM->CloseFree(screen);
    }
}

TServicesFr *TNewLoginF::RootFrame()
{
    const int count = PageCount();
    if (count < 3)
        return ScreenOf(Page(kLoginPage));
    for (int i = count - 1; i >= kMainFramePage; --i) {
        TServicesFr *screen = ScreenOf(Page(i));
        if (screen && CapabilityRules::IsMainFrame(screen)) {
            if (count == 3 || i + 1 >= count)
                return screen;
            return ScreenOf(Page(i + 1));
        }
    }
    return count == 3 ? ScreenOf(Page(kLoginPage)) : ScreenOf(Page(kMainFramePage));
}

void TNewLoginF::DoWithAllServicesFr(const TDoWithAllCallback &callback)
{
    for (int i = kMainFramePage; i < PageCount(); ++i)
        if (TServicesFr *screen = ScreenOf(Page(i)))
            callback(screen);
}

// Busy indicator --------------------------------------------------------------------------

QStringList TNewLoginF::WorkNames()
{
    return WorkList();
}

void TNewLoginF::AddWork(const QString &name)
{
    WorkList().append(name);
    UpdateBusy();
}

void TNewLoginF::RemoveWork(const QString &name)
{
    WorkList().removeOne(name);
    UpdateBusy();
}

void TNewLoginF::UpdateBusy()
{
    const QStringList &works = WorkList();
    const bool hiddenOnly = std::all_of(works.begin(), works.end(), [](const QString &n) {
        return n.startsWith(QStringLiteral("__"));
    });
    const bool busy = !works.isEmpty() && !hiddenOnly;
    AniIndicator1->setEnabled(busy);
    AniIndicator1->setVisible(busy);
    SetCover(fCoverEnabled && busy);
    if (works.isEmpty() && fServiceFrLoaded)
        if (TServicesFr *screen = ScreenOf(Page(ActivePage())))
            fServiceFrLoaded(screen);
}

void TNewLoginF::SetCover(bool visible)
{
    if (visible) {
        PanelCover->setGeometry(rect());
        PanelCover->show();
        PanelCover->raise();
        // The header stays usable: its indicator tells what runs.
        RTop->raise();
    } else {
        PanelCover->hide();
    }
}

void TNewLoginF::SetCoverEnabled(bool value)
{
    fCoverEnabled = value;
    UpdateBusy();
}

bool TNewLoginF::IndicatorVisible() const
{
    return !AniIndicator1->isHidden();
}

bool TNewLoginF::CoverVisible() const
{
    return !PanelCover->isHidden();
}

void TNewLoginF::ShowWorkNames()
{
    GetDialog()->ShowMessage(WorkList().join(QLatin1Char('\n')), QStringLiteral("Info"));
}

// Services --------------------------------------------------------------------------------

TDialogF *TNewLoginF::GetDialog()
{
    if (!fDialog)
        fDialog = new TDialogF(this);
    return fDialog;
}

void TNewLoginF::TerminateApplication()
{
    close();
    QCoreApplication::quit();
}

int TNewLoginF::TopBarHeight()
{
    return RTop->height();
}

void TNewLoginF::ShowPopup(TPopupFr *frame)
{
    PopupHost::Show(this, frame, PanelCover);
}

void TNewLoginF::HidePopup(TPopupFr *frame)
{
    PopupHost::Hide(this, frame);
}

TPopupFr *TNewLoginF::GetOpenPopup()
{
    for (QObject *child : children())
        if (auto *popup = qobject_cast<TPopupFr *>(child))
            return popup;
    return nullptr;
}

void TNewLoginF::resizeEvent(QResizeEvent *event)
{
    TScrollableF::resizeEvent(event);
    PanelCover->setGeometry(rect());
    HideMenu();
    LayoutPanels();
}

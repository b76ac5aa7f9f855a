/*
 * Builds the marker page from the customer entries and turns a tapped marker into opening that
 * customer's record. The constructor puts the page file in place, and Init reads it, fills it and
 * collects the customer numbers in fcustomers. Taps from the list and links reported by the web
 * page frame take the same path: NavigationStarted raises FCounter, and NavigationFailed lowers it
 * and opens the record when it reaches zero. Both ignore a link that IsOwnLink does not find among
 * the current entries, so Init has to run before a tap can have an effect.
 */
#include "app/analytics/MapFr.h"

#include "doors/customers/CustomersDoor.h"
#include "doors/shell/ShellDoor.h"
#include "framework/HelperSystem.h"
#include "gui/blocks/kartei/KarteiRules.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString LinkOf(int kundnr)
{
    // IsOwnLink compares incoming links with this exact form, so a change here must match the
    // links the page's script produces.
    return QStringLiteral("zoqvelkora://kunde?kundnr=%1").arg(kundnr);
}

} // namespace

TMapFr::TMapFr(QWidget *owner)
    : TServicesFr(owner)
{
    setObjectName(QStringLiteral("MapFr"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    layout->addWidget(lblInfo);
    lvMarkers = new QListWidget(this);
    lvMarkers->setObjectName(QStringLiteral("lvMarkers"));
    layout->addWidget(lvMarkers, 1);
    // One click takes FCounter from 0 to 1 and back to 0, which opens the customer at once.
    connect(lvMarkers, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QString url = item->data(Qt::UserRole).toString();
        // The custom scheme never loads: a start is always followed by its failure.
        NavigationStarted(url);
        NavigationFailed(url);
    });
    FCounter = 0;
    InsertToReg();
    InstallPage();
}

TMapFr::~TMapFr() = default;

// A file already in the app folder is kept as it is, whatever its content; a changed shipped page
// does not replace it.
void TMapFr::InstallPage()
{
    const QString target = THelperSystem::GetFullPath(QLatin1String(kPageFile));
    if (QFile::exists(target))
        return;
    // A file copied out of Qt resources arrives read-only, so the owner's write permission is set
    // afterwards.
    if (QFile::copy(QStringLiteral(":/analytics/") + QLatin1String(kPageFile), target))
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

IWebpageScreen *TMapFr::WebBrowser1()
{
    // The flag is set before the attempt, so a failed creation is remembered too: later calls
    // return null without trying again.
    if (!fWebTried) {
        fWebTried = true;
        fWebBrowser1 = CreateRegisteredFrame(kWebpageScreen, this, fWebFrame);
        if (fWebBrowser1)
            layout()->addWidget(fWebFrame);
    }
    return fWebBrowser1;
}

void TMapFr::Init(const QStringList &dests)
{
    // The old customers and list rows go before the file is read, so after a failed read no link
    // of the previous entries is accepted any more.
    fdests = dests;
    fcustomers.clear();
    lvMarkers->clear();
    QFile file(THelperSystem::GetFullPath(QLatin1String(kPageFile)));
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Questions().ShowMessage(QStringLiteral("gmapmarkers.html doesn't exists"),
                                QStringLiteral("Info"));
        return;
    }
    fpage = KarteiRules::FillMapPage(QString::fromUtf8(file.readAll()), dests);
    // The markers the page shows, read back from the entries as the page's script reads them.
    for (const QString &entry : dests) {
        const QJsonArray marker = QJsonDocument::fromJson(entry.toUtf8()).array();
        // Text that is not a JSON array parses to an empty one and is skipped here like an array
        // of the wrong length.
        if (marker.size() != 4)
            continue;
        // An entry ["Muster", 52.5, 13.4, 1001] gives the row "Muster" over "52.5000, 13.4000" and
        // the link ending in kundnr=1001.
        const int kundnr = marker.at(3).toInt();
        fcustomers << kundnr;
        auto *item = new QListWidgetItem(QStringLiteral("%1\n%2, %3")
                                                 .arg(marker.at(0).toString())
                                                 .arg(marker.at(1).toDouble(), 0, 'f', 4)
                                                 .arg(marker.at(2).toDouble(), 0, 'f', 4),
                                         lvMarkers);
        item->setData(Qt::UserRole, LinkOf(kundnr));
        // Room for the two text lines plus 12 pixels, but not less than the touch target.
        item->setSizeHint(
                QSize(0, qMax(Style::Metrics().touchTarget, 2 * fontMetrics().lineSpacing() + 12)));
    }
    lblInfo->setText(dests.isEmpty() ? QStringLiteral("Keine Kunden mit Koordinaten.")
                                     : QStringLiteral("%1 Kunden").arg(fcustomers.size()));
    if (IWebpageScreen *browser = WebBrowser1()) {
        // The page draws the markers and says when there are none.
        lblInfo->hide();
        lvMarkers->hide();
        fWebFrame->show();
        // The callback may be called after this frame is gone; the guarded pointer is then null
        // and the call does nothing.
        QPointer<TMapFr> self(this);
        browser->InitMarkerMap(fpage, [self](const QString &url) {
            if (!self)
                return;
            // The program's scheme never loads: the start is followed by its failure.
            self->NavigationStarted(url);
            self->NavigationFailed(url);
        });
    }
}

bool TMapFr::IsOwnLink(const QString &url) const
{
    // Rebuilding the link from its number and comparing the whole text refuses a link that carries
    // a known customer number but differs elsewhere, for example by an extra parameter. Upper and
    // lower case do not matter.
    const std::optional<int> kundnr = KarteiRules::CustomerOfLink(url);
    return kundnr && fcustomers.contains(*kundnr)
           && url.compare(LinkOf(*kundnr), Qt::CaseInsensitive) == 0;
}

void TMapFr::NavigationStarted(const QString &url)
{
    if (KarteiRules::IsProgramLink(url) && IsOwnLink(url))
        ++FCounter;
}

void TMapFr::NavigationFailed(const QString &url)
{
    if (!KarteiRules::IsProgramLink(url) || !IsOwnLink(url) || FCounter <= 0)
        return;
    // The counter is shared by all links: after two starts the first failure leaves 1 and returns,
    // and the second reaches 0 and opens the customer of its own link.
    --FCounter;
    if (FCounter != 0)
        return;
    const std::optional<int> kundnr = KarteiRules::CustomerOfLink(url);
    if (!kundnr)
        return;
    const int nr = *kundnr;
    // Through the registry, with the user's right to open customer records checked there.
    Host().Open<IKundenDetailScreen>(kKundenDetailScreen,
                                     [nr](IKundenDetailScreen &s) { s.Init(nr, 0); });
}

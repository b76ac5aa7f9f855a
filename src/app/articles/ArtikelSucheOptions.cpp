// The options drawer of the search: made once through its maker, laid over the right edge of the
// screen while open, and the source of the filters a text search takes over.
#include "app/articles/ArtikelSucheFr.h"

#include "app/articles/ArticleSearchStyle.h"
#include "doors/articles/ArtikelSucheOptions.h"
#include "gui/framework/Style.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The drawer's width on a wide screen; a narrow one gives it the whole width.
constexpr int kDrawerWidth = 360;

} // namespace

void TArtikelSucheFr::CreateSucheOptions()
{
    FSucheOptions = ArtikelSucheOptions::Make(this);
    if (!FSucheOptions)
        return; // the drawer's area is not part of this program
    FMVSucheOptions = FSucheOptions->Widget();
    FMVSucheOptions->setObjectName(QStringLiteral("FMVSucheOptions"));
    FMVSucheOptions->setAutoFillBackground(true);
    FMVSucheOptions->hide();
    FSucheOptions->SetOnOptionsSet([this](const TArtikelOrderBy &sort,
                                          const TSearchArtikelSpecialFields &pars,
                                          const TArtikelAdditFields &addfields) {
        SucheOptionsSet(sort, pars, addfields);
    });
    btnOptions = new QToolButton(pnlRight);
    btnOptions->setObjectName(QStringLiteral("btnOptions"));
    btnOptions->setIcon(ArticleSearchStyle::OptionsIcon());
    btnOptions->setIconSize(QSize(Style::Metrics().imageSize, Style::Metrics().imageSize));
    btnOptions->setToolTip(QStringLiteral("Sortieren und Filtern"));
    btnOptions->setAutoRaise(true);
    btnOptions->setMinimumSize(pnlRight->width(), pnlRight->width());
    pnlRight->layout()->addWidget(btnOptions);
    connect(btnOptions, &QToolButton::clicked, this, [this] { rectOptionsClick(); });
}

void TArtikelSucheFr::rectOptionsClick()
{
    if (!FMVSucheOptions)
        return;
    if (FMVSucheOptions->isVisible()) {
        FMVSucheOptions->hide();
        return;
    }
    FSucheOptions->Init();
    PlaceSucheOptions();
    FMVSucheOptions->show();
    FMVSucheOptions->raise();
}

void TArtikelSucheFr::PlaceSucheOptions()
{
    if (!FMVSucheOptions)
        return;
    const int w = qMin(width(), kDrawerWidth);
    FMVSucheOptions->setGeometry(width() - w, 0, w, height());
}

void TArtikelSucheFr::HideSucheOptions()
{
    if (FMVSucheOptions)
        FMVSucheOptions->hide();
}

const TSearchArtikelSpecialFields &TArtikelSucheFr::DrawerPars() const
{
    static const TSearchArtikelSpecialFields none;
    return FSucheOptions ? FSucheOptions->GetPars() : none;
}

void TArtikelSucheFr::SetOptionsActive(bool active)
{
    fOptionsActive = active;
    if (btnOptions) {
        // A solid fill while options are in force.
        btnOptions->setCheckable(true);
        btnOptions->setChecked(active);
    }
}

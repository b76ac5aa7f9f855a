/*
 * Fetches a key scheme through an asynchronous call, builds push buttons for the active page
 * inside a container and routes their clicks. The answer to Init fills frules;
 * RenderSuperkasseScheme then creates the buttons and UpdateSchemeLayout places them. A button
 * carries just its key text as a property, so layout and clicks look the key up in frules again
 * instead of keeping pointers that a reload would invalidate. Page turns change the active page in
 * frules first and render afterwards, while the other clicks leave through the user's events.
 */
#include "app/till/SchemeRendererFr.h"

#include "api/ClientModule2.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// What the scheme call brings back; the worker writes only here.
struct TSchemeRendererFr::TScheme
{
    std::unique_ptr<MemTable> keys;
    int cols = 0;
    int rows = 0;
    QVariant hauptbarkonto;
};

namespace {

// Marks the buttons made here. A button of the container without a valid value under this name is
// not a key and is left alone by rendering, layout and lookup.
const char *const kKeyProperty = "tillKey";

// HexArgb puts alpha first, as style sheets read it: 0xFF000000 becomes "#ff000000".
QString Css(quint32 argb)
{
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

} // namespace

TSchemeRendererFr::TSchemeRendererFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("TSchemeRendererFr"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TSchemeRendererFr::Init(TSuperkasseSchema aSchema, QWidget *aContainer)
{
    // Set now and not in the answer: loading leaves the page alone, so a ShowSeite while the call
    // is under way still decides which page appears.
    frules.SetActiveSeite(1);
    if (fContainer)
        fContainer->removeEventFilter(this);
    fContainer = aContainer ? aContainer : this;
    // Resizes of the container arrive in eventFilter and place the keys anew.
    fContainer->installEventFilter(this);
    const int kind = int(aSchema);
    // Only the answer of the latest Init is shown.
    const quint64 generation = ++fgeneration;
    Call<TScheme>(
            [kind](int) {
                auto r = std::make_unique<TScheme>();
                std::unique_ptr<TNullableInteger> main;
                r->keys = ClientModule2->GetVerkaufMethodsDMClient()->SuperkasseScheme(
                        kind, r->cols, r->rows, main);
                r->hauptbarkonto = TNullableInteger::AsVariantOf(main.get());
                return r;
            },
            [this, generation](TScheme *r) {
                if (generation != fgeneration)
                    return;
                // A missing table and one without rows both count as empty. The event fires before
                // the new keys are loaded, so a handler that reads Rules() here still sees the
                // previous ones.
                const bool empty = !r->keys || r->keys->RecordCount() == 0;
                if (OnInitialized)
                    OnInitialized(empty);
                if (r->keys)
                    frules.Load(*r->keys, r->cols, r->rows, r->hauptbarkonto);
                else
                    frules.Clear();
                RenderSuperkasseScheme();
            },
            QStringLiteral("SuperkasseScheme"));
}

void TSchemeRendererFr::ShowSeite(int seite)
{
    frules.SetActiveSeite(seite);
    RenderSuperkasseScheme();
}

// Replaces the buttons of the container by those of the active page. It must follow a change of
// page or keys, as nothing else creates buttons.
void TSchemeRendererFr::RenderSuperkasseScheme()
{
    if (!fContainer)
        return;
    // The pressed page key may be among the old keys: they go once its click has returned.
    for (QPushButton *old : fContainer->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (old->property(kKeyProperty).isValid()) {
            old->hide();
            // deleteLater leaves the old button among the children for now. Without the property
            // Button() and the layout pass it over, even when a new key has the same text.
            old->setProperty(kKeyProperty, QVariant());
            old->deleteLater();
        }
    for (const TSchemeRules::TKey *key : frules.PageKeys()) {
        auto *b = new QPushButton(fContainer);
        b->setObjectName(key->key);
        b->setProperty(kKeyProperty, key->key);
        b->setAccessibleName(key->caption);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid "
                                        "#ffd3d3d3; margin: 3px; }")
                                 .arg(Css(key->hinterfarbe)));
        // The caption wraps inside the key. It comes from the server, so it is shown as plain
        // text, never read as markup.
        auto *caption = new QLabel(key->caption, b);
        // Caption() finds the label by this name.
        caption->setObjectName(QStringLiteral("caption"));
        caption->setTextFormat(Qt::PlainText);
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignCenter);
        // A press on the text goes to the key beneath it.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        caption->setStyleSheet(
                QStringLiteral("color: %1; background: transparent;").arg(Css(key->farbe)));
        auto *inner = new QVBoxLayout(b);
        inner->setContentsMargins(6, 6, 6, 6);
        inner->addWidget(caption);
        // A key without an action of its own is shown, but cannot be pressed.
        b->setEnabled(key->click != TSchemeRules::TClick::None);
        // The lambda keeps its own copy of the text, because the key pointer ends with the next
        // load while the button may still be there.
        const QString text = key->key;
        connect(b, &QPushButton::clicked, this, [this, text] { Clicked(text); });
        // A child added to a parent already on screen stays hidden until it is shown.
        b->show();
    }
    UpdateSchemeLayout();
}

void TSchemeRendererFr::UpdateSchemeLayout()
{
    if (!fContainer)
        return;
    const double w = fContainer->width();
    const double h = fContainer->height();
    for (QPushButton *b : fContainer->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        const QVariant text = b->property(kKeyProperty);
        const TSchemeRules::TKey *key = text.isValid() ? frules.Find(text.toString()) : nullptr;
        if (!key)
            continue;
        const std::optional<QRectF> place = frules.Place(*key, w, h);
        // Without a grid there is no place, and the key is hidden rather than left at a default
        // position.
        b->setVisible(place.has_value());
        if (place)
            b->setGeometry(place->toRect());
    }
}

bool TSchemeRendererFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fContainer && event->type() == QEvent::Resize)
        UpdateSchemeLayout();
    // The event is passed on, so the container still handles its own resize.
    return TVelkoraFr::eventFilter(watched, event);
}

QPushButton *TSchemeRendererFr::Button(const QString &key) const
{
    if (!fContainer)
        return nullptr;
    // The validity test matters for an empty key text: an unset property also reads as an empty
    // string and would match a foreign button.
    for (QPushButton *b : fContainer->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (b->property(kKeyProperty).isValid() && b->property(kKeyProperty).toString() == key)
            return b;
    return nullptr;
}

QString TSchemeRendererFr::Caption(const QString &key) const
{
    QPushButton *b = Button(key);
    QLabel *caption = b ? b->findChild<QLabel *>(QStringLiteral("caption")) : nullptr;
    return caption ? caption->text() : QString();
}

// Takes the same path as a real press, through the button's clicked signal into Clicked. A key
// that is disabled or not on the shown page does nothing.
void TSchemeRendererFr::Click(const QString &key)
{
    if (QPushButton *b = Button(key); b && b->isEnabled())
        b->click();
}

// Dispatches by the click kind that KeyFromRow chose. Events that are not set are skipped.
void TSchemeRendererFr::Clicked(const QString &text)
{
    const TSchemeRules::TKey *key = frules.Find(text);
    if (!key)
        return;
    using C = TSchemeRules::TClick;
    switch (key->click) {
    case C::None:
        break;
    case C::Article:
        if (OnArtikelEvent)
            OnArtikelEvent(text);
        break;
    case C::Cash:
        if (OnBarEvent)
            OnBarEvent(text);
        break;
    case C::Action:
        if (OnActionEvent)
            OnActionEvent(text);
        break;
    case C::Forward:
        frules.Forward();
        RenderSuperkasseScheme();
        break;
    case C::Backward:
        frules.Backward();
        RenderSuperkasseScheme();
        break;
    case C::ToPage:
        // KeyFromRow gives this kind only to rows with a target: "C_3_1" sits on page 1 and turns
        // to page 3.
        frules.SetActiveSeite(key->topage.toInt());
        RenderSuperkasseScheme();
        break;
    }
}

/*
 * Builds two editors that lie over a parent widget as a dimmed cover with a white card. Their
 * constructors have the cover and card laid out first, then fill the card through the layout they
 * get back. After that the caller sets a callback and calls Init, which puts the current values
 * into the edits as placeholders. The value editor answers once, through either button or Return,
 * and holds back the device keyboard while shown. The info editor passes on three texts or
 * discards itself.
 */
#include "app/purchasing/BestellungEditFrames.h"

#include "app/purchasing/BestellungSettings.h"
#include "app/purchasing/PurchasingStyle.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "services/GlobalProperties.h"

#include <QEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// The editor must already have a parent, whose area it takes over. Call this from the constructor
// body of the concrete class, so that metaObject() yields that class name for the style selector.
QVBoxLayout *PurchasingStyle::CoverOwner(QWidget *editor)
{
    editor->setAutoFillBackground(true);
    editor->setStyleSheet(QStringLiteral("%1 { background: rgba(0, 0, 0, 90); }")
                                  .arg(QLatin1String(editor->metaObject()->className())));
    QWidget *owner = editor->parentWidget();
    editor->setGeometry(owner->rect());
    auto *outer = new QVBoxLayout(editor);
    auto *card = new QWidget(editor);
    card->setObjectName(QStringLiteral("card"));
    card->setStyleSheet(QStringLiteral("#card { background: white; border-radius: 6px; }"));
    card->setMaximumWidth(420);
    // Spare height is split 1 to 2, so of 300 free pixels 100 go above the card and 200 below,
    // leaving it above the middle.
    outer->addStretch(1);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(2);
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(12, 12, 12, 12);
    editor->raise();
    // With a visible owner this delivers the show event at once, while the calling constructor is
    // still running. A showEvent override must therefore not rely on widgets created after this
    // call.
    editor->show();
    return box;
}

TBestellungEditValueFr::TBestellungEditValueFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("BestellungEditValueFr"));
    QVBoxLayout *box = PurchasingStyle::CoverOwner(this);
    QWidget *card = box->parentWidget();
    lblTitle = new QLabel(card);
    lblTitle->setWordWrap(true);
    edtValue = new QLineEdit(card);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    // This is only a hint for the input method. No validator is set, so the reported text can be
    // something other than a number.
    edtValue->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edtValue->setMinimumHeight(Style::Metrics().touchTarget);
    btnAnwenden = PurchasingStyle::NewButton(QStringLiteral("Anwenden"),
                                             QStringLiteral("btnAnwenden"), card);
    btnAnwenden->setDefault(true);
    btnBeenden = PurchasingStyle::NewButton(QStringLiteral("Beenden"), QStringLiteral("btnBeenden"),
                                            card);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAnwenden);
    buttons->addWidget(btnBeenden);
    box->addWidget(lblTitle);
    box->addWidget(edtValue);
    box->addLayout(buttons);
    CustomKBArtikelFr1 = new TCustomKBArtikelFr(card);
    CustomKBArtikelFr1->setObjectName(QStringLiteral("CustomKBArtikelFr1"));
    CustomKBArtikelFr1->AssignEdit(edtValue);
    box->addWidget(CustomKBArtikelFr1, 1);
    connect(btnAnwenden, &QPushButton::clicked, this, &TBestellungEditValueFr::AnwendenClick);
    // Return takes the same path as the button; should one key press trigger both, freported lets
    // only the first through.
    connect(edtValue, &QLineEdit::returnPressed, this, &TBestellungEditValueFr::AnwendenClick);
    connect(btnBeenden, &QPushButton::clicked, this, &TBestellungEditValueFr::BeendenClick);
}

TBestellungEditValueFr::~TBestellungEditValueFr()
{
    // Needed for an editor destroyed while visible: once this destructor has finished, the base
    // class can no longer reach the hideEvent override.
    GiveKeyboardBack();
}

void TBestellungEditValueFr::showEvent(QShowEvent *event)
{
    TVelkoraFr::showEvent(event);
    if (!NewLoginF || !NewLoginF->IsTablet()
        || BestellungSettings::GlobalFlag(Host(), GlobalProperty::kShowKeyboard))
        return;
    // Remembers that the mode was changed here, so that GiveKeyboardBack resets it only in that
    // case.
    fkeyboardKeptDown = true;
    SetVKShowMode(TVKShowMode::Never);
}

void TBestellungEditValueFr::hideEvent(QHideEvent *event)
{
    GiveKeyboardBack();
    TVelkoraFr::hideEvent(event);
}

void TBestellungEditValueFr::GiveKeyboardBack()
{
    if (!fkeyboardKeptDown)
        return;
    // Clearing the flag makes a second call harmless, as when hideEvent is followed by the
    // destructor.
    fkeyboardKeptDown = false;
    SetVKShowMode(TVKShowMode::SystemDefault);
}

void TBestellungEditValueFr::Init(const QString &title, const QString &prompt, MemTable *ads)
{
    CustomKBArtikelFr1->InitButtonValue(ads);
    lblTitle->setText(title);
    edtValue->setPlaceholderText(prompt);
    edtValue->setFocus();
}

void TBestellungEditValueFr::AnwendenClick()
{
    // Reported once: the owner frees the editor on the report.
    if (freported)
        return;
    freported = true;
    // With the prompt "5", an untouched edit reports "5", while typing 7 reports "7".
    const QString text
            = edtValue->text().isEmpty() ? edtValue->placeholderText() : edtValue->text();
    if (fOnGetStrVal)
        fOnGetStrVal(text);
}

void TBestellungEditValueFr::BeendenClick()
{
    if (freported)
        return;
    // Shares the flag with AnwendenClick, so whichever comes first is the only answer. It is set
    // before the callback because the editor may be given up there.
    freported = true;
    if (fOnGetStrVal)
        fOnGetStrVal(QString());
}

TBestellungEditInfoFr::TBestellungEditInfoFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("BestellungEditInfoFr"));
    QVBoxLayout *box = PurchasingStyle::CoverOwner(this);
    QWidget *card = box->parentWidget();
    lblTitle = new QLabel(card);
    lblTitle->setWordWrap(true);
    box->addWidget(lblTitle);
    auto *grid = new QGridLayout;
    const char *labels[3] = {"Kommission", "Bestellinfo.", "Interne Info."};
    for (int i = 0; i < 3; ++i) {
        edits[i] = new QLineEdit(card);
        edits[i]->setObjectName(QStringLiteral("edtInfo%1").arg(i + 1));
        // The limit applies to typed text only; a longer placeholder is still accepted.
        edits[i]->setMaxLength(kMaxLength);
        edits[i]->setMinimumHeight(Style::Metrics().touchTarget);
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), card), i, 0);
        grid->addWidget(edits[i], i, 1);
    }
    box->addLayout(grid);
    btnAnwenden = PurchasingStyle::NewButton(QStringLiteral("Anwenden"),
                                             QStringLiteral("btnAnwenden"), card);
    btnAnwenden->setDefault(true);
    btnBeenden = PurchasingStyle::NewButton(QStringLiteral("Beenden"), QStringLiteral("btnBeenden"),
                                            card);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAnwenden);
    buttons->addWidget(btnBeenden);
    box->addLayout(buttons);
    connect(btnAnwenden, &QPushButton::clicked, this, &TBestellungEditInfoFr::AnwendenClick);
    connect(btnBeenden, &QPushButton::clicked, this, &TBestellungEditInfoFr::BeendenClick);
}

void TBestellungEditInfoFr::Init(const QString &title, const QString &kommission,
                                 const QString &bestellinfo, const QString &interninfo)
{
    lblTitle->setText(title);
    // The present texts are only shown as placeholders, so the edits themselves stay empty until
    // the user types.
    edits[0]->setPlaceholderText(kommission);
    edits[1]->setPlaceholderText(bestellinfo);
    edits[2]->setPlaceholderText(interninfo);
    edits[0]->setFocus();
}

void TBestellungEditInfoFr::AnwendenClick()
{
    // An edit left blank is reported as an empty text, without falling back to its placeholder as
    // the value editor does.
    if (fOnAllTextInputed)
        fOnAllTextInputed(edits[0]->text(), edits[1]->text(), edits[2]->text());
}

void TBestellungEditInfoFr::BeendenClick()
{
    // Closes without calling the callback. Deletion waits for the event loop, because the click
    // signal of a child button is still being handled here.
    deleteLater();
}

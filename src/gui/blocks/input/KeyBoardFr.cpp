/*
 * Builds a number pad that types into an edit, an article pad with quick-value tiles, and a number
 * entry screen around the plain pad. Digit keys, tiles and the clear key all end in DoKeyPressed,
 * which changes the edit given to AssignEdit and does nothing to the text without one. The article
 * tiles get their values from InitButtonValue and keep them in the button property "tagString",
 * which a tap reads. The entry screen converts the finished text with the default locale and
 * passes the number to its callback.
 */
#include "gui/blocks/input/KeyBoardFr.h"

#include "framework/Exception.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "services/GlobalProperties.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A value as the program writes numbers: shortest form, decimal comma, no grouping.
QString FloatText(double value)
{
    // Uses the default locale, so under a German one 1234.5 gives "1234,5" and 12 gives "12".
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}
} // namespace

TCustomKeyBoardFr::TCustomKeyBoardFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    OuterGrid = new QGridLayout(this);
    OuterGrid->setContentsMargins(0, 0, 0, 0);
    OuterGrid->setSpacing(Style::Metrics().spacing);
    OuterGrid->setColumnStretch(0, 60);
    OuterGrid->setColumnStretch(1, 40);
    gplNumberKey = new QWidget(this);
    auto *block = new QGridLayout(gplNumberKey);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(Style::Metrics().spacing);
    const char *texts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", ","};
    for (int i = 0; i < 12; ++i) {
        const QString key = QString::fromUtf8(texts[i]);
        QPushButton *b = BlocksStyle::Cell(key, gplNumberKey);
        NumberKeys[size_t(i)] = b;
        // Three keys to a row: index 9, the "0", lands in row 3, column 0, with "-" and "," beside
        // it.
        block->addWidget(b, i / 3, i % 3);
        // The type follows from the position in texts, so reordering the keys means changing these
        // bounds and the indices of KeyMinus and KeyComma.
        const TKeyType type = i < 10    ? TKeyType::ktNumber
                              : i == 10 ? TKeyType::ktSign
                                        : TKeyType::ktComma;
        connect(b, &QPushButton::clicked, this, [this, key, type] { DoKeyPressed(key, type); });
    }
    KeyMinus = NumberKeys[10];
    KeyComma = NumberKeys[11];
    OuterGrid->addWidget(gplNumberKey, 0, 0);
}

void TCustomKeyBoardFr::AssignEdit(QLineEdit *aedit)
{
    // Held as a QPointer: if the edit is destroyed first, the pointer turns null and key presses
    // leave it alone.
    fEdit = aedit;
}

void TCustomKeyBoardFr::DoKeyPressed(const QString &akey, TKeyType AType)
{
    // Runs before the text is read, so a handler that clears the edit makes the next digit start a
    // new number. It is also called when no edit is assigned.
    if (OnBeforeValueSet)
        OnBeforeValueSet(nullptr);
    if (!fEdit)
        return;
    const QString text = fEdit->text();
    switch (AType) {
    case TKeyType::ktNumber:
        // A 5 turns "0" into "5", but "10" into "105"; only a text of exactly "0" is replaced.
        fEdit->setText(text == QLatin1String("0") ? akey : text + akey);
        break;
    case TKeyType::ktValue:
        fEdit->setText(akey);
        break;
    case TKeyType::ktSign:
        if (text.isEmpty())
            fEdit->setText(akey);
        break;
    case TKeyType::ktComma:
        // "3" becomes "3,", while an empty edit and "3,5" stay as they are.
        if (!text.isEmpty() && !text.contains(akey))
            fEdit->setText(text + akey);
        break;
    case TKeyType::ktClear:
        fEdit->clear();
        break;
    }
}

bool TCustomKeyBoardFr::SpecialButtonsVisible() const
{
    // isHidden tells the key's own state; isVisible would also be false while the pad itself is
    // not on screen.
    return !KeyMinus->isHidden();
}

void TCustomKeyBoardFr::SetSpecialButtonsVisible(bool value)
{
    KeyMinus->setVisible(value);
}

void TCustomKeyBoardFr::DropSecondColumn()
{
    // A grid layout cannot drop a column, so the second one gives up its 40 % share, minimum width
    // and gap instead. It must stay without widgets for the digits to get the full width.
    if (OuterGrid->columnCount() > 1) {
        OuterGrid->setColumnStretch(1, 0);
        OuterGrid->setColumnMinimumWidth(1, 0);
        OuterGrid->setHorizontalSpacing(0);
    }
}

QString TCustomKBArtikelFr::TTile::tagString() const
{
    // Empty until InitButtonValue has set the property.
    return button->property("tagString").toString();
}

// Makes a button without text of its own and lays two labels over it, caption above value. The
// value label stays empty until InitButtonValue; field names the column it is read from there.
TCustomKBArtikelFr::TTile TCustomKBArtikelFr::MakeTile(const QString &caption, const QString &field)
{
    TTile tile;
    tile.field = field;
    tile.button = BlocksStyle::Cell(QString(), this);
    tile.button->setMinimumHeight(2 * Style::Metrics().touchTarget - 16);
    auto *column = new QVBoxLayout(tile.button);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    tile.caption = new QLabel(caption, tile.button);
    tile.value = new QLabel(tile.button);
    for (QLabel *l : {tile.caption, tile.value}) {
        l->setAlignment(Qt::AlignCenter);
        // The labels cover the button, so taps must pass through them to reach it.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(l);
    }
    // Captions are small, so "Bestellanf" fits a phone's narrow tile; the caption still claims
    // its whole width, or a phone's grid squeezes the tile below it and cuts the caption.
    QFont small = tile.caption->font();
    small.setPixelSize(11);
    tile.caption->setFont(small);
    tile.caption->setMinimumWidth(QFontMetrics(small).horizontalAdvance(caption));
    QFont bold = tile.value->font();
    bold.setBold(true);
    tile.value->setFont(bold);
    QPushButton *button = tile.button;
    // The lambda holds the button pointer and not the local tile, which ends with this method. It
    // reads the property at each click, so a later InitButtonValue takes effect without a new
    // connection.
    connect(button, &QPushButton::clicked, this, [this, button] {
        DoKeyPressed(button->property("tagString").toString(), TKeyType::ktValue);
    });
    return tile;
}

TCustomKBArtikelFr::TCustomKBArtikelFr(QWidget *owner)
    : TCustomKeyBoardFr(owner)
{
    btnVM7 = MakeTile(QStringLiteral("VM7"), QStringLiteral("vm7"));
    btnVM30 = MakeTile(QStringLiteral("VM30"), QStringLiteral("vm30"));
    btnVM60 = MakeTile(QStringLiteral("VM60"), QStringLiteral("vm60"));
    btnVM90 = MakeTile(QStringLiteral("VM90"), QStringLiteral("vm90"));
    btnVM360 = MakeTile(QStringLiteral("VM360"), QStringLiteral("vm360"));
    btnVerfBe = MakeTile(QStringLiteral("Verf.Be."), QStringLiteral("verfbestand"));
    btnBestellt = MakeTile(QStringLiteral("Bestellt"), QStringLiteral("bestellt"));
    btnBestellAnf = MakeTile(QStringLiteral("Bestellanf"), QStringLiteral("bestellanf"));
    btnMBMenge = MakeTile(QStringLiteral("MB-M"), QStringLiteral("minbestellmenge"));
    btnSPMenge = MakeTile(QStringLiteral("SP-M"), QStringLiteral("VPE"));
    // No field, because the value is the difference of two others; InitButtonValue computes it
    // separately.
    btnBV = MakeTile(QStringLiteral("BV"), QString());
    btnClear = BlocksStyle::Cell(QStringLiteral("X"), this);
    btnClear->setStyleSheet(Style::ButtonStyleSheet()
                            + QStringLiteral(" QPushButton { color: %1; font-weight: bold; }")
                                      .arg(BlocksStyle::Warning().name(QColor::HexArgb)));
    connect(btnClear, &QPushButton::clicked, this,
            [this] { DoKeyPressed(QString(), TKeyType::ktClear); });

    // Returns a widget and its grid with columns of equal width. The three blocks below fill the
    // outer cells (0,1), (1,0) and (1,1); the digits already occupy (0,0).
    auto block = [this](int columns) {
        auto *w = new QWidget(this);
        auto *g = new QGridLayout(w);
        g->setContentsMargins(0, 0, 0, 0);
        g->setSpacing(Style::Metrics().spacing);
        for (int c = 0; c < columns; ++c)
            g->setColumnStretch(c, 1);
        return std::pair{w, g};
    };
    auto [topRight, tr] = block(2);
    tr->addWidget(btnVM7.button, 0, 0);
    tr->addWidget(btnVM30.button, 0, 1);
    tr->addWidget(btnVM60.button, 1, 0);
    tr->addWidget(btnVM90.button, 1, 1);
    tr->addWidget(btnVM360.button, 2, 0);
    tr->addWidget(btnVerfBe.button, 3, 0);
    tr->addWidget(btnBestellt.button, 3, 1);
    OuterGrid->addWidget(topRight, 0, 1);
    auto [bottomLeft, bl] = block(3);
    bl->addWidget(btnBestellAnf.button, 0, 0);
    bl->addWidget(btnMBMenge.button, 0, 1);
    bl->addWidget(btnSPMenge.button, 0, 2);
    OuterGrid->addWidget(bottomLeft, 1, 0);
    auto [bottomRight, br] = block(2);
    br->addWidget(btnBV.button, 0, 0);
    br->addWidget(btnClear, 0, 1);
    OuterGrid->addWidget(bottomRight, 1, 1);
}

std::vector<TCustomKBArtikelFr::TTile *> TCustomKBArtikelFr::Tiles()
{
    // Leaves out btnBV, which has no field name to look up. A new tile backed by a field must be
    // added here, or it stays blank.
    return {&btnVM7,    &btnVM30,     &btnVM60,       &btnVM90,    &btnVM360,
            &btnVerfBe, &btnBestellt, &btnBestellAnf, &btnMBMenge, &btnSPMenge};
}

void TCustomKBArtikelFr::InitButtonValue(MemTable *ads)
{
    if (!ads)
        return;
    // The label and the property get the same text, so a tap enters exactly what the tile shows.
    for (TTile *tile : Tiles()) {
        const QString text = FloatText(ads->FieldByName(tile->field).AsFloat());
        tile->button->setProperty("tagString", text);
        tile->value->setText(text);
    }
    // A proposal of 10 with 4 already requested gives 6. The result is not limited at zero: 3
    // against 5 shows "-2".
    btnBV.value->setText(FloatText(ads->FieldByName(QStringLiteral("bestellvorschlag")).AsFloat()
                                   - ads->FieldByName(QStringLiteral("bestellanf")).AsFloat()));
    btnBV.button->setProperty("tagString", btnBV.value->text());
    // The tile's style sheet colours its labels, so the warning colour is a sheet too.
    const bool compulsory = ads->FieldByName(QStringLiteral("VPEPFLICHT")).AsBoolean();
    // Set on every fill, so the warning colour of one article does not remain when the next has no
    // compulsory packing unit.
    btnSPMenge.value->setStyleSheet(
            QStringLiteral("color: %1;")
                    .arg((compulsory ? BlocksStyle::Warning() : BlocksStyle::ValueText())
                                 .name(QColor::HexArgb)));
}

TNumberPickerFr::TNumberPickerFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const Style::TMetrics &m = Style::Metrics();
    auto *column = new QVBoxLayout(this);
    column->setSpacing(m.spacing);
    lblTitle = new QLabel(this);
    lblTitle->setFixedHeight(44);
    lblTitle->setFont(Style::CaptionFont());
    lblTitle->setAlignment(Qt::AlignCenter);
    column->addWidget(lblTitle);
    Edit1 = new QLineEdit(this);
    Edit1->setMinimumHeight(m.touchTarget);
    Edit1->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(Edit1);
    auto *buttons = new QHBoxLayout;
    BApply = new QPushButton(QStringLiteral("Anwenden"), this);
    BApply->setDefault(true);
    BApply->setStyleSheet(Style::PrimaryButtonStyleSheet());
    BCancel = new QPushButton(QStringLiteral("Beenden"), this);
    BCancel->setStyleSheet(Style::ButtonStyleSheet());
    buttons->addWidget(BApply, 1);
    buttons->addWidget(BCancel, 1);
    column->addLayout(buttons);
    fPad = new TCustomKeyBoardFr(this);
    // The entry screen adds nothing to the right of the digits.
    fPad->DropSecondColumn();
    column->addWidget(fPad);
    column->addStretch(1);

    connect(BApply, &QPushButton::clicked, this, &TNumberPickerFr::ApplyClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &TNumberPickerFr::ApplyClick);
    connect(BCancel, &QPushButton::clicked, this, &TNumberPickerFr::CancelClick);
}

void TNumberPickerFr::Init(const QString &ATitle, const QString &APrompt)
{
    // The pad's keys have no edit to write into until this has run.
    fPad->AssignEdit(Edit1);
    lblTitle->setText(ATitle);
    Edit1->setPlaceholderText(APrompt);
}

void TNumberPickerFr::ApplyClick()
{
    // With an empty edit and the prompt "7", Apply reports 7.
    const QString text = Edit1->text().isEmpty() ? Edit1->placeholderText() : Edit1->text();
    // The handler must be set before Apply is used, whether or not the text turns out to be a
    // number.
    VASSERT(fOnGetVal != nullptr);
    bool ok = false;
    // Reads by the default locale, so under a German one "2,5" is 2.5. A lone "-" does not
    // convert, and the screen stays open without a report.
    const double value = QLocale().toDouble(text, &ok);
    if (ok)
        fOnGetVal(value);
}

void TNumberPickerFr::CancelClick()
{
    // Closes without calling the handler.
    Host().CloseFree();
}

void TNumberPickerFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    const QVariant show
            = Host().GetGlobalProperty(QString::fromUtf8(GlobalProperty::kShowKeyboard));
    // An invalid value reads as false too, so the device keyboard is held back unless the property
    // is set to true.
    if (!show.toBool())
        SetVKShowMode(TVKShowMode::Never);
}

void TNumberPickerFr::OnHideFrame()
{
    // Undoes the mode set in OnShownFrame, so that it does not outlast this screen.
    SetVKShowMode(TVKShowMode::SystemDefault);
    TVelkoraFr::OnHideFrame();
}

#include "app/till/CustomKBKasseFr.h"

#include "gui/blocks/base/BlocksStyle.h"
#include "gui/framework/Style.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TCustomKBKasseFr::TCustomKBKasseFr(QWidget *owner)
    : TCustomKeyBoardFr(owner)
{
    setObjectName(QStringLiteral("TCustomKBKasseFr"));
    for (QPushButton *b : NumberKeys)
        fkeys.push_back(b);
    const auto group = [this](const QStringList &values, int row, int column) {
        auto *box = new QWidget(this);
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(Style::Metrics().spacing);
        int i = 0;
        for (const QString &value : values) {
            QPushButton *b = BlocksStyle::Cell(value, box);
            b->setProperty("tagString", value);
            // Widths come from the group's equal columns, not from the keys' own hints (the
            // styled "X" asks for more), but never below a finger's width.
            b->setSizePolicy(QSizePolicy::Ignored, b->sizePolicy().verticalPolicy());
            b->setMinimumWidth(Style::Metrics().touchTarget);
            grid->addWidget(b, i / 3, i % 3);
            ++i;
            fkeys.push_back(b);
            if (value == QLatin1String("X")) {
                KeyClear = b;
                b->setStyleSheet(QStringLiteral("color: #d32f2f; font-weight: bold;"));
                connect(b, &QPushButton::clicked, this, [this] { Rectangle4Click(); });
            } else {
                connect(b, &QPushButton::clicked, this,
                        [this, value] { DoKeyPressed(value, TKeyType::ktNumber); });
            }
        }
        // The keys of a group share its width alike: the red "X" must not squeeze its
        // neighbours below a finger's width on a phone.
        for (int c = 0; c < 3; ++c)
            grid->setColumnStretch(c, 1);
        OuterGrid->addWidget(box, row, column);
    };
    group({QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
           QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("60")},
          0, 1);
    group({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50"),
           QStringLiteral("100"), QStringLiteral("200")},
          1, 0);
    group({QStringLiteral("X"), QStringLiteral("70"), QStringLiteral("90"), QStringLiteral("80")},
          1, 1);
}

QPushButton *TCustomKBKasseFr::Key(const QString &caption) const
{
    for (QPushButton *b : fkeys)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void TCustomKBKasseFr::Rectangle4Click()
{
    DoKeyPressed(QString(), TKeyType::ktClear);
}

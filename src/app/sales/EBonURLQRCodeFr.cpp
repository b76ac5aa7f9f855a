#include "app/sales/EBonURLQRCodeFr.h"

#include "app/sales/OpenOther.h"
#include "doors/shell/ShellDoor.h"
#include "gui/framework/UserQuestions.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TEBonURLQRCodeFr::TEBonURLQRCodeFr(QWidget *owner)
    : TImagePreviewFr(owner)
{
    setObjectName(QStringLiteral("EBonURLQRCodeFr"));
    Label1 = new QLabel(QStringLiteral("Scan me"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setPointSize(36);
    Label1->setFont(big);
    Label1->setStyleSheet(QStringLiteral("color: green;"));
    Button1 = new QPushButton(QStringLiteral("Klick me"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(big);
    // The code, the label and the button as one column in the middle of the screen.
    Rectangle2 = new QWidget(this);
    Rectangle2->setObjectName(QStringLiteral("Rectangle2"));
    auto *column = new QVBoxLayout(Rectangle2);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    layout()->removeWidget(ImgBig);
    ImgBig->setParent(Rectangle2);
    ImgBig->setAlignment(Qt::AlignCenter);
    column->addWidget(ImgBig);
    Label1->setParent(Rectangle2);
    Button1->setParent(Rectangle2);
    column->addWidget(Label1);
    column->addWidget(Button1);
    static_cast<QBoxLayout *>(layout())->addWidget(Rectangle2, 1, Qt::AlignCenter);
    // Each as high as its big text needs, so the column's height below is exact.
    Label1->setFixedHeight(Label1->sizeHint().height());
    Button1->setFixedHeight(Button1->sizeHint().height());
    connect(Button1, &QPushButton::clicked, this, [this] { OpenReceipt(); });
}

void TEBonURLQRCodeFr::Init(const QByteArray &imgstream, int ASize, const QString &url)
{
    FURL = url;
    ImgBig->setFixedSize(ASize, ASize);
    InitImage(imgstream, ASize);
    // Exactly as high as its three parts: nothing stretches between code and button.
    Rectangle2->setFixedHeight(ASize + Label1->height() + Button1->height());
}

void TEBonURLQRCodeFr::OpenReceipt()
{
    // The address comes from the server; only a web address may reach the browser.
    const QUrl url(FURL, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty()) {
        Questions().ShowMessage(QStringLiteral("Die Adresse kann nicht geöffnet werden: ") + FURL,
                                QStringLiteral("Info"));
        return;
    }
    OpenOther<IWebpageScreen>(kWebpageScreen,
                              [address = FURL](IWebpageScreen &page) { page.Init(address); });
}

#include "app/StartUp.h"

#include "datasnap/RestErrors.h"
#include "framework/GuiThread.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainFormServices.h"

#include <QMessageBox>

TStartArgs ParseStartArgs(const QStringList &args)
{
    TStartArgs result;
    if (args.size() < 2 || args.at(1).isEmpty())
        return result;
    if (args.at(0) == QLatin1String("-rootpath"))
        result.rootPath = args.at(1);
    else if (args.at(0) == QLatin1String("-compname"))
        result.compName = args.at(1);
    return result;
}

QString ApplicationErrorText(const std::exception &e)
{
    if (const auto *rest = dynamic_cast<const EDSRestProtocolError *>(&e);
        rest && rest->Status() == 500) {
        if (!rest->ErrorText().isEmpty())
            return QStringLiteral("Exception in DataSnap server:\r\n") + rest->ErrorText();
        return rest->ResponseText();
    }
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

void InitOnException()
{
    GuiThread::SetApplicationExceptionHandler([](const std::exception &e) {
        const QString text = ApplicationErrorText(e);
        if (NewLoginF)
            NewLoginF->GetDialog()->ShowErrorMessage(text);
        else
            QMessageBox::critical(nullptr, QStringLiteral("VelkoraMobile"), text);
    });
}

// The service appointment of a document on a connected service platform: the working time of
// the positions, the appointment screen, renaming a taken appointment, and the link after a save.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "app/sales/OpenOther.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "gui/framework/ScreenHost.h"

#include <QPushButton>

void TInvoiceDetailFr::BuildServiceTermin()
{
    connect(btnServiceTermin, &QPushButton::clicked, this, [this] { btnServiceTerminClick(); });
}

void TInvoiceDetailFr::btnServiceTerminClick()
{
    // A second tap while the working time is on its way would open the screen twice.
    if (fServiceTerminLoading)
        return;
    fServiceTerminLoading = true;
    auto positions = std::shared_ptr<TArtikelList>(VTItems.Dataset2Artikeln(fProjektNr));
    Call<double>(
            [positions](int) {
                return std::make_unique<double>(
                        ClientModule2->GetVerkaufMethodsDMClient()->ArbeitszeitBedarf(
                                positions.get()));
            },
            [this](double *zeit) {
                fServiceTerminLoading = false;
                if (zeit)
                    OpenServiceTermin(*zeit);
            },
            [this](const Exception &e) {
                fServiceTerminLoading = false;
                ExceptionHandling(e);
            },
            QStringLiteral("arbeitswert"));
}

void TInvoiceDetailFr::OpenServiceTermin(double zeitBedarf)
{
    QPointer<TInvoiceDetailFr> self(this);
    auto screen = std::make_shared<QPointer<TServicesFr>>();
    // Only the screen this editor opened is closed by its answer, never whatever lies on top.
    auto closeScreen = [screen] {
        if (*screen && Host().CurrentFrame() == *screen)
            Host().CloseFree();
    };
    *screen = OpenOther<IServiceTerminScreen>(
            kServiceTerminScreen,
            [self, closeScreen, kundnr = fKundeNr, zeitBedarf](IServiceTerminScreen &s) {
                s.SetOnTerminCreated([self, closeScreen](int terminnr, const QString &ext) {
                    if (self)
                        self->KeepServiceTermin(terminnr, ext);
                    closeScreen();
                });
                s.SetOnTerminUsed([self, closeScreen](int terminnr, const QString &ext) {
                    if (!self)
                        return;
                    self->KeepServiceTermin(terminnr, ext);
                    self->RenameServiceTermin();
                    // Last: closing frees the screen that holds this handler.
                    closeScreen();
                });
                s.Init(TNullableInteger(kundnr ? QVariant(*kundnr) : QVariant()), zeitBedarf);
            });
}

void TInvoiceDetailFr::KeepServiceTermin(int terminnr, const QString &extBelegNr)
{
    fServiceTerminNr = terminnr;
    FExtBelegNr = extBelegNr;
}

void TInvoiceDetailFr::RenameServiceTermin()
{
    // An existing appointment is renamed after the platform's document number it came with.
    Call<bool>(
            [terminnr = *fServiceTerminNr, bez = FExtBelegNr](int) {
                ClientModule2->GetTerminenMethodsDMClient()->UpdateTerminBez(terminnr, bez);
                return std::make_unique<bool>(true);
            },
            {}, QStringLiteral("UpdateTerminBez"));
}

void TInvoiceDetailFr::SaveServiceTermin(int rechnr)
{
    if (!fServiceTerminNr)
        return;
    Call<bool>(
            [terminnr = *fServiceTerminNr, rechnr](int) {
                ClientModule2->GetVerkaufMethodsDMClient()->SaveServiceTermin(terminnr, rechnr);
                return std::make_unique<bool>(true);
            },
            {}, QStringLiteral("SaveServiceTermin"));
}

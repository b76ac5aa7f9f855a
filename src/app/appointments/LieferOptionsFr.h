#pragma once

#include "app/appointments/PaketOptionPages.h"
#include "gui/components/VelkoraFr.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTimeEdit;
class TArtikelItem;
class TPaketTerminFr;

// The package manager's page for a delivery with a concrete appointment: the kind, start and
// end, a floating appointment ("Gleittermin") with its duration, and the delivery staff's day
// below, on which choosing a time sets start and end and ticks who delivers.
class TLieferOptionsFr : public TVelkoraFr, public ILieferOptionsPage
{
    Q_OBJECT

public:
    explicit TLieferOptionsFr(QWidget *owner = nullptr);
    ~TLieferOptionsFr() override;

    // ILieferOptionsPage
    QWidget *Widget() override { return this; }
    void Init(const QVariant &paketdienst, bool loadDefaults) override;
    void UpdatePaketTermin(const QVariant &paketdienst) override;
    TVerkaufVersandTyp GetComboTerminTyp() const override;
    void SetComboTerminTyp(TVerkaufVersandTyp kind) override;
    QVariant GetVon() const override;
    QVariant GetBis() const override;
    QVariant GetDauer() const override;
    void SetVon(const QVariant &v) override;
    void SetBis(const QVariant &v) override;
    void SetDauer(const QVariant &v) override;
    std::vector<std::pair<QString, QString>> GetVerkaufPersonal() const override;
    void SetVerkaufPersonal(const std::vector<std::pair<QString, QString>> &personal) override;

    bool Gleittermin() const { return fGleittermin; }

    QComboBox *cmbTerminTyp = nullptr;
    QWidget *Rectangle3 = nullptr; // the kind row
    QWidget *rctTermin = nullptr;  // start and end
    QDateEdit *dateVon = nullptr;
    QTimeEdit *timeVon = nullptr;
    QDateEdit *dateBis = nullptr;
    QTimeEdit *timeBis = nullptr;
    QPushButton *btnGleitTermin = nullptr;
    QWidget *rctZeitdauer = nullptr;
    QTimeEdit *timeGleit = nullptr;
    TPaketTerminFr *PaketTerminFr1 = nullptr;

private:
    void LoadDefaultValues();
    void cmbTerminTypChange();
    void SetGleittermin(bool on);
    void TerminTimeChanged(double start, double end);
    void TerminFrameZoomed();
    void DatesChanged();

    QVariant fPaketDienstID;
    std::unique_ptr<TArtikelItem> fArtItem;
    bool fGleittermin = false;
    int fdefaultsGeneration = 0;
};

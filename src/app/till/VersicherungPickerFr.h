#pragma once

#include "doors/till/TillDoor.h"
#include "gui/components/VelkoraFr.h"

class QComboBox;
class QListWidget;
class QPushButton;

// Lists the insurance or warranty offers of one insurer kind for an article being sold and
// reports the user's choice through its events; the opener closes it. The combo switches the
// insurer kind; only the answer of the latest load fills the list, and each opening reports at
// most one pick or decline.
class TVersicherungPickerFr : public TVelkoraFr, public IVersicherungPicker
{
    Q_OBJECT

public:
    explicit TVersicherungPickerFr(QWidget *owner = nullptr);

    // IVersicherungPicker
    void Init(int artnr, const QVariant &kundenr, double vk,
              TVersicherungsVermarktungsTyp vt) override;
    void SetOnPicked(TOnPicked handler) override { fOnPicked = std::move(handler); }
    void SetOnMonatlich(TOnPicked handler) override { fOnMonatlich = std::move(handler); }
    void SetOnOhneVersicherung(TOnOhneVersicherung handler) override
    {
        fOnOhneVersicherung = std::move(handler);
    }
    QString FrameCaption() override { return QStringLiteral("Versicherung"); }

    void InitTyp(TVersicherungsVermarktungsTyp vt);
    TVersicherungsVermarktungsTyp VersicherungTyp() const { return fVersicherungTyp; }
    void RVersicherungClick();
    void ROhneVersicherungClick();
    void RMonatVerClick();

    QComboBox *cbTyp;
    QListWidget *lvVersicherung;
    QPushButton *RVersicherung;
    QPushButton *ROhneVersicherung;
    QPushButton *RMonatVer;

private:
    struct TOffers;
    void cbTypChange(int index);
    void LoadVersicherung();

    int fArtNr = 0;
    QVariant fKundeNr;
    double fVKPreis = 0;
    TVersicherungsVermarktungsTyp fVersicherungTyp = TVersicherungsVermarktungsTyp::vvtNone;
    TOnPicked fOnPicked;
    TOnPicked fOnMonatlich;
    TOnOhneVersicherung fOnOhneVersicherung;
    quint64 fgeneration = 0;
    bool fanswered = false;
};

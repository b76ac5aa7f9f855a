#pragma once

#include "app/appointments/PaketOptionPages.h"
#include "gui/components/VelkoraFr.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TTerminContainerFr;
class TTerminContainersFr;

// The package manager's page for a container appointment: which container, "Termin nach
// Vereinbarung", the appointment category, the minutes the delivery takes, a note, and the day
// strip on which the user picks a day and a slot (or the whole day).
class TTerminContainerOptFr : public TVelkoraFr, public ITerminContainerPage
{
    Q_OBJECT

public:
    explicit TTerminContainerOptFr(QWidget *owner = nullptr);

    // ITerminContainerPage
    QWidget *Widget() override { return this; }
    void Load(std::function<void()> done) override;
    void SetOnLoad(std::function<void()> handler) override { fOnLoaded = std::move(handler); }
    void SetOtherPaketsSource(std::function<void(double, QHash<int, float> &)> source) override;
    void SetContainerNr(const QVariant &nr) override;
    QVariant GetContainerNr() const override;
    void SetKategorie(const QVariant &kategorie) override;
    QVariant GetKategorie() const override { return fKategorie; }
    bool NachVereinbarung() const override;
    QString Memo() const override;
    void SetMemo(const QString &text) override;
    double DauerMinutes() const override;
    void SetDauerMinutes(double minutes) override;
    QVariant GetTermin() const override;
    QVariant GetSelectedZeitRaum() const override;
    void ResetStrip() override;
    void InitStrip(const QVariant &container, const QVariant &von, double dauer,
                   const QVariant &zeitraum) override;
    void UpdateDauerByArbeitswert(const std::vector<TArtikelItem *> &lieferartikel) override;
    void UpdateKategorieByVersand(const QVariant &versandtyp) override;

    QComboBox *cmbContainer = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *btnKategorie = nullptr;
    QSpinBox *numZeitdauer = nullptr;
    QPlainTextEdit *memInfo = nullptr;
    TTerminContainersFr *TerminContainersFr1 = nullptr;

private:
    void cmbContainerChange();
    void btnKategorieClick();
    void ContainerSelect(TTerminContainerFr *container);
    void LoadKategorien();
    void ShowKategorie();

    QVariant fKategorie;
    // Category names by number, for the button's caption.
    QHash<int, QString> fKategorien;
    bool fInitialized = false;
    int fgeneration = 0;
    std::function<void()> fOnLoaded;
};

#pragma once

#include "doors/logistics/LogisticsDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

// The serial numbers of one document line: an input edit for typed and scanned serials, the list
// of serials with a tick each (ticked = the serial belongs to the line), the counter of ticked
// serials against the line's quantity, and a button column ("Keine", "Alle", "Generieren",
// "Laden", "Löschen"). The sales editor and the till open it as a screen, goods receipt embeds it,
// goods issue derives its own variant. The frame only holds the list; its opener reads it back
// in the OnApply handler. GUI thread only.
class TSerialNrFr : public TVelkoraFr, public IHandleBackButton, public ISerialNrScreen
{
    Q_OBJECT

public:
    using TNotifyEvent = ISerialNrScreen::TNotifyEvent;

    explicit TSerialNrFr(QWidget *owner = nullptr);

    // ISerialNrScreen
    void Init(const std::vector<TSerialItem> &aitems, int amenge) override;
    void Init(MemTable &ads, const QString &aSerNrFieldName, const QString &aValidField) override;
    void AddSerial(const QString &aname, bool checked) override;
    void SetMenge(int value) override;
    int Menge() const override { return fMenge; }
    TRelatedArtikel &RelatedProduct() override { return fRelatedProduct; }
    int ValidSerialsCount() const override;
    void ForeachSerialsDo(const TSerialAction &callback) const override;
    void ReFillSers(TArtikelItem &ai, int &amenge, bool ANeedAllItems) const override;
    void ReFill(TSerNrList &aitems, int &amenge) const override;
    void DoInput() override;
    void SetOnApply(TNotifyEvent handler) override { fOnSaving = std::move(handler); }
    void SetOnCancel(TNotifyEvent handler) override { fOnCancel = std::move(handler); }
    void SetOnLadenSerials(TNotifyEvent handler) override;

    // The back button applies the list like "Übernehmen". The apply handler decides whether the
    // frame closes, so the main form does not take its own back step on top of it.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    // The counter text and the rows, as the user sees them.
    QString CounterText() const;
    int RowCount() const;
    QString RowText(int row) const;
    bool RowTicked(int row) const;
    void SetRowTicked(int row, bool ticked);

    // The buttons' actions.
    void AbbrechenClick();
    void UebernehmenClick();
    void AlleClick();
    void KeineClick();
    void LoeschenClick();
    void GenerierenClick();
    void LadenClick();
    // Opens the camera scan; its code goes into the edit and is taken as typed.
    void ScanClick();

    QLineEdit *ENewSerNr;
    QLabel *lblMenge;
    QLabel *txtArtbez;
    QListWidget *LVSerials;
    QWidget *ButtonColumn;
    QPushButton *btnAbbrechen;
    QPushButton *btnUebernehmen;
    QPushButton *btnEnter;
    QPushButton *btnScan;
    QPushButton *btnKeine;
    QPushButton *btnAlle;
    QPushButton *btnGenerieren;
    QPushButton *btnLaden;
    QPushButton *btnLoeschen;

protected:
    // For a variant that decides about "Generieren" itself: the constructor asks no right.
    struct TNoAccessCheck
    {
    };
    TSerialNrFr(QWidget *owner, TNoAccessCheck);

    // Whether "Generieren" may be offered: asks the server for the form right.
    virtual void CheckAccess();

    // The row whose text equals the input, letter case ignored; -1 for none.
    int FindRow(const QString &text) const;
    // Ticks the listed row of the input, or appends the input as a ticked row; then empties and
    // focuses the edit when it still holds that input.
    void TakeSerial(const QString &text);
    // Ticks the row of the input when it is listed. True when it was.
    bool TickListed(const QString &text);
    void FinishInput(const QString &text);
    void RefreshCounter();
    void UpdateLayout();
    void SetGenerateAllowed(bool allowed);

    TRelatedArtikel fRelatedProduct;

private:
    void Build();
    void AppendRow(const QString &text, bool ticked);

    TNotifyEvent fOnSaving;
    TNotifyEvent fOnCancel;
    TNotifyEvent fOnLadenSerials;
    int fMenge = 0;
    // "Generieren" is offered only after the server granted the right; until then it is hidden.
    bool fGenerateAllowed = false;
};

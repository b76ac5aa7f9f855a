#pragma once

#include "app/articlecard/EPOPPairTable.h"
#include "framework/AdvancedThreadFarmer.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;
class TScanCodeQueue;

// Pairs electronic shelf labels with articles. The user enters or scans an article, then a
// label's serial number; both are checked with the server and collected as pairs, which
// "Speichern" sends in one call. From the menu (free mode) any number of articles get one label
// each; with Init(artnr) from the action panel (article mode) one article gets one or more.
//
// Codes arrive by Enter in an edit, from scanners that type fast, or from the camera screen.
// Each is taken whole when it arrives and checked after the one before it has finished, so a
// burst of scans never mixes two codes or loses one.
class TEPOPArtikelMappingFr : public TVelkoraFr, public IFrameDetail, public IHandleBackButton
{
    Q_OBJECT

public:
    explicit TEPOPArtikelMappingFr(QWidget *owner = nullptr);

    // IFrameDetail: article mode for the article.
    void Init(int AArtNr) override;
    bool FrameIsLoaded() override { return true; }
    // IHandleBackButton: refused while unsaved pairs may exist.
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    QString FrameCaption() override { return QStringLiteral("ESL"); }

    // A code for the input that is active (the article or the label edit).
    void CodeEntered(const QString &code);
    void btnDeleteOneClick();
    void btnCancelClick();
    void btnSaveClick();
    void GridRowClicked(int row);
    void ShowErrorLine(const QString &text);
    void HideErrorLine();

    bool LabelInputActive() const { return fLabelInput; }
    const TEPOPPairTable &Pairs() const { return VirtualTable1; }

    static constexpr int kErrorLineMs = 10000;

    QLabel *lblMessage = nullptr;
    QLabel *lblError = nullptr;
    QPushButton *btnDeleteOne = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lblEPOPSerNr = nullptr;
    QLabel *lblArtNr = nullptr;
    QLabel *lblEAN = nullptr;
    QLabel *lblBez = nullptr;
    QLabel *lblFabrikat = nullptr;
    QWidget *rctSearchEPOP = nullptr;
    QWidget *rctSearchArtikel = nullptr;
    QLineEdit *editEPOP = nullptr;
    QLineEdit *editArtikel = nullptr;
    QToolButton *btnBarcodeEPOP = nullptr;
    QToolButton *btnBarcodeArtikel = nullptr;
    QTableWidget *ZOQFGrid1 = nullptr;
    // Hides the error line after kErrorLineMs; tests fire it themselves.
    QTimer *Timer1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ArtikelInput();
    void LabelInput();
    void SearchArtikel(const QString &text);
    void CheckArtikelAvailability(int artnr);
    void CheckEPOPAvailability(const QString &sernr);
    void ApplyEPOP();
    void ResetScreen();
    void RefreshGrid();
    void UpdateSaveButton();
    void ShowArtikel(const TEPOPArtikel &artikel);
    void OpenScanner();
    // The current code is checked; the next queued one may go.
    void CodeDone();
    // The failure entry of the code checks: shown, and the code is done.
    TFailed Failed();
    QString WorkName(const char *word) const;

    TEPOPPairTable VirtualTable1;
    int FArtNr = 0; // 0: free mode
    std::optional<TEPOPArtikel> FArtikel;
    TEPOPLabel FEPOP;
    QString FESLStr;
    QString FDefaultKriterium;
    bool fLabelInput = false;
    TScanCodeQueue *fscans = nullptr; // owned through the QObject tree
};

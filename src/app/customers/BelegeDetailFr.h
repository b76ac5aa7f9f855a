#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

class QListWidget;
class QPropertyAnimation;
class QPushButton;
class TMListView;

// The read-only header of one sales document: about forty labelled values in six categories,
// a bottom bar and an option menu. Changes of view or mode go back to the opener, which opens the
// document in the editor. Printing and the signature each wait for their answer.
class TBelegeDetailFr : public TVelkoraFr, public IBelegeDetailScreen, public ITestAble
{
    Q_OBJECT

public:
    static constexpr int kOptionsHeight = 350;

    explicit TBelegeDetailFr(QWidget *owner = nullptr);

    // IBelegeDetailScreen
    void Init(int belegnr) override;
    void SetOnRequestChangeView(TOnRequestChangeView handler) override
    {
        fOnRequestChangeView = std::move(handler);
    }
    void SetOnRequestEditMode(TOnRequestChangeView handler) override
    {
        fOnRequestEditMode = std::move(handler);
    }
    // ITestAble: closes the four topmost screens.
    void TestMe() override;

    // Opens or closes the option menu; its entries are made on the first opening.
    void btnSwitchDetailOptionsClick();
    // The option of that text.
    void OptionClicked(const QString &text);
    // Attaches the local file to the document ("Belegupload" after the file browser).
    void UploadFile(const QString &path);
    // The largest file the server's request can carry as the bytes of an attachment.
    static constexpr qint64 kMaxUploadBytes = 4 * 1024 * 1024 - 64 * 1024;
    // The signature pad's picture (PNG bytes) for the document.
    void SignatureDelivered(const QByteArray &png);
    bool OptionsOpen() const { return fOptionsOpen; }
    int BelegNr() const { return fbelegnr; }

    TMListView *TableView;
    QWidget *PnlSummary;
    QPushButton *btnSwitchDetailOptions;
    QPushButton *btnLeftPanel;
    QPushButton *btnChangeBelegView;
    QPushButton *btnUploadImage;
    QPushButton *btnSignature;
    QPushButton *btnStandard;
    QWidget *rctOptionsDetail;
    QListWidget *lvOption;
    QPropertyAnimation *FloatAnimation1;

private:
    void RequestChangeView(int amode);
    void BuildOptions();
    void Print();
    void AskSignature();
    void ChooseUploadFile();

    int fbelegnr = 0;
    int fseq = 0;
    bool fOptionsOpen = false;
    bool fPrinting = false;
    bool fSigning = false;
    // The upload folder asked, and a file being attached: a second tap starts nothing more.
    bool fChoosing = false;
    bool fUploading = false;
    TOnRequestChangeView fOnRequestChangeView;
    TOnRequestChangeView fOnRequestEditMode;
};

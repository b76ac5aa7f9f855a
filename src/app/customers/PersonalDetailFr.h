#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/blocks/base/CRUDFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QHash>
#include <QSet>

class QLabel;
class QPushButton;
class QStackedWidget;
class TCustomSelFr;
class TLBEdit;

// The staff record: shows one staff member, and lets a user whom the server allows to edit
// staff change it or create a new one. Init(0) opens it for a new staff member.
//
// Items whose edit was empty when a record loaded stay hidden for the screen's life, so that
// editing offers only what the record held. Creating and saving follow the server's word on the
// editing permission; the server refuses both without it as well. One save runs at a time.
class TPersonalDetailFr : public TCRUDFr, public IPersonalDetailScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    static constexpr const char *kDefaultBrAnrede = "Sehr geehrte Damen und Herren";

    explicit TPersonalDetailFr(QWidget *owner = nullptr);
    ~TPersonalDetailFr() override;

    QString FrameCaption() override { return QStringLiteral("Personalstamm"); }

    // IPersonalDetailScreen: a staff member, or with 0 a new one in Insert.
    void Init(int vnr) override;
    // IHandleBackButton: a selector page goes back to the main page, the main page closes.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    int Vnr() const { return fVnr; }
    bool MayEdit() const { return fMayEdit; }
    bool SaveRunning() const { return fSaveRunning; }
    // Whether the row of the item is hidden (for the edits: by field, "vnr" for the number).
    bool ItemHidden(const QString &field) const;

    void AnredeClick();
    void AbteilungClick();
    void SelectorPicked(TCustomSelFr *selector, int index);
    void KarteClick();
    void BildClick();
    void OpenKartei();
    void OpenSummen();
    // A tap on an edit in Normal: the mail or the dialer, after the user's yes.
    void ContactTapped(const QString &field);

    QStackedWidget *tcPersonalstamm;
    QWidget *tiMain;
    QWidget *tcAnrede;
    QWidget *tiAbteilung;
    TCustomSelFr *csAnrede;
    TCustomSelFr *csAbteilung;
    QPushButton *itemBild;
    QLabel *lblVnr;
    QPushButton *itemAnrede;
    QPushButton *itemAbteilung;
    QPushButton *itemKarte;
    QPushButton *itemKartei;
    QPushButton *btnKartei;
    QPushButton *btnSummen;
    QHash<QString, TLBEdit *> editors; // by field of vtData
    MemTable vtData{QStringLiteral("vtData")};
    MemTable vtImages{QStringLiteral("vtImages")};

protected:
    void DoApplyClick() override;
    void DoCancelClick() override;
    void DoModeChanged() override;
    MemTable *GetDataDataset() override { return &vtData; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMain(QWidget *page);
    TCustomSelFr *AddSelectorPage(QWidget *&page, const char *name);
    TLBEdit *AddEditor(QWidget *box, const QString &caption, const QString &field);
    void Load();
    void CopyOriginalToData();
    void HideEmptyItems();
    void ShowDetails();
    void ShowFirstPicture();
    void CommitEditors();
    void ShowEditButton();
    void FillStoredDefaults();
    void SaveFailed(const Exception &e);
    void LoadSelector(TCustomSelFr *selector, const QString &workname);

    int fVnr = 0;
    bool fMayEdit = false;
    bool fSaveRunning = false;
    // Only the answer to the latest load fills the record.
    int fLoadSeq = 0;
    QHash<QString, QWidget *> fItemRows; // by field
    QSet<QString> fHiddenForever;
    QString FPhoneNr;
    QString FEmail;
};

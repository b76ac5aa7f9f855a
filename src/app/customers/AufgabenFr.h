#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QList>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMListView;

// The user's task overview in the communication centre: every task filtered by due state,
// assignee and client. Each filter has a menu button whose panel of choices sets it; choosing
// loads the list, a chosen staff member's number stays set until another is chosen. Only the
// answer to the latest load fills the list.
class TAufgabenFr : public TVelkoraFr, public IInitScreen
{
    Q_OBJECT

public:
    explicit TAufgabenFr(QWidget *owner = nullptr);

    QString FrameCaption() override { return QStringLiteral("Aufgaben"); }

    // IInitScreen: loads with the filters the screen started with.
    void Init() override;
    void LoadList();

    // The three menu buttons and the choices of their panels.
    void MenuButtonClick(QPushButton *menu);
    void PanelButtonClick(QPushButton *choice);
    void OffenChosen(int tag);
    void TageReturn();
    void TageStep(int delta);
    void ListItemClick(int index);

    // An info text as the list shows it: RTF as its plain text, other text unchanged.
    static QString InfoText(const QString &info);

    int ffaelligtyp = 0;
    int ffaelligoffentyp = 0;
    int ftage = 14;
    int fbearbeitertyp = 1;
    int fbearbeiternr = 0;
    int fauftraggebertyp = 2;
    int fauftraggebernr = 0;
    MemTable vtAufgaben{QStringLiteral("vtAufgaben")};

    TMListView *lvAufgaben;
    QPushButton *btnFaellig;
    QPushButton *btnBearbeiter;
    QPushButton *btnAuftraggeber;
    QPushButton *btnAnzeigen;
    QWidget *pnlFaellig;
    QWidget *pnlOffen;
    QWidget *pnlBearbeiter;
    QWidget *pnlAuftraggeber;
    QList<QRadioButton *> rbOffen;
    QLineEdit *edTage;
    QPushButton *btnMinus;
    QPushButton *btnPlus;

protected:
    // Fills the list from the overview's answer (the benchmark times it).
    virtual void FillList(MemTable &rows);

private:
    QWidget *AddPanel(const char *name, QPushButton *menu,
                      const QList<std::pair<const char *, const char *>> &choices);
    void HidePanels();
    void ChooseStaff(QPushButton *menu);

    int fseq = 0;
};

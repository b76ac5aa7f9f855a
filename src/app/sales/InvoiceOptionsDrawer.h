#pragma once

#include <QWidget>

#include <functional>

class QListWidget;
class QPropertyAnimation;
class QPushButton;
class QStackedWidget;

// The editor's options drawer: a panel that slides up from the bottom with the five lists of
// entries (InvoiceOptionLists.h), 350 high on a read-only document and 250 on an editable one,
// and the bar of four page buttons that replaces the editor's action bar while the drawer is
// open on an editable document. The lists are filled once, the first time it opens.
class TInvoiceOptionsDrawer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int drawerHeight READ DrawerHeight WRITE SetDrawerHeight)

public:
    static constexpr int kReadOnlyHeight = 350;
    static constexpr int kEditableHeight = 250;
    static constexpr int kDurationMs = 300;

    // pageBar: the editor's place for the page buttons; actionBar: its bar of action buttons;
    // switchButton: the button that opens and closes the drawer (not owned).
    TInvoiceOptionsDrawer(QWidget *parent, QWidget *pageBar, QWidget *actionBar,
                          QPushButton *switchButton);

    // Opens the drawer when it is closed, closes it when it is open.
    void Toggle(bool readOnly);
    void Close();
    // The document became read-only or editable: a drawer open for an editable document closes
    // when it becomes read-only, so the bar it hid (with "Ändern") shows again; one open for a
    // read-only document takes the editable lists.
    void FollowReadOnly(bool readOnly);
    bool IsOpen() const { return fopen; }
    // The height the drawer has or goes to.
    int TargetHeight() const { return fopen ? ftarget : 0; }
    void ShowPage(int page);
    // The document's own page, as a change of a saved document begins; an open drawer shows its
    // page buttons in place of the action bar.
    void ShowDocumentPage();
    int CurrentPage() const;
    QListWidget *List(int page) const;
    // The salesperson's name under "Verkäufer".
    void SetPosVerkauferName(const QString &name);
    // The image the switch button shows: 202 closed, 203 open.
    int GlyphImage() const { return fopen ? 203 : 202; }

    // The caption of a chosen entry.
    std::function<void(const QString &caption)> OnChosen;

    int DrawerHeight() const { return height(); }
    void SetDrawerHeight(int h) { setFixedHeight(h); }

    QStackedWidget *tcOptions;
    QWidget *rctOptions;
    QPushButton *btnOptionBeleg, *btnOptionInfo, *btnOptionEdit, *btnOptionAdd;

private:
    void Fill(bool readOnly);
    void Animate(int from, int to);

    QWidget *factionBar;
    QPushButton *fswitch;
    QPropertyAnimation *FloatAnimation1;
    bool fopen = false;
    bool ffilled = false;
    // The state the lists were filled for: a saved document that is copied or changed becomes
    // editable, and its "Beleg" page then needs the entries only an editable one has.
    bool ffilledReadOnly = false;
    bool fopenReadOnly = false;
    int ftarget = 0;
};

#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class QStackedWidget;
class TServicesFr;
class TTextPickerFr;
class TTextSelectionFr;

// The modes in which the position options panel shows a position.
enum class TOptionType {
    otNone,
    otInfoOnly,
    otBasic,
    otAnzahlung,
    otAusgabeArt,
    otKalkulation,
    otVerkaufer,
    otVerbundeneArtikel,
    otFlaeche,
    otProduktInfo,
    otFilialUebersicht,
    otBestellAnf
};

// The option panel at the left of the editor: the selected position (its page for article rows,
// kept for the position options panel), the text of a selected text line, or one frame that an
// action shows in it, with "Übernehmen" and "Abbrechen" below. It holds at most one shown frame:
// showing another frees the one before.
class TInvoiceOptionPanel : public QWidget
{
    Q_OBJECT

public:
    // panel: the editor's PnlLeftOptions, shown and hidden with the panel's content.
    explicit TInvoiceOptionPanel(QWidget *panel);

    // Shows frame (made with this panel as parent) on the option page; "Übernehmen" runs save
    // until whoever shows something next points it elsewhere.
    void ShowOption(QWidget *frame, std::function<void()> save);
    // As ShowOption, but the frame is its creator's and outlives the panel's content: closing
    // the panel or showing another frame only hides it (the photos of a document wait in it for
    // the save).
    void ShowKeptOption(QWidget *frame, std::function<void()> save);
    // The text line entry: the choices, "Leerzeile" to leer, "Übernehmen" to save.
    void ShowTextSelection(std::function<void()> save, std::function<void()> leer);
    // The long text entry in the text picker.
    void ShowLongText(std::function<void()> save);
    // The text page for a selected text line (no buttons), or the article page.
    void ShowTextLine(const QString &text, std::function<void(const QString &)> autoSave,
                      bool editable);
    void ShowArticle(bool withButtons, std::function<void()> save);
    // Closes the panel and frees the shown frame.
    void Close();

    // The text the shown frame offers: the text picker's, else the shown text selection's or
    // text picker's or snippet frame's; empty otherwise.
    QString ChosenText() const;
    QWidget *Hosted() const { return fhosted; }
    int CurrentPage() const;

    enum TPage { tiArtikel = 0, tiText = 1, tiOption = 2 };

    QStackedWidget *tcArtOrText;
    QWidget *RArtContainer;
    QWidget *RTextContainer;
    QWidget *ROptContainer;
    TTextSelectionFr *fTextSelection;
    TTextPickerFr *FTextPickerFr;
    QWidget *gplSaveCancel;
    QPushButton *btnSaveOption;
    QPushButton *btnCancelOption;

private:
    void FreeHosted();

    QWidget *fpanel;
    QPointer<QWidget> fhosted;
    bool fhostedKept = false;
    std::function<void()> fsave;
};

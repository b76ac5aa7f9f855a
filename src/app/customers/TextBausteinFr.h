#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QString>

#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

// The text-snippet picker: the stored standard texts as one list ("abteilung - kurztext") or by
// department with the short texts of the tapped one beside it; a tapped snippet's text stands
// editable below. The snippets load once for the picker's life. GUI thread only.
class TTextBausteinFr : public TVelkoraFr, public ITextBausteinScreen
{
    Q_OBJECT

public:
    struct TBaustein
    {
        QString abteilung;
        QString kurztext;
        QString langtext;
    };

    explicit TTextBausteinFr(QWidget *owner = nullptr);

    void Init(TTextbausteinMode mode) override;
    QString GetText() const override;

    TTextbausteinMode Mode() const { return fmode; }
    const std::vector<TBaustein> &Bausteine() const { return vtTextBausteine; }
    // A tap on a department: its short texts fill the list beside it.
    void lvAbteilungItemClick(int row);

    QLineEdit *editSuche;
    QListWidget *ListView1;
    QListWidget *lvAbteilung;
    QListWidget *lvKurztext;
    QPlainTextEdit *Memo1;

private:
    void SetMode(TTextbausteinMode mode);
    void ShowTextBausteineInListView();
    void SnippetTapped(QListWidgetItem *item);
    void FilterList(const QString &text);

    TTextbausteinMode fmode = TTextbausteinMode::ttList;
    std::vector<TBaustein> vtTextBausteine;
    // A second Init while the snippets are on their way asks for them only once.
    bool floading = false;
};

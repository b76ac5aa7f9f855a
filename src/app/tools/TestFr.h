#pragma once

#include "gui/framework/ServicesFr.h"
#include "platform/MemTable.h"

#include <QDateTime>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// Replays the stock-taking scan path (developer builds only): loads every EAN of the server and
// feeds them, one a second, into the EAN lookup, listing each article found with the time its
// lookup took. A lookup that stalls is skipped after ten seconds. GUI thread only.
class TTestFr : public TServicesFr
{
    Q_OBJECT

public:
    // The item data of a row of listInventur, by role.
    enum TItemRole {
        kSernrRequired = Qt::UserRole + 1, // "sernrrequired", never written here
        kScanNr,                           // "scannr"
        kTextRight,                        // "TextRight": the quantity
        kDetail1,                          // "Detail1": the code line
        kDetail2,                          // "Detail2": the make
        kDetail3,                          // "Detail3": the article text
        kArtNr,                            // "artnr"
    };

    explicit TTestFr(QWidget *owner = nullptr);

    void LoadEANs();
    void Timer1Timer();
    void Timer2Timer();
    void ParseInput(const QString &input);
    void AddScannedItem(int scanid, int artnr, const QString &sernr);
    static void SetItemData(QListWidgetItem *item, int artnr, const QString &codeline,
                            bool sernrrequired, double menge, const QString &ean,
                            const QString &fabrikat, const QString &text, int scannr);

    QPushButton *Button2;
    QListWidget *listInventur;
    QPlainTextEdit *Memo1;
    QTimer *Timer1;
    QTimer *Timer2;
    MemTable VirtualTable1;
    QDateTime begintime;
};

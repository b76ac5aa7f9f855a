#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class TIntegerArray;
class TStreamWrap;
class TMListView;

// One contact person in three lists of caption/value rows (person, phones, address) under the
// person's first picture. The list screen shows every row, also an empty one, so that the rows
// stand in the same place for every person; the detail screen shows only filled rows.
class TKundAnsprView : public QWidget
{
    Q_OBJECT

public:
    // The item tags of the rows a tap acts on.
    static constexpr int kTagInfo = 1;
    static constexpr int kTagEmail = 2;

    TKundAnsprView(bool rowsWhenEmpty, bool detailCaptions, QWidget *owner);

    // Shows the person (the first record of person), its roles ("rolle") and its pictures.
    void Show(MemTable &person, MemTable &rollen, const QString &imagesDs);
    // The first picture of vtImages, or a white picture when there is none.
    void LoadFirstImage(TVelkoraFr &frame);

    TMListView *LVansprech;
    TMListView *lvTel;
    TMListView *lvInfo;
    // The person's picture; a button where a tap on it opens more of the person. Hidden until a
    // person is shown.
    QPushButton *Image1;
    QLabel *lblName;
    MemTable vtImages{QStringLiteral("vtImages")};

private:
    void AddRow(TMListView *list, const QString &caption, const QString &value, int tag = 0);

    bool frowsWhenEmpty;
    bool fdetailCaptions;
    int fimageSeq = 0;
};

// A customer's contact persons: the list, and beside it the chosen person. On a phone held
// upright the list fills the screen and a tap shows the person instead; back returns to the
// list. The customer record embeds it in its contacts tab.
class TKundAnsprFr : public TVelkoraFr, public IHandleBackButton
{
    Q_OBJECT

public:
    using TOnSelectedItem = std::function<void(QWidget *sender, int ansprechnr)>;

    explicit TKundAnsprFr(QWidget *owner = nullptr);

    // Loads the customer's persons; a person numbered ansprechnr (above 0) is then chosen as if
    // tapped. Only the answer to the latest Init fills the list.
    void Init(int kundnr, int ansprechnr);
    void ListView1ItemClick(int index);
    void InitAnsprechDetail(int ansprechnr);
    // The person shown, 0 before one was.
    int ShownAnsprechNr() const { return fshownNr; }
    bool ListShown() const;

    // IHandleBackButton: on a phone's detail view, back returns to the list.
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    // A tap on the shown person's picture opens the person as a screen of its own, with the
    // pictures and their upload.
    void OpenDetail();

    TOnSelectedItem OnSelectedItem;
    TMListView *ListView1;
    TKundAnsprView *View;

private:
    bool PhonePortrait() const;

    int fkundnr = 0;
    int fshownNr = 0;
    int flistSeq = 0;
    int fdetailSeq = 0;
};

// One contact person as a screen: the filled rows, the pictures with an upload of new ones, the
// info text in a popup and a mail to the person's address.
class TKundAnsprDetFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TKundAnsprDetFr(QWidget *owner = nullptr);

    QString FrameCaption() override { return QStringLiteral("Ansprechpartner"); }
    void Init(int kundnr, int ansprechnr);
    // A tap on a row of the phone list: "Info" shows its text, "Email" starts a mail.
    void lvTelItemClick(int index);
    void lbiImageClick();
    // The gallery's upload: runs on the gallery's worker and uses only the two numbers.
    static QString UploadImage(int kundnr, int ansprechnr, const TStreamWrap &image,
                               const TIntegerArray &categories);

    TKundAnsprView *View;
    QListWidget *ListBox1;

private:
    int fkundnr = 0;
    int fansprechnr = 0;
};

#pragma once

#include "gui/components/VelkoraFr.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

// One row of a hand-built list: check area, quantity edit, picture, name and detail, two info
// labels, an icon and an accessory arrow. Check and quantity are coupled: a checked row has a
// quantity of at least one, an unchecked row 0. The picture shows only on tablets and is asked
// for once, when the row is first painted.
class TCustomListItemFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TAccessoryClickEvent = std::function<void(int AID)>;
    using TLoadAsyncImageEvent = std::function<void(QLabel *AImageHolder, const QString &AImageID)>;
    using TCheckChangedEvent = std::function<void(TCustomListItemFr *aitem)>;

    static constexpr int kRowHeight = 60;

    explicit TCustomListItemFr(QWidget *owner = nullptr);
    ~TCustomListItemFr() override;

    bool Checked() const;
    void SetCheckedSilently(bool achecked);
    bool CheckVisible() const;
    void SetCheckVisible(bool value);
    bool EditVisible() const;
    void SetEditVisible(bool value);
    // The number in the edit, or with an empty edit the number in its prompt (0 when neither
    // is a number).
    double Value() const;
    void SetValue(double value);

    QString NameText() const;
    void SetNameText(const QString &text);
    QString DetailText() const;
    void SetDetailText(const QString &text);
    QString Info1Text() const;
    void SetInfo1Text(const QString &text);
    QString Info2Text() const;
    void SetInfo2Text(const QString &text);

    QLabel *Image() const { return fimgImage; }
    QLabel *Text() const { return flblName; }
    QLabel *Detail() const { return flblDetail; }
    QLabel *Icon() const { return fimgIcon; }
    QLabel *Info1() const { return flblInfo1; }
    QLabel *Info2() const { return flblInfo2; }
    QLabel *Accessory() const { return fimgAccessory; }
    QLineEdit *EditValue() const { return feditValue; }
    QWidget *CheckArea() const { return frctCheck; }

    qint32 ID = 0;
    QString ImageID;
    TAccessoryClickEvent OnAccessoryClicked;
    TLoadAsyncImageEvent OnLoadAsyncImage;
    TCheckChangedEvent OnCheckChanged;

    void SetFrameData(const QString &AIndex, const QVariant &AValue);
    // The stored value; invalid when the key was never set.
    QVariant GetFrameData(const QString &AIndex) const;
    bool ImageRequested() const { return fImageRequested; }

    // The user's steps, which the controls' events run.
    void CheckClicked();
    void EditEntered();
    void EditLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FireCheckChanged();

    // Null until the constructor makes them: the event filter already sees events (children
    // added, polish) while the row is still being built.
    QWidget *frctCheck = nullptr;
    QLabel *fimgUnchecked = nullptr;
    QLabel *fimgChecked = nullptr;
    QLineEdit *feditValue = nullptr;
    QLabel *fimgImage = nullptr;
    QLabel *flblName = nullptr;
    QLabel *flblDetail = nullptr;
    QLabel *fimgIcon = nullptr;
    QLabel *flblInfo2 = nullptr;
    QLabel *flblInfo1 = nullptr;
    QLabel *fimgAccessory = nullptr;
    std::unique_ptr<QHash<QString, QVariant>> fFrameData;
    bool fImageRequested = false;
    bool fChecked = false;
};

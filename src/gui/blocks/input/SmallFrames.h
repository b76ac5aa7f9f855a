#pragma once

#include "gui/components/VelkoraFr.h"

#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A caption with an edit beside it, on a white strip. GUI thread only.
class TLabelEditFr : public QWidget
{
    Q_OBJECT

public:
    explicit TLabelEditFr(QWidget *owner = nullptr);

    QString EditText() const;
    void SetEditText(const QString &value);

    QWidget *RWrapper;
    QLabel *LCaption;
    QLineEdit *EValue;
};

// A read-only text of several lines that wraps. GUI thread only.
class TInfoViewFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TInfoViewFr(QWidget *owner = nullptr);

    // Shows the text; its line breaks become lines.
    void Init(const QString &str);

    QPlainTextEdit *Memo1;
};

// A collapsible section: a header whose tap opens or closes it, one content control and a
// separator line. Closed, the section is only header and separator high; open, it adds the
// height the content had when it was added. The feature search stacks them. GUI thread only.
class TAccordionItemFr : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 50;
    static constexpr int kSeparatorHeight = 2;

    explicit TAccordionItemFr(QWidget *owner = nullptr);

    QString Caption() const;
    void SetCaption(const QString &value);
    bool IsOpen() const { return fIsOpen; }
    void SetIsOpen(bool Value);
    // The section's content (a control is required); it replaces an earlier one, which stays
    // hidden in the section.
    void AddControl(QWidget *acontrol);
    QWidget *ContentControl() const { return fControl; }

    QWidget *RBack;
    QPushButton *RHeader;
    QLabel *Text1;
    QWidget *RContainer;
    QFrame *Line1;

private:
    QPointer<QWidget> fControl;
    int fControlHeight = 0;
    bool fIsOpen = true;
};

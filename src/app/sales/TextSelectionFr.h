#pragma once

#include "gui/components/VelkoraFr.h"

#include <QPointer>

#include <functional>

class QListWidget;
class QTabWidget;
class TTextPickerFr;

// The text of a text line: a free long text, a text snippet, or an empty line. The choice list
// is on the first page, what was chosen on the second.
class TTextSelectionFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TTextSelectionFr(QWidget *owner = nullptr);

    // The chosen text: line feed and carriage return after "Leerzeile", else the text of the
    // frame on the second page, empty without one.
    QString Text() const;
    // A text shows it in a long-text field on the second page; empty shows the choices.
    void SetText(const QString &value);

    void LangtextChosen();
    void TextbausteineChosen();
    void LeerzeileChosen();
    void ItemClick(int index);
    void ClearContent();
    void HideLeerItem();

    std::function<void(TTextSelectionFr *)> OnTextSelected;
    std::function<void(TTextSelectionFr *, int)> OnItemChoosed;
    std::function<void(const QString &)> OnAutoSave;
    std::function<void(TTextSelectionFr *)> OnLeerChosen;

    QTabWidget *TabControl1;
    QWidget *tabSelect;
    QWidget *tabContent;
    QListWidget *ListBox1;
    QWidget *RContent;

private:
    void DoAutoSave();
    TTextPickerFr *ShowPicker();

    bool fLeerActive = false;
    QPointer<QWidget> fcontent; // the frame on the second page; owned by RContent
};

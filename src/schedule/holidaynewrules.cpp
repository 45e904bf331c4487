/*
 * Works out control positions and the effect of leaving a field from the arguments alone. It keeps
 * no state and touches no control, so the caller has to apply the returned places and flags.
 */
#include "schedule/holidaynewrules.h"

#include "platform/datetime/datetext.h"

namespace HolidayNewRules {

DialogPlaces PlaceDialogControls(const DialogDesign &d)
{
    DialogPlaces p;
    const int h = d.innerWidth / 2;
    const int w = d.optionPanel0.width();
    // Centres one panel in each half of the dialog. With an inner width of 5310 and a panel width
    // of 2000, h is 2655, the panels start at 327 and 2982, and the text panel spanning both is
    // 4655 wide.
    const int left0 = (h - w) / 2;
    p.optionPanels[0] = QRect(left0, d.optionPanel0.top(), w, d.optionPanel0.height());
    p.optionPanels[1] = QRect(h + left0, d.optionPanel0.top(), w, d.optionPanel0.height());
    p.textPanelWidth = (p.optionPanels[1].left() - p.optionPanels[0].left()) + w;

    const QSize ok = d.buttons[0];
    const QSize cancel = d.buttons[1];
    const int y = (d.commandPanelHeight - ok.height()) / 2;
    // Cancel sits on the dialog's middle, with OK and Help 200 away on either side.
    const int cancelLeft = h - cancel.width() / 2;
    p.buttons[1] = QPoint(cancelLeft, y);
    p.buttons[0] = QPoint(cancelLeft - ok.width() - 200, y);
    p.buttons[2] = QPoint(h + cancel.width() / 2 + 200, y);

    for (int i = 0; i < 2; ++i) {
        const QRect box = d.textBoxes[i];
        p.labels[i] = QPoint(box.left() - 50 - d.labels[i].width(),
                             box.top() + (box.height() - d.labels[i].height()) / 2);
    }

    const int half = w / 2;
    for (int i = 0; i < 2; ++i) {
        p.yesOptions[i] = QPoint(half - d.yesOptions[i].width() - 100, 275);
        p.noOptions[i] = QPoint(half + 100, 275);
    }
    return p;
}

bool IsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool IsDate(const QString &text)
{
    return DateText::parse(text).has_value();
}

LeaveOutcome LeaveTextField(int index, const QString &description, const QString &date)
{
    LeaveOutcome out;
    // The checks further down use this copy, so a rejected date already counts as blank. With
    // description "Fair" and date "abc", leaving the date field beeps, clears it and disables OK;
    // with a blank date instead, OK is enabled.
    QString dateNow = date;
    bool ok = false;
    if (index == 1) {
        if (IsDate(date) || IsBlank(date)) {
            ok = true;
        } else {
            out.beep = true;
            out.clearDate = true;
            dateNow.clear();
        }
    }
    if (IsBlank(description) && IsBlank(dateNow)) {
        out.okEnabled = false;
        return out;
    }
    if (!IsBlank(index == 0 ? description : dateNow))
        ok = true;
    if (IsBlank(description) && (!IsDate(dateNow) || IsBlank(dateNow))) {
        out.clearDate = true;
        ok = false;
    }
    out.okEnabled = ok;
    return out;
}

bool DateEnterMovesOn(const QString &date)
{
    return IsBlank(date) || IsDate(date);
}

} // namespace HolidayNewRules

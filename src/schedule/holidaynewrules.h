#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <array>

// The new-holiday dialog's layout and field rules, free of widgets. Twips.
namespace HolidayNewRules {

// What the layout starts from: the design's sizes and the measured captions.
struct DialogDesign
{
    int innerWidth = 5310;
    QRect optionPanel0; // Panel3D4(0) as designed
    int commandPanelHeight = 600;
    std::array<QSize, 3> buttons; // OK, Cancel, Help
    std::array<QRect, 2> textBoxes; // in the text panel
    std::array<QSize, 2> labels; // "&Description:", "Date:"
    std::array<QSize, 2> yesOptions; // Day Off "Yes", Recurring "Yes"
    std::array<QSize, 2> noOptions; // Day Off "No", Recurring "No"
};

struct DialogPlaces
{
    std::array<QRect, 2> optionPanels;
    int textPanelWidth = 0;
    std::array<QPoint, 3> buttons; // in the command panel
    std::array<QPoint, 2> labels; // in the text panel
    std::array<QPoint, 2> yesOptions; // in their option panels
    std::array<QPoint, 2> noOptions;
};

[[nodiscard]] DialogPlaces PlaceDialogControls(const DialogDesign &design);

[[nodiscard]] bool IsBlank(const QString &text);
// The date field holds something a date can be read from.
[[nodiscard]] bool IsDate(const QString &text);

// What leaving text field `index` (0 description, 1 date) does.
struct LeaveOutcome
{
    bool beep = false;
    // Empty the date field and put the focus back into it.
    bool clearDate = false;
    bool okEnabled = false;
};

[[nodiscard]] LeaveOutcome LeaveTextField(int index, const QString &description, const QString &date);

// Enter in the date field: true when the focus moves on, false when the field
// holds no date and is cleared with a beep.
[[nodiscard]] bool DateEnterMovesOn(const QString &date);

} // namespace HolidayNewRules

/*
 * Shows one modal dialog for a new holiday and leaves the answer in the global NewHoliday, to be
 * read after ShowModal returns. The constructor builds the controls, and Load then places, sizes
 * and fills them. Fields, options and buttons send their events through eventFilter, which passes
 * keys to handleKey and focus changes to enterField and leaveField, while HolidayNewRules decides
 * on texts and places. OK, Cancel, Esc and Close end in FinishOk or FinishCancel, and m_finished
 * lets only the first of them write the record.
 */
#include "schedule/formholidaynew.h"

#include "dialogs/textfit.h"
#include "dialogs/windowhelpers.h"
#include "schedule/holidaynewrules.h"
#include "schedule/newholiday.h"
#include "platform/datetime/datetext.h"
#include "platform/screen/beep.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/pointer.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/ssoption.h"
#include "platform/widgets3d/sspanel.h"
#include "platform/widgets3d/vbcolor.h"
#include "help/helpcalls.h"
#include "state/programstate.h"
#include "support/utilities.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// Sizes here are in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, which makes
// the inside 354 by 192 pixels.
constexpr int InnerWidth = 5310;
constexpr int InnerHeight = 2880;
// Wide enough that the text panel spans both option panels with the dialog's margins.
constexpr int OptionPanelWidth = 2415;

// Works on a copy of the widget's palette, so colours that setFixedBack leaves alone stay as they
// were.
void setBack(QWidget *widget, quint32 color)
{
    QPalette pal = widget->palette();
    VbColor::setFixedBack(pal, VbColor::toColor(color), VbColor::FixWindow | VbColor::FixButton);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

// The placement rules count in twips, while Qt measures in pixels; sizes known only after
// measuring pass through here.
QSize twipsOf(const QSize &pixels)
{
    return QSize(Twips::fromPixelsX(pixels.width()), Twips::fromPixelsY(pixels.height()));
}

void moveTo(QWidget *control, QPoint twips, QSize size)
{
    FormGeometry::setControl(control, QRect(twips, size));
}

// A group of options is one stop on the way, at its selected option.
bool takesTabStop(const QWidget *widget)
{
    // Qt counts a widget as disabled or invisible when a parent is, so a control in a hidden or
    // disabled panel is passed over too.
    if (!widget->isEnabled() || !widget->isVisible())
        return false;
    const auto *option = qobject_cast<const SSOption *>(widget);
    if (!option || option->isChecked())
        return true;
    // An unselected option takes the stop only when no option of its panel is selected; otherwise
    // the group could not be reached by Tab. With Yes selected, Yes is the stop and No is skipped.
    // This needs the options to be direct children of their panel.
    const auto siblings = option->parentWidget()->findChildren<SSOption *>(QString(), Qt::FindDirectChildrenOnly);
    return std::none_of(siblings.begin(), siblings.end(), [](const SSOption *o) { return o->isChecked(); });
}

} // namespace

FormHolidayNew::FormHolidayNew(QWidget *owner)
    : ModalDialog(owner,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormHolidayNew"));
    setWindowTitle(tr("Enter New Holiday"));
    setModal(true);
    setBack(this, VbColor::LightGrey);
    // The fixed size keeps the user from resizing the dialog; the placement relies on these
    // dimensions.
    setFixedSize(Twips::toPixelsX(InnerWidth), Twips::toPixelsY(InnerHeight));
    createControls();
    // A native window knows its frame, so centring places the outer frame.
    create();
    Load();
}

FormHolidayNew::~FormHolidayNew() = default;

// The dialog lives only for this call, and exec's result is not used: callers read
// NewHolidayResult in the global record.
void FormHolidayNew::ShowModal(QWidget *owner)
{
    // A dialog ended from outside (the program ending) is a Cancel, never the last entry again.
    NewHoliday = NewHolidayRecord{};
    NewHoliday.NewHolidayResult = NewHolidayResultCode::Cancel;
    FormHolidayNew dialog(owner);
    dialog.exec();
}

// The controls belong to their Qt parents, which delete them. The places given here are first
// values that PlaceDialogControls sets again; labels and options get none yet because their sizes
// have to be measured.
void FormHolidayNew::createControls()
{
    m_panelForText = new SSPanel(this);
    m_panelForText->setObjectName(QStringLiteral("Panel3DForText"));
    m_panelForText->setBackColor(VbColor::toColor(VbColor::LightGrey));
    FormGeometry::setControl(m_panelForText, QRect(120, 120, 5070, 1215));

    const std::array<QString, 2> captions{tr("&Description:"), tr("Date:")};
    const std::array<int, 2> tops{240, 720};
    // Index 0 is the description and 1 the date, in the fields, the labels and the index that
    // enterField and leaveField take.
    for (int i = 0; i < 2; ++i) {
        auto *field = new QLineEdit(m_panelForText);
        field->setObjectName(QStringLiteral("TextInput_%1").arg(i));
        field->setMaxLength(MaxTextLength);
        FormGeometry::setControl(field, QRect(1320, tops[i], 3500, 345));
        SetEditLook(field, false);
        // Installed before Load sets the first focus, so that the first focus-in already reaches
        // enterField.
        field->installEventFilter(this);
        m_textInput[i] = field;

        auto *label = new QLabel(captions[i], m_panelForText);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        m_labels[i] = label;
    }
    // The buddy makes Alt+D, from the "&" in the label, move to the description field.
    m_labels[0]->setBuddy(m_textInput[0]);
    // Screen readers name each field by its label.
    m_labels[1]->setBuddy(m_textInput[1]);
    m_labels[1]->setTextFormat(Qt::PlainText);

    const std::array<QString, 2> panelCaptions{tr(" Day Off"), tr(" Recurring")};
    for (int i = 0; i < 2; ++i) {
        auto *panel = new SSPanel(this);
        panel->setObjectName(QStringLiteral("Panel3D4_%1").arg(i));
        // A screen reader names the question with each of its options (the role
        // first: a screen reader may ask for the panel as soon as it is named).
        panel->setAccessibleRole(QAccessible::Grouping);
        // The captions begin with a space for the panel's drawing; the spoken name goes without
        // it.
        panel->setAccessibleName(panelCaptions[i].trimmed());
        panel->setCaption(panelCaptions[i]);
        panel->setAlignment(0);
        panel->setBackColor(VbColor::toColor(VbColor::LightGrey));
        // For i = 1 the panel starts at 120 + 2655 = 2775 and ends at 2775 + 2415 = 5190, level
        // with the right edge of the text panel (120 + 5070) and 120 short of the dialog's 5310.
        FormGeometry::setControl(panel, QRect(120 + i * 2655, 1440, OptionPanelWidth, 735));
        m_panel3D4[i] = panel;
    }
    // In both groups option 0 is Yes and 1 is No; FinishOk reads only option 0. adjustSize has to
    // come after setText, as PlaceDialogControls takes the resulting size as it is.
    auto makeOptions = [this](std::array<SSOption *, 2> &options, SSPanel *panel, const QString &name) {
        const std::array<QString, 2> texts{tr("Yes"), tr("No")};
        for (int i = 0; i < 2; ++i) {
            auto *option = new SSOption(panel);
            option->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
            option->setText(texts[i]);
            option->adjustSize();
            option->installEventFilter(this);
            options[i] = option;
        }
    };
    makeOptions(m_dayOff, m_panel3D4[0], QStringLiteral("Option3DDayOff"));
    makeOptions(m_recurring, m_panel3D4[1], QStringLiteral("Option3DRecurring"));

    m_panelForCommands = new SSPanel(this);
    m_panelForCommands->setObjectName(QStringLiteral("Panel3DForCommands"));
    m_panelForCommands->setBackColor(VbColor::toColor(VbColor::LightGrey));
    // 2280 + 600 gives the dialog's 2880, so this panel lies along the bottom edge.
    FormGeometry::setControl(m_panelForCommands, QRect(0, 2280, InnerWidth, 600));
    const std::array<QString, 3> buttonCaptions{tr("&OK"), tr("&Cancel"), tr("&Help")};
    for (int i = 0; i < 3; ++i) {
        auto *button = new SSCommand(m_panelForCommands);
        button->setObjectName(QStringLiteral("Command3DForForm_%1").arg(i));
        button->setText(buttonCaptions[i]);
        FormGeometry::setControl(button, QRect(0, 0, 1100, 435));
        button->installEventFilter(this);
        // The lambda copies `i`, which is gone when a click comes; the numbers match ButtonOk,
        // ButtonCancel and ButtonHelp.
        connect(button, &QPushButton::clicked, this, [this, i] { ClickCommand(i); });
        m_commands[i] = button;
    }
}

void FormHolidayNew::Load()
{
    CenterForm(this, 0, 0);
    PlaceDialogControls();
    ApplyFont(this, Globals.ScreenFontName, 0);
    // A larger font than the design's: the controls grow to their texts, and
    // the dialog, centred again, with them.
    const QSize designed = size();
    // The size is kept just before growing, so the second centring happens only when the dialog
    // really became larger.
    TextFit::GrowToFit(this);
    if (size() != designed)
        CenterForm(this, 0, 0);

    // Each call links one pair, so the calls form a chain from first to last. focusNextPrevChild
    // keeps the same order in its array; a new control has to go into both.
    setTabOrder(m_textInput[0], m_textInput[1]);
    setTabOrder(m_textInput[1], m_dayOff[0]);
    setTabOrder(m_dayOff[0], m_dayOff[1]);
    setTabOrder(m_dayOff[1], m_recurring[0]);
    setTabOrder(m_recurring[0], m_recurring[1]);
    setTabOrder(m_recurring[1], m_commands[ButtonOk]);
    setTabOrder(m_commands[ButtonOk], m_commands[ButtonCancel]);
    setTabOrder(m_commands[ButtonCancel], m_commands[ButtonHelp]);
    m_textInput[0]->clear();
    m_textInput[1]->clear();

    // A new holiday starts as a day off that does not recur.
    m_dayOff[0]->setChecked(true);
    m_recurring[1]->setChecked(true);
    // OK waits for a key typed in the description or for leaveField's verdict. Setting the date by
    // code, as below, does not enable it.
    m_commands[ButtonOk]->setEnabled(false);
    // The date is filled in only in AddHolidayMode and with a current date set; otherwise the
    // field stays empty.
    if (Globals.AddHolidayMode && Globals.CurrentDate)
        m_textInput[1]->setText(DateText::shortDate(*Globals.CurrentDate));
    m_textInput[0]->setFocus(Qt::OtherFocusReason);

    SetHelpContext(this, HelpContext);
    MousePointer::set(MousePointer::Default);
}

// Collects the sizes in twips, lets HolidayNewRules work out the places and applies them. The
// fixed numbers repeat those of createControls, so a changed size has to be changed in both.
void FormHolidayNew::PlaceDialogControls()
{
    // The design's own sizes, not their pixel round trip, so that every place is exact.
    HolidayNewRules::DialogDesign design;
    design.innerWidth = InnerWidth;
    design.optionPanel0 = QRect(120, 1440, OptionPanelWidth, 735);
    design.commandPanelHeight = 600;
    design.buttons.fill(QSize(1100, 435));
    design.textBoxes = {QRect(1320, 240, 3500, 345), QRect(1320, 720, 3500, 345)};
    for (int i = 0; i < 2; ++i) {
        m_labels[i]->adjustSize();
        design.labels[i] = twipsOf(m_labels[i]->size());
        // `i` picks the question, Day Off or Recurring, and the last index its option. Yes and No
        // are measured apart because translated texts can differ in width.
        design.yesOptions[i] = twipsOf((i == 0 ? m_dayOff : m_recurring)[0]->size());
        design.noOptions[i] = twipsOf((i == 0 ? m_dayOff : m_recurring)[1]->size());
    }

    const auto places = HolidayNewRules::PlaceDialogControls(design);
    for (int i = 0; i < 2; ++i) {
        FormGeometry::setControl(m_panel3D4[i], places.optionPanels[i]);
        moveTo(m_labels[i], places.labels[i], design.labels[i]);
        moveTo((i == 0 ? m_dayOff : m_recurring)[0], places.yesOptions[i], design.yesOptions[i]);
        moveTo((i == 0 ? m_dayOff : m_recurring)[1], places.noOptions[i], design.noOptions[i]);
    }
    // Only the width comes from the rules; place and height are the design's.
    FormGeometry::setControl(m_panelForText, QRect(120, 120, places.textPanelWidth, 1215));
    for (int i = 0; i < 3; ++i)
        moveTo(m_commands[i], places.buttons[i], design.buttons[i]);
}

// Moves Tab and Shift+Tab along a fixed ring of nine controls, skipping those that takesTabStop
// turns down, such as a disabled OK.
bool FormHolidayNew::focusNextPrevChild(bool next)
{
    const std::array<QWidget *, 9> order{m_textInput[0], m_textInput[1], m_dayOff[0],   m_dayOff[1],  m_recurring[0],
                                         m_recurring[1], m_commands[0],  m_commands[1], m_commands[2]};
    const auto at = std::find(order.begin(), order.end(), focusWidget());
    // With the focus on none of the nine, Qt's own order decides.
    if (at == order.end())
        return QDialog::focusNextPrevChild(next);
    const int count = int(order.size());
    const int from = int(at - order.begin());
    for (int step = 1; step < count; ++step) {
        // Going back adds count - step instead of subtracting, so the index never gets negative:
        // from 0 the first step is (0 + 9 - 1) % 9 = 8, the Help button. Forward from 8 gives (8 +
        // 1) % 9 = 0.
        QWidget *candidate = order[size_t((from + (next ? step : count - step)) % count)];
        if (takesTabStop(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // No other control can take the focus, so it stays; true tells Qt that the key has been dealt
    // with.
    return true;
}

// The clicks of all three buttons arrive here. Help leaves the dialog open and comes before the
// checks on the texts, so it works with any input.
void FormHolidayNew::ClickCommand(int index)
{
    if (m_finished)
        return;
    if (index == ButtonHelp) {
        ShowHelp(HelpContext);
        return;
    }
    // OK's key presses it with the focus still in the date field: the field is
    // left first, as a click leaves it, so that no non-date gets out of it.
    if (index == ButtonOk && focusWidget() == m_textInput[1] && leaveField(1))
        return;
    // OK with nothing entered counts as Cancel. One filled field is enough for OK to store the
    // record.
    const bool bothBlank = HolidayNewRules::IsBlank(m_textInput[0]->text())
        && HolidayNewRules::IsBlank(m_textInput[1]->text());
    if (index == ButtonOk && !bothBlank)
        FinishOk();
    else
        FinishCancel();
}

void FormHolidayNew::FinishOk()
{
    // Set before done, because hiding the dialog takes the focus from its field: eventFilter then
    // sees the flag and does not run leaveField, which could beep or clear the date.
    m_finished = true;
    NewHoliday.Description = m_textInput[0]->text().trimmed();
    // The date is handed on as the text in the field, neither parsed nor trimmed; the description
    // loses its outer spaces.
    NewHoliday.Date = m_textInput[1]->text();
    NewHoliday.DayOff = m_dayOff[0]->isChecked();
    NewHoliday.Recurring = m_recurring[0]->isChecked();
    NewHoliday.NewHolidayResult = NewHolidayResultCode::Ok;
    done(QDialog::Accepted);
}

void FormHolidayNew::FinishCancel()
{
    m_finished = true;
    // The empty record wipes what may be left of an earlier entry before the result is set.
    NewHoliday = NewHolidayRecord{};
    NewHoliday.NewHolidayResult = NewHolidayResultCode::Cancel;
    done(QDialog::Rejected);
}

// QDialog calls this for its own ways of cancelling. FinishCancel ends the dialog through done, so
// the base version is not needed, and a second call does nothing.
void FormHolidayNew::reject()
{
    if (!m_finished)
        FinishCancel();
}

void FormHolidayNew::closeEvent(QCloseEvent *event)
{
    // The window menu's Close is Cancel.
    if (!m_finished)
        FinishCancel();
    event->accept();
}

// In an active window setFocus sends its focus events at once, so enterField(1) can run inside
// this call, and leaveField(0) too when the description had the focus.
void FormHolidayNew::ClearDateField()
{
    m_textInput[1]->setFocus(Qt::OtherFocusReason);
    m_textInput[1]->clear();
}

void FormHolidayNew::enterField(int index)
{
    SetEditLook(m_textInput[index], true);
}

// Returns true only when the date field was being left and has taken the focus back; leaving the
// description always gives false.
bool FormHolidayNew::leaveField(int index)
{
    const auto outcome = HolidayNewRules::LeaveTextField(index, m_textInput[0]->text(), m_textInput[1]->text());
    // A date that is refused keeps its edit look, since the user is to go on typing there. The
    // description loses the look in every case.
    const bool dateLooksOff = index == 1 && outcome.beep;
    if (!dateLooksOff)
        SetEditLook(m_textInput[index], false);
    if (outcome.beep)
        Beep();
    if (outcome.clearDate)
        ClearDateField();
    // Comes after ClearDateField, whose focus events may run leaveField for the description and
    // set the button as well; this outcome has the last word.
    m_commands[ButtonOk]->setEnabled(outcome.okEnabled);
    // The field took the focus back: the focus it was losing is no longer lost.
    return outcome.clearDate && m_textInput[1]->hasFocus() && index == 1;
}

// True means the key is used up and the control does not get it.
bool FormHolidayNew::handleKey(QObject *watched, QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        FinishCancel();
        return true;
    }
    if (key == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp(HelpContext);
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_textInput[0]) {
        // Enter in the description goes on to the date instead of pressing a default button.
        if (enter) {
            m_textInput[1]->setFocus(Qt::TabFocusReason);
            return true;
        }
        // The filter sees the key before the field does, so OK becomes available with the first
        // character. Keys without text, such as the arrows, change nothing.
        if (!event->text().isEmpty() && !m_commands[ButtonOk]->isEnabled())
            m_commands[ButtonOk]->setEnabled(true);
    } else if (watched == m_textInput[1] && enter) {
        // A date that passes moves the focus on to the selected Day Off option, through
        // focusNextPrevChild; any other is cleared, with the focus still in the field. Either way
        // Enter is used up, so it cannot reach the dialog's default button.
        if (HolidayNewRules::DateEnterMovesOn(m_textInput[1]->text())) {
            focusNextChild();
        } else {
            Beep();
            ClearDateField();
        }
        return true;
    }
    return false;
}

bool FormHolidayNew::eventFilter(QObject *watched, QEvent *event)
{
    // Once the dialog has its result, late key and focus events must not change the record or
    // beep.
    if (m_finished)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Esc belongs to the dialog, wherever the focus is.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // An accepted override makes Qt deliver Esc as an ordinary key press, which handleKey
            // then turns into Cancel, instead of trying it as a shortcut.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (handleKey(watched, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusIn:
        if (watched == m_textInput[0] || watched == m_textInput[1]) {
            // The field's own focus-in selects its text on Tab; the edit look's
            // caret after the last character comes after it.
            watched->event(event);
            // The direct call to event above goes round the filter, so it does not come back here,
            // and the true that follows keeps the field from getting the same focus-in twice.
            enterField(watched == m_textInput[0] ? 0 : 1);
            return true;
        }
        break;
    case QEvent::FocusOut: {
        // Switching to another program or a pop-up is no move inside the dialog.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        // When the date field has the focus again, its old focus-out is held back; delivered now,
        // it would put the field into its unfocused state although the user is typing there.
        if ((watched == m_textInput[0] || watched == m_textInput[1]) && leaveField(watched == m_textInput[0] ? 0 : 1))
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

#pragma once

#include "dialogs/modaldialog.h"

#include <array>

class QLabel;
class QLineEdit;
class SSCommand;
class SSOption;
class SSPanel;

// "Enter New Holiday": a description, a date and the Day Off and Recurring
// choices. It never touches the database; it leaves its answer in NewHoliday.
class FormHolidayNew : public ModalDialog
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 1029;
    static constexpr int MaxTextLength = 255;
    enum Button { ButtonOk = 0, ButtonCancel = 1, ButtonHelp = 2 };

    explicit FormHolidayNew(QWidget *owner = nullptr);
    ~FormHolidayNew() override;

    // Loads a fresh dialog, shows it modally and returns when it has closed;
    // the answer is in NewHoliday.
    static void ShowModal(QWidget *owner);

    [[nodiscard]] QLineEdit *textInput(int index) const { return m_textInput[index]; }
    [[nodiscard]] SSCommand *command(int index) const { return m_commands[index]; }
    [[nodiscard]] SSOption *optionDayOff(int index) const { return m_dayOff[index]; }
    [[nodiscard]] SSOption *optionRecurring(int index) const { return m_recurring[index]; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Tab follows the design's order; a group of options is one stop.
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void Load();
    void PlaceDialogControls();
    void ClickCommand(int index);
    void FinishOk();
    void FinishCancel();
    void ClearDateField();
    bool handleKey(QObject *watched, QKeyEvent *event);
    void enterField(int index);
    // True when the field left has taken the focus back.
    bool leaveField(int index);

    SSPanel *m_panelForText = nullptr;
    std::array<QLabel *, 2> m_labels{};
    std::array<QLineEdit *, 2> m_textInput{};
    std::array<SSPanel *, 2> m_panel3D4{};
    std::array<SSOption *, 2> m_dayOff{};
    std::array<SSOption *, 2> m_recurring{};
    SSPanel *m_panelForCommands = nullptr;
    std::array<SSCommand *, 3> m_commands{};
    bool m_finished = false;
};

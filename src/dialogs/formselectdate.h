#pragma once

#include <QDate>
#include "dialogs/modaldialog.h"

#include <array>

class QLineEdit;
class SSCommand;
class SSPanel;

// The small modal dialog in which the user types a date to jump to. It starts
// from Globals.CurrentDate and leaves its answer in Globals.PickedDate: the
// typed date after OK, the date it started from after Cancel, Esc or Close.
class FormSelectDate : public ModalDialog
{
    Q_OBJECT

public:
    // The help page of this dialog.
    static constexpr int HelpContext = 1005;
    static constexpr int ButtonOK = 0;
    static constexpr int ButtonCancel = 1;

    // Placed directly below the calendar window and as wide as it.
    explicit FormSelectDate(QWidget *calendar);
    ~FormSelectDate() override;

    [[nodiscard]] QLineEdit *textDate() const { return m_textDate; }
    [[nodiscard]] SSCommand *button(int index) const { return m_buttons.at(index); }

    // OK (0) or Cancel (1), as the buttons and the keys call it.
    void Command3DForFormClick(int index);

public slots:
    // Esc and the window's Close command.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void Load();
    void PlaceForm();
    void LayoutButtons();
    void OK();
    void Cancel();

    QWidget *m_calendar;
    QDate m_startDate;
    SSPanel *m_panelForText = nullptr;
    SSPanel *m_panelForCommands = nullptr;
    QLineEdit *m_textDate = nullptr;
    std::array<SSCommand *, 2> m_buttons{};
};

// Shows the dialog modally below the calendar and returns when it has closed.
void ShowSelectDateForm(QWidget *calendar);

#pragma once

#include "platform/link/linkclient.h"

#include <QWidget>

#include <array>

class QLabel;
class QKeyEvent;
class QLineEdit;
class SSCommand;

// "Test Calendar": links to the calendar's date and status items, starts the
// calendar when none answers, shows what arrives, and closes on exit a
// calendar it started. The window sees keystrokes before its controls.
class FormTestCalendar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 1015;
    // Indexes of Text1 and Command3D1.
    enum Field { DateField = 0, StatusField = 1, MessageField = 2 };
    enum Button { LinkButton = 0, ExitButton = 1, HelpButton = 2 };

    explicit FormTestCalendar(QWidget *parent = nullptr);
    ~FormTestCalendar() override;

    // Sets up the two links, or refreshes them once they are configured;
    // starts the calendar and tries again when none answers.
    void EstablishLink();

    [[nodiscard]] bool calendarStarted() const { return m_calendarStarted; }
    [[nodiscard]] bool linksConfigured() const { return m_linksConfigured; }

    // How long a started calendar has to come onto the bus, and how long its
    // window may take to appear once it has.
    void setStartWaitMs(int ms) { m_startWaitMs = ms; }
    void setObjectWaitMs(int ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void Form_Load();
    void drawFrames();
    [[nodiscard]] LinkError linkSteps();
    void configureLink(LinkClient &link, const QString &item);
    void waitForCalendar(qint64 pid);
    void noteStartedCalendar(qint64 pid);
    [[nodiscard]] bool startedCalendarRuns() const;
    void takeDateFromCaption();
    void couldNotStartCalendar(const QString &program, const LinkError &error);
    void linkFailed(const LinkError &error);
    void onStatusChanged(const QString &text);
    void onStatusLinkClosed();
    bool keyDown(QObject *watched, int keyCode, int shift);
    [[nodiscard]] bool enterRepeats(const QKeyEvent *key);
    void setMessage(const QString &text);

    std::array<QLabel *, 3> m_label{};
    std::array<QLineEdit *, 3> m_text{};
    std::array<SSCommand *, 3> m_command{};
    LinkClient m_dateLink;
    LinkClient m_statusLink;
    // Set only when the program this client started owns the calendar's name.
    bool m_calendarStarted = false;
    // That owner's unique bus name: a calendar started later by someone else has another.
    QString m_startedOwner;
    bool m_linksConfigured = false;
    bool m_establishing = false;
    bool m_closing = false;
    // Enter is down in this window, and when it last went up (the X server's time).
    bool m_enterDown = false;
    quint64 m_enterReleasedAt = 0;
    int m_startWaitMs = 10000;
};

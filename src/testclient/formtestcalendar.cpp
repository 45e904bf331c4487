#include "testclient/formtestcalendar.h"

#include "dialogs/message3dstate.h"
#include "dialogs/windowdrawing.h"
#include "dialogs/textfit.h"
#include "dialogs/windowhelpers.h"
#include "platform/datetime/clock.h"
#include "platform/datetime/datetext.h"
#include "platform/link/linknames.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/svgpicture.h"
#include "platform/screen/twips.h"
#include "platform/screen/virtualkeys.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/vbcolor.h"
#include "help/helpcalls.h"
#include "support/messageask.h"
#include "state/programstate.h"
#include "testclient/calendarwindow.h"
#include "testclient/errortitle.h"
#include "testclient/exitsign.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTimer>

#include <cerrno>
#include <csignal>

namespace {

const QString CalendarProgram = QStringLiteral("OrvClndr");
const QString LinkTopic = LinkNames::Application + QLatin1Char('|') + LinkNames::Topic;

constexpr int DesignWidth = 5775;
constexpr int DesignHeight = 2835;
constexpr int FieldLeft = 1800;
constexpr int FieldWidth = 3810;
constexpr int FieldHeight = 300;
constexpr int LabelWidth = 1700;
constexpr int LabelHeight = 255;
constexpr int RowTops[3] = {240, 720, 1200};
constexpr int LineTop = 1800;
constexpr int ButtonTop = 2040;
constexpr int ButtonSide = 600;
constexpr int ButtonGap = 500;
// How long a calendar that has just linked may take to show its first date.
constexpr int FirstDisplayWaitMs = 2000;

bool hasEnded(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

namespace {

// A window of its own to a screen reader (a frame), not a pane inside one.
QAccessibleInterface *clientWindowFactory(const QString &, QObject *object)
{
    auto *form = qobject_cast<FormTestCalendar *>(object);
    return form ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

} // namespace

FormTestCalendar::FormTestCalendar(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    static const bool accessible = [] {
        QAccessible::installFactory(clientWindowFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("FormTestCalendar"));
    setWindowTitle(tr("Test Calendar"));
    setWindowIcon(SvgIcon(QStringLiteral(":/icons/org.orvan.OrvClTst.svg")));
    createControls();

    m_dateLink.setObjectName(QStringLiteral("DateLink"));
    m_statusLink.setObjectName(QStringLiteral("StatusLink"));
    connect(&m_dateLink, &LinkClient::received, m_text[DateField], &QLineEdit::setText);
    connect(&m_statusLink, &LinkClient::received, m_text[StatusField], &QLineEdit::setText);
    connect(&m_statusLink, &LinkClient::conversationClosed, this, &FormTestCalendar::onStatusLinkClosed);
    connect(m_text[StatusField], &QLineEdit::textChanged, this, &FormTestCalendar::onStatusChanged);

    create();
    // The design's size is the inside's: the buttons end 195 twips above its bottom,
    // and a title bar taken from it would cut them off.
    resize(Twips::toPixelsX(DesignWidth), Twips::toPixelsY(DesignHeight));
    Form_Load();
}

FormTestCalendar::~FormTestCalendar() = default;

void FormTestCalendar::createControls()
{
    static const char *const captions[3] = {QT_TR_NOOP("&Date:"), QT_TR_NOOP("Calendar Status:"),
                                            QT_TR_NOOP("Messages:")};
    for (int i = 0; i < 3; ++i) {
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_text[i]->setFrame(false);
        FormGeometry::setControl(m_text[i], QRect(FieldLeft, RowTops[i], FieldWidth, FieldHeight));
        QPalette pal = m_text[i]->palette();
        VbColor::setFixedBack(pal, VbColor::toColor(VbColor::LightGrey), VbColor::FixBase);
        m_text[i]->setPalette(pal);

        m_label[i] = new QLabel(tr(captions[i]), this);
        m_label[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        m_label[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FormGeometry::setControl(m_label[i], QRect(0, RowTops[i], LabelWidth, LabelHeight));

        m_command[i] = new SSCommand(this);
        m_command[i]->setObjectName(QStringLiteral("Command3D1_%1").arg(i));
        // A focused button answers Enter as well as the space bar.
        m_command[i]->setAutoDefault(true);
        FormGeometry::setControl(m_command[i], QRect(0, ButtonTop, ButtonSide, ButtonSide));
    }
    // Screen readers name each field by its label, and the picture buttons by what they do.
    for (int i = 0; i < 3; ++i)
        m_label[i]->setBuddy(m_text[i]);
    m_command[LinkButton]->setAccessibleName(tr("Link"));
    m_command[ExitButton]->setAccessibleName(tr("Exit"));
    m_command[HelpButton]->setAccessibleName(tr("Help"));

    m_command[LinkButton]->setIcon(SvgIcon(QStringLiteral(":/icons/org.orvan.OrvClTst.svg")));
    m_command[LinkButton]->setIconSize(QSize(32, 32));
    m_command[LinkButton]->setToolTip(tr("Link"));
    const QSize exitSign(32, 19);
    //: The word on the Exit button's red sign, in capitals; a short word fits best.
    m_command[ExitButton]->setIcon(QIcon(ExitSign(tr("EXIT"), exitSign)));
    m_command[ExitButton]->setIconSize(exitSign);
    m_command[ExitButton]->setToolTip(tr("Exit"));
    m_command[HelpButton]->setIcon(QIcon(SvgPixmap(QStringLiteral(":/pictures/help.svg"), QSize(32, 32))));
    m_command[HelpButton]->setIconSize(QSize(32, 32));
    m_command[HelpButton]->setToolTip(tr("Help"));

    connect(m_command[LinkButton], &QAbstractButton::clicked, this, &FormTestCalendar::EstablishLink);
    connect(m_command[ExitButton], &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_command[HelpButton], &QAbstractButton::clicked, this, [] { ShowHelp(HelpContext); });

    // Keystrokes reach the window before its controls.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void FormTestCalendar::Form_Load()
{
    QPalette pal = palette();
    VbColor::setFixedBack(pal, QColor(192, 192, 192), VbColor::FixWindow);
    setPalette(pal);
    setAutoFillBackground(true);

    // A larger font than the design's: labels and fields grow to their texts.
    TextFit::GrowToFit(this);
    CenterForm(this, -2500, -500);
    const QRect frame = FormGeometry::frame(this);
    if (frame.left() < 0)
        FormGeometry::move(this, 50, frame.top());
    drawFrames();

    // Link, Exit, Help, then the date, status and message fields.
    setTabOrder(m_command[LinkButton], m_command[ExitButton]);
    setTabOrder(m_command[ExitButton], m_command[HelpButton]);
    setTabOrder(m_command[HelpButton], m_text[DateField]);
    setTabOrder(m_text[DateField], m_text[StatusField]);
    setTabOrder(m_text[StatusField], m_text[MessageField]);
    m_command[LinkButton]->setFocus();

    SetHelpContext(this, HelpContext);
    m_text[DateField]->setText(DateText::shortDate(Clock::today()));
}

void FormTestCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = FormGeometry::innerWidth(this) / 2;
    QRect link = FormGeometry::control(m_command[LinkButton]);
    QRect exit = FormGeometry::control(m_command[ExitButton]);
    QRect help = FormGeometry::control(m_command[HelpButton]);
    const int top = link.top();
    exit.moveTo(w - exit.width() / 2, top);
    link.moveTo(exit.left() - link.width() - ButtonGap, top);
    help.moveTo(exit.left() + exit.width() + ButtonGap, top);
    FormGeometry::setControl(m_command[ExitButton], exit);
    FormGeometry::setControl(m_command[LinkButton], link);
    FormGeometry::setControl(m_command[HelpButton], help);
    drawFrames();
}

void FormTestCalendar::drawFrames()
{
    // One frame per control where it stands now: frames kept from earlier
    // sizes would pile up and show where the buttons used to be.
    WindowDrawing::of(this)->clear();
    for (QLineEdit *field : m_text)
        Draw3DControlFrame(this, field, true, 0);
    for (SSCommand *button : m_command)
        Draw3DControlFrame(this, button, false, 0);
}

void FormTestCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(Qt::black, 0));
    // Above the buttons by the design's distance, wherever a larger font has moved them.
    const int y = m_command[LinkButton]->y() - Twips::toPixelsY(ButtonTop - LineTop);
    p.drawLine(0, y, width(), y);
}

void FormTestCalendar::setObjectWaitMs(int ms)
{
    m_dateLink.setObjectWaitMs(ms);
    m_statusLink.setObjectWaitMs(ms);
}

void FormTestCalendar::setMessage(const QString &text)
{
    m_text[MessageField]->setText(text);
    // A message longer than the field is read from its start ("Link Failed - ...").
    m_text[MessageField]->setCursorPosition(0);
}

void FormTestCalendar::configureLink(LinkClient &link, const QString &item)
{
    link.setMode(LinkClient::Mode::None);
    link.setTopic(LinkTopic);
    link.setItem(item);
}

LinkError FormTestCalendar::linkSteps()
{
    if (!m_linksConfigured) {
        configureLink(m_dateLink, LinkNames::DateItem);
        if (!m_dateLink.setMode(LinkClient::Mode::Manual))
            return m_dateLink.lastError();
        setMessage(tr("Link Date Field"));
        m_text[MessageField]->repaint();
        configureLink(m_statusLink, LinkNames::StatusItem);
        if (!m_statusLink.setMode(LinkClient::Mode::Automatic))
            return m_statusLink.lastError();
        setMessage(tr("Link Status Field"));
        m_linksConfigured = true;
    }
    if (!m_dateLink.request())
        return m_dateLink.lastError();
    if (!m_dateLink.setMode(LinkClient::Mode::Automatic))
        return m_dateLink.lastError();
    setMessage(tr("Link Established"));
    if (!m_dateLink.activate())
        return m_dateLink.lastError();
    takeDateFromCaption();
    return {};
}

void FormTestCalendar::takeDateFromCaption()
{
    // The calendar writes its date item first at its first date change; until
    // then its caption carries the date it shows. Exit finds a calendar it
    // started by that text, so the field must not stay empty.
    // Over when the field holds a date, or when the link gives no caption.
    auto settled = [this] {
        if (!m_text[DateField]->text().isEmpty())
            return true;
        const auto caption = m_dateLink.caption();
        if (!caption)
            return true;
        // Before its first display the caption is the program's title.
        if (DateText::parse(*caption))
            m_text[DateField]->setText(*caption);
        return !m_text[DateField]->text().isEmpty();
    };
    if (settled())
        return;
    // The caption is no item, so nothing announces it: it is read again on a
    // timer, and a date arriving through the link ends the wait as well.
    QEventLoop wait;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, &wait, [&] {
        if (settled())
            wait.quit();
    });
    connect(m_text[DateField], &QLineEdit::textChanged, &wait, &QEventLoop::quit);
    QTimer::singleShot(FirstDisplayWaitMs, &wait, &QEventLoop::quit);
    tick.start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void FormTestCalendar::EstablishLink()
{
    // A Link press while the link is being made waits for nothing: the one
    // under way answers it.
    if (m_establishing || m_closing)
        return;
    const QScopedValueRollback<bool> busy(m_establishing, true);
    setMessage(tr("Establish DDE Link"));
    bool calendarJustStarted = false;
    for (;;) {
        const LinkError error = linkSteps();
        // The waits hold keys and clicks back, and they would arrive after the link
        // as new presses: they run now, while the guard above ignores another Link.
        QCoreApplication::processEvents();
        if (!error.isError() || m_closing)
            return;
        if (calendarJustStarted) {
            linkFailed(error);
            return;
        }
        const QString program = Globals.AppPath + CalendarProgram;
        const bool answerable = error.number == LinkErrors::NoProgramAnswered
            || error.number == LinkErrors::NoConversationOpen;
        if (!answerable || !QFileInfo(program).isFile()) {
            couldNotStartCalendar(program, error);
            return;
        }
        setMessage(tr("Shell to %1").arg(program.toLower()));
        m_text[StatusField]->setText(QString());
        qint64 pid = 0;
        if (!QProcess::startDetached(program, {}, QString(), &pid)) {
            couldNotStartCalendar(program, error);
            return;
        }
        m_linksConfigured = false;
        waitForCalendar(pid);
        noteStartedCalendar(pid);
        calendarJustStarted = true;
    }
}

void FormTestCalendar::waitForCalendar(qint64 pid)
{
    // A program started here returns at once; the link can be made once it
    // owns its bus name (its window follows, and the link waits for that).
    QDBusConnection connection = QDBusConnection::sessionBus();
    QDBusConnectionInterface *bus = connection.interface();
    if (!bus)
        return;
    // Watching before asking, so that a name claimed in between still ends the wait.
    QDBusServiceWatcher watcher(LinkNames::Service, connection, QDBusServiceWatcher::WatchForRegistration);
    if (bus->isServiceRegistered(LinkNames::Service).value())
        return;
    QEventLoop wait;
    connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &wait, &QEventLoop::quit);
    QTimer::singleShot(m_startWaitMs, &wait, &QEventLoop::quit);
    // A calendar that ends at once (it found another one running) never claims
    // the name; a process started detached tells its end to nobody, so it is looked for.
    QTimer ended;
    ended.setInterval(20);
    connect(&ended, &QTimer::timeout, &wait, [&wait, pid] {
        if (hasEnded(pid))
            wait.quit();
    });
    ended.start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void FormTestCalendar::noteStartedCalendar(qint64 pid)
{
    // A program started here that found a calendar running has activated that
    // one and ended: the calendar on the bus is then one the user started, and
    // Exit must leave it. Only the started process owning the name makes it ours.
    m_calendarStarted = false;
    m_startedOwner.clear();
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus || pid <= 0 || qint64(bus->servicePid(LinkNames::Service).value()) != pid)
        return;
    m_calendarStarted = true;
    m_startedOwner = bus->serviceOwner(LinkNames::Service).value();
}

bool FormTestCalendar::startedCalendarRuns() const
{
    // The calendar this client started may have ended and another taken the name since.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    return m_calendarStarted && bus && bus->serviceOwner(LinkNames::Service).value() == m_startedOwner;
}

void FormTestCalendar::couldNotStartCalendar(const QString &program, const LinkError &error)
{
    MessageAsk::Tell(tr("Could Not Start Calendar, file: %1").arg(program),
                     MessageStyle::MB_ICONEXCLAMATION | MessageStyle::MB_OK, ErrorTitle(error));
}

void FormTestCalendar::linkFailed(const LinkError &error)
{
    setMessage(tr("Link Failed - %1").arg(error.text));
    QMessageBox box(QMessageBox::Warning, ErrorTitle(error), tr("Link Failed"), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("LinkFailed"));
    box.exec();
}

void FormTestCalendar::onStatusChanged(const QString &text)
{
    if (text.toLower().contains(QStringLiteral("terminated")))
        setMessage(tr("Link terminated at %1").arg(DateText::longTime(Clock::now())));
}

void FormTestCalendar::onStatusLinkClosed()
{
    // A calendar that ended without saying so (it was killed) has ended all the same.
    if (!m_text[StatusField]->text().toLower().contains(QStringLiteral("terminated")))
        setMessage(tr("Link terminated at %1").arg(DateText::longTime(Clock::now())));
}

bool FormTestCalendar::keyDown(QObject *watched, int keyCode, int shift)
{
    switch (keyCode) {
    case VirtualKey::F1:
        if (shift != ShiftState::None)
            return false;
        ShowHelp(HelpContext);
        return true;
    case VirtualKey::Escape:
        close();
        return true;
    case VirtualKey::Enter:
        if (watched != m_text[DateField])
            return false;
        EstablishLink();
        return true;
    default:
        return false;
    }
}

bool FormTestCalendar::enterRepeats(const QKeyEvent *key)
{
    // The X server repeats a held key as a release and a press at the same
    // moment, or as presses alone; Qt marks them only when both are read together.
    if (key->type() == QEvent::KeyRelease) {
        m_enterDown = false;
        m_enterReleasedAt = key->timestamp();
        return false;
    }
    const bool repeats = key->isAutoRepeat() || m_enterDown
        || (m_enterReleasedAt != 0 && key->timestamp() == m_enterReleasedAt);
    m_enterDown = true;
    return repeats;
}

bool FormTestCalendar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int keyCode = VirtualKeyFromQt(key->key(), key->modifiers());
        // Enter held down is one press: its repeats would link again and again.
        if (keyCode == VirtualKey::Enter && enterRepeats(key))
            return true;
        if (event->type() == QEvent::KeyRelease)
            return false;
        return keyDown(watched, keyCode, ShiftStateFromQt(key->modifiers()));
    }
    case QEvent::WindowDeactivate:
        // Its release goes to the window that has the focus now.
        m_enterDown = false;
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        for (int i = 0; i < 3; ++i) {
            if (watched != m_text[i])
                continue;
            const bool in = event->type() == QEvent::FocusIn;
            if (in && i == DateField) {
                // The field takes the focus its own way first (Tab would select
                // all of it); the edit look then puts the caret after the last character.
                static_cast<QObject *>(m_text[i])->event(event);
                SetEditLook(m_text[i], true);
                return true;
            }
            SetEditLook(m_text[i], in);
            // Only the date field keeps the focus. The field that lost it at
            // once never sees its focus, so no caret blinks on in it.
            if (in) {
                m_text[DateField]->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

void FormTestCalendar::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        m_closing = true;
        if (startedCalendarRuns())
            CloseCalendarWindow(m_text[DateField]->text());
        CloseHelp();
    }
    QWidget::closeEvent(event);
}

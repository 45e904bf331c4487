#include "dialogs/formselectdate.h"

#include "dialogs/selectdatelayout.h"
#include "dialogs/textfit.h"
#include "dialogs/windowhelpers.h"
#include "platform/datetime/datetext.h"
#include "platform/screen/beep.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "platform/widgets3d/vbcolor.h"
#include "help/helpcalls.h"
#include "state/programstate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMargins>

namespace {

constexpr int TextPanelHeight = 350;
constexpr int CommandPanelTop = 315;
constexpr int CommandPanelHeight = 480;
constexpr int TextMargin = 30;
constexpr int TextHeight = 285;
constexpr int ButtonHeight = 300;

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                    frame.bottom() - inside.bottom());
}

} // namespace

FormSelectDate::FormSelectDate(QWidget *calendar)
    : ModalDialog(calendar,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowCloseButtonHint)
    , m_calendar(calendar)
{
    setObjectName(QStringLiteral("FormSelectDate"));
    setWindowTitle(tr("Select a Date"));
    setModal(true);
    QPalette pal = palette();
    VbColor::setFixedBack(pal, VbColor::toColor(VbColor::LightGrey), VbColor::FixWindow);
    setPalette(pal);
    setAutoFillBackground(true);
    createControls();
    // A native window knows its frame, so the outer size comes out right where the platform tells it.
    create();
    Load();
}

FormSelectDate::~FormSelectDate() = default;

void FormSelectDate::createControls()
{
    m_panelForText = new SSPanel(this);
    m_panelForText->setObjectName(QStringLiteral("Panel3DForText"));
    m_panelForText->setBackColor(VbColor::toColor(VbColor::LightGrey));

    m_textDate = new QLineEdit(m_panelForText);
    m_textDate->setObjectName(QStringLiteral("TextDate"));
    // The field has no label of its own.
    m_textDate->setAccessibleName(tr("Date"));
    m_textDate->setFrame(false);
    m_textDate->setText(QStringLiteral("Text1"));
    SetEditLook(m_textDate, false);
    m_textDate->installEventFilter(this);

    m_panelForCommands = new SSPanel(this);
    m_panelForCommands->setObjectName(QStringLiteral("Panel3DForCommands"));
    m_panelForCommands->setBackColor(VbColor::toColor(VbColor::LightGrey));

    const QString captions[] = {tr("&OK"), tr("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        auto *button = new SSCommand(m_panelForCommands);
        button->setObjectName(QStringLiteral("Command3DForForm_%1").arg(i));
        button->setText(captions[i]);
        button->setFont3D(1);
        button->setAutoDefault(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { Command3DForFormClick(i); });
        m_buttons[i] = button;
    }
    installEventFilter(this);
}

void FormSelectDate::Load()
{
    m_startDate = Globals.CurrentDate.value_or(QDate());
    // Whatever ends the dialog other than OK (the program ending under it, say) changes nothing.
    Globals.PickedDate = Globals.CurrentDate;
    ApplyFont(this, Globals.ScreenFontName, 0);
    PlaceForm();
    LayoutButtons();
    setTabOrder(m_textDate, m_buttons[ButtonOK]);
    setTabOrder(m_buttons[ButtonOK], m_buttons[ButtonCancel]);
    m_textDate->setText(m_startDate.isValid() ? DateText::shortDate(m_startDate) : QString());
    // A larger font than the design's: the field and the buttons grow to their texts.
    TextFit::GrowToFit(this);
    m_textDate->setFocus();
    SetHelpContext(this, HelpContext);
}

void FormSelectDate::PlaceForm()
{
    // A window manager frames the dialog only once it is shown; till then its
    // frame is taken to be the calendar's.
    QMargins margins = frameMargins(this);
    if (margins.isNull())
        margins = frameMargins(m_calendar);
    // The calendar's outer width, and the client height of the two panels.
    const QSize inner(m_calendar->frameGeometry().width() - margins.left() - margins.right(),
                      Twips::toPixelsY(SelectDateLayout::InnerHeight));
    const QSize outer(inner.width() + margins.left() + margins.right(),
                      inner.height() + margins.top() + margins.bottom());
    const QPoint place = SelectDateLayout::Placement(FormGeometry::frame(m_calendar),
                                                     Twips::fromPixels(QRect(QPoint(0, 0), outer)).size(),
                                                     QSize(Twips::screenWidth(), Twips::screenHeight()));
    setFixedSize(inner);
    // Placed by its inside, so that the frame lands where the rule puts it
    // whether or not the frame is known yet.
    const QPoint frameAt(Twips::toPixelsX(place.x()), Twips::toPixelsY(place.y()));
    setGeometry(QRect(frameAt + QPoint(margins.left(), margins.top()), inner));
}

void FormSelectDate::LayoutButtons()
{
    const int inner = FormGeometry::innerWidth(this);
    // The panels run along the top and the bottom edge; the field fills its panel.
    FormGeometry::setControl(m_panelForText, QRect(0, 0, inner, TextPanelHeight));
    FormGeometry::setControl(m_textDate, QRect(TextMargin, TextMargin, inner - 2 * TextMargin, TextHeight));
    FormGeometry::setControl(m_panelForCommands, QRect(0, CommandPanelTop, inner, CommandPanelHeight));
    const SelectDateLayout::ButtonLefts lefts = SelectDateLayout::Buttons(inner);
    FormGeometry::setControl(m_buttons[ButtonOK],
                             QRect(lefts.ok, SelectDateLayout::ButtonTop, SelectDateLayout::ButtonWidth, ButtonHeight));
    FormGeometry::setControl(m_buttons[ButtonCancel],
                             QRect(lefts.cancel, SelectDateLayout::ButtonTop, SelectDateLayout::ButtonWidth,
                                   ButtonHeight));
}

void FormSelectDate::Command3DForFormClick(int index)
{
    if (index == ButtonOK)
        OK();
    else
        Cancel();
}

void FormSelectDate::OK()
{
    if (const std::optional<QDate> date = DateText::parse(m_textDate->text())) {
        Globals.PickedDate = *date;
        done(QDialog::Accepted);
        return;
    }
    Beep();
    m_textDate->setFocus();
    m_textDate->setSelection(0, int(m_textDate->text().size()));
}

void FormSelectDate::Cancel()
{
    // The date the dialog started from: a date poked into the calendar meanwhile
    // is not the user's choice.
    Globals.PickedDate = m_startDate.isValid() ? std::optional<QDate>(m_startDate) : std::nullopt;
    done(QDialog::Rejected);
}

void FormSelectDate::reject()
{
    Cancel();
}

bool FormSelectDate::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The dialog sees every key before its controls.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            ShowHelp(HelpContextOf(this));
            return true;
        }
        if (watched == m_textDate && isEnter(key)) {
            if (m_textDate->text().trimmed().isEmpty())
                Cancel();
            else
                OK();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == m_textDate) {
            SetEditLook(m_textDate, true);
            m_textDate->setSelection(0, int(m_textDate->text().size()));
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_textDate)
            SetEditLook(m_textDate, false);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowSelectDateForm(QWidget *calendar)
{
    FormSelectDate form(calendar);
    form.exec();
}

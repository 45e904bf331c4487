/*
 * Lays out and runs a modal message box described by the program-wide Message3DState, and writes
 * the chosen result back there. The constructor makes the controls at starting positions, then
 * Load fits them to the message, icon and captions. Positions and sizes are kept in twips and go
 * through FormGeometry; fonts and wrapped text are measured in pixels and converted. A click ends
 * in onButtonClicked, Esc and Alt+F4 in reject. F12 or a right click on the icon turns the same
 * controls into an About display, with what they held kept in m_saved until it closes.
 */
#include "dialogs/form3dmsgbox.h"

#include "dialogs/dialogaccessible.h"
#include "platform/datetime/clock.h"
#include "platform/screen/designfont.h"
#include "platform/screen/formgeometry.h"
#include "dialogs/message3dstate.h"
#include "dialogs/messageicons.h"
#include "dialogs/msgboxlayout.h"
#include "platform/screen/pointer.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/vbcolor.h"
#include "dialogs/windowdrawing.h"
#include "dialogs/windowhelpers.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

#include <cmath>

namespace {

// These are the keys of m_pictures. SizeMessageAndForm looks up any non-zero m_icon there without
// a check, so an icon index in use must be listed here.
constexpr int IconIndexes[] = {16, 32, 48, 64};
// These are twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so 150 is 10 pixels,
// 510 is 34 and 405 is 27.
constexpr int PictureLeft = 150;
constexpr int PictureTop = 150;
constexpr int PictureSize = 510;
constexpr int ButtonHeight = 405;
const QString AboutFontName = QStringLiteral("MS Sans Serif");

QFont designFont()
{
    QFont font;
    font.setPointSizeF(DesignPointSize(8.25));
    font.setBold(true);
    return font;
}

// Alignment codes are 1 for right and 2 for centred; 0 and anything else give left. The text
// starts at the top in each case.
Qt::Alignment labelQtAlignment(int alignment)
{
    const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

// Line breaks are kept as CR; the widgets break lines at LF.
QString displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QChar(13), QChar(10));
    return shown;
}

// Rounds up before converting, so that a fraction of a pixel never cuts text short: 100.2 pixels
// count as 101, which is 1515 twips at 15 to the pixel.
int twipsX(double pixels)
{
    return Twips::fromPixelsX(int(std::ceil(pixels)));
}

int twipsY(double pixels)
{
    return Twips::fromPixelsY(int(std::ceil(pixels)));
}

} // namespace

// Message3DState must be filled in before the box is constructed: the window flags are taken from
// it here, and Load reads the rest before the constructor returns.
Form3DMsgBox::Form3DMsgBox(QWidget *owner)
    : ModalDialog(owner, ModalDialog::flagsFor(ChooseButtonSet(Message3DState).cancelCapable))
{
    setObjectName(QStringLiteral("Form3DMsgBox"));
    setWindowTitle(QStringLiteral("Form1"));
    setModal(true);
    // The box's grey is fixed, so its text colour is too; a dark desktop palette
    // would otherwise put light text on it. Buttons keep the desktop's own pair.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VbColor::toColor(VbColor::LightGrey));
    pal.setColor(QPalette::WindowText, VbColor::toColor(VbColor::Black));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(designFont());
    InstallDialogAccessibility();
    createControls();
    // A native window knows its frame, so outer sizes come out right where the platform tells it.
    create();
    Load();
}

Form3DMsgBox::~Form3DMsgBox() = default;

// Makes the controls with starting captions and geometry, most of which Load replaces. Only button
// 0 is made here; CreateButtons copies it once its font and 3-D style are settled. The box is the
// parent of all of them and deletes them with itself.
void Form3DMsgBox::createControls()
{
    m_labelBox = new QLabel(this);
    m_labelBox->setObjectName(QStringLiteral("LabelBox"));
    m_labelBox->setTextFormat(Qt::PlainText);
    m_labelBox->setWordWrap(true);
    m_labelBox->setAutoFillBackground(true);
    m_labelBox->setFont(designFont());
    m_labelBox->setText(QStringLiteral("LabelBox"));
    setLabelAlignment(0);
    FormGeometry::setControl(m_labelBox, QRect(720, 480, 3000, 300));

    m_panel3DBox = new SSPanel(this);
    m_panel3DBox->setObjectName(QStringLiteral("Panel3DBox"));
    // The message in 3-D text is the box's text to a screen reader too.
    m_panel3DBox->setAccessibleRole(QAccessible::StaticText);
    m_panel3DBox->setBackColor(VbColor::toColor(VbColor::LightGrey));
    // The panel stands in for the label, so it wraps on the label's width and has no bevel.
    m_panel3DBox->setBevelOuter(SSPanel::None);
    m_panel3DBox->setTextMargin(0);
    m_panel3DBox->setFont(designFont());
    m_panel3DBox->setCaption(QStringLiteral("Panel3DBox"));
    m_panel3DBox->setFont3D(3);
    FormGeometry::setControl(m_panel3DBox, QRect(720, 120, 3000, 300));
    m_panel3DBox->hide();

    for (int index : IconIndexes) {
        auto *picture = new PictureBox(index, this);
        FormGeometry::setControl(picture, QRect(PictureLeft, PictureTop, PictureSize, PictureSize));
        picture->hide();
        connect(picture, &PictureBox::pressed, this, &Form3DMsgBox::onPicturePressed);
        m_pictures.insert(index, picture);
    }

    auto *first = new SSCommand(this);
    first->setObjectName(QStringLiteral("Command3DCommand_0"));
    first->setFont(designFont());
    first->setText(DefaultCaption::OK());
    first->setFont3D(2);
    first->setAutoDefault(true);
    first->setFocusPolicy(Qt::StrongFocus);
    FormGeometry::setControl(first, QRect(1440, 840, 855, ButtonHeight));
    // Key presses go to the focused button first, so the filter sits on the button to catch arrows
    // and letters before it does.
    first->installEventFilter(this);
    connect(first, &QPushButton::clicked, this, [this] { onButtonClicked(0); });
    m_buttons[0] = first;
    // The box filters itself as well, for keys that arrive while no button has the focus or that a
    // button passed on.
    installEventFilter(this);
}

// The order matters. Fonts come before the measuring that uses them, and the icon, title and
// buttons before the form, whose size depends on the icon's width and on the m_minWidth they
// raise. The buttons are placed last, against the inner size the window then has.
void Form3DMsgBox::Load()
{
    m_minWidth = 0;
    m_minHeight = 0;
    MousePointer::set(MousePointer::Default);
    ApplyMessageFonts();
    ApplyButtonFonts();
    ChooseIcon();
    SetCaptionAndTitleWidth();
    SizeButtonsToCaptions();
    SizeMessageAndForm();
    CreateButtons();
    // There are no system-modal windows here; every box is application-modal.
    setWindowModality(Qt::ApplicationModal);
    CenterForm(this, 0, 0);
    // Cleared before applyMinimumSize, which would otherwise lift the minimum as it does for the
    // About display.
    m_aboutMode = false;
    applyMinimumSize();
    DrawFrames();
    update();
}

void Form3DMsgBox::ApplyMessageFonts()
{
    // A zero or empty field in the record keeps what the control already has. Bold is the
    // exception, as it is set from the record each time.
    const Message3DRecord &s = Message3DState;
    if (s.MessageAlignment != 0)
        setLabelAlignment(s.MessageAlignment);
    for (QWidget *control : {static_cast<QWidget *>(m_labelBox), static_cast<QWidget *>(m_panel3DBox)}) {
        QFont font = control->font();
        if (s.MessageFontSize != 0)
            font.setPointSizeF(s.MessageFontSize);
        if (!s.MessageFontName.isEmpty())
            font.setFamily(s.MessageFontName);
        // The not is bitwise, so the flag is expected to be 0 or -1: ~0 is -1 and gives bold, ~-1
        // is 0 and gives plain. A flag of 1 would turn into -2 and still mean bold.
        font.setBold((~s.MessageNotBold) != 0);
        font.setItalic(s.MessageItalic != 0);
        control->setFont(font);
    }
    m_panel3DBox->setFont3D(s.Message3DStyle);
}

void Form3DMsgBox::ApplyButtonFonts()
{
    // Only button 0 is styled; the others take its font and 3-D style over in copyOfButton0. Flat
    // buttons win over any ButtonFont3D, and a ButtonFont3D of 0 falls back to style 2.
    const Message3DRecord &s = Message3DState;
    SSCommand *first = m_buttons[0];
    if (s.ButtonsFlat != 0)
        first->setFont3D(0);
    else
        first->setFont3D(s.ButtonFont3D != 0 ? s.ButtonFont3D : 2);
    QFont font = first->font();
    if (s.ButtonFontSize != 0)
        font.setPointSizeF(s.ButtonFontSize);
    if (!s.ButtonFontName.trimmed().isEmpty())
        font.setFamily(s.ButtonFontName);
    // Unlike the message's flag, 0 here leaves the font's weight as it was.
    if (s.ButtonNotBold != 0)
        font.setBold((~s.ButtonNotBold) != 0);
    if (s.ButtonNotItalic != 0)
        font.setItalic((~s.ButtonNotItalic) != 0);
    first->setFont(font);
}

void Form3DMsgBox::ChooseIcon()
{
    for (PictureBox *picture : std::as_const(m_pictures))
        picture->hide();
    // Kept beyond this method: the layout, PlaceIcon and the About display find the box's own
    // picture through it, and 0 means no icon.
    m_icon = IconIndexFor(Message3DState);
    if (PictureBox *picture = m_pictures.value(m_icon))
        picture->show();
}

void Form3DMsgBox::SetCaptionAndTitleWidth()
{
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    setWindowTitle(BoxCaption(Message3DState.TitleText, ApplicationTitle(), programName));
    // The title's room is judged from the width of a T in the box's font and the number of
    // characters, not measured. It can raise m_minWidth but not lower it.
    const int widthOfT = twipsX(QFontMetricsF(font()).horizontalAdvance(QLatin1Char('T')));
    const int titleWidth = MsgBoxLayout::TitleMinimumWidth(widthOfT, int(Message3DState.TitleText.size()));
    if (titleWidth > m_minWidth)
        m_minWidth = titleWidth;
}

// The design's button size, or what a larger font's captions need; the box is
// at least as wide as the buttons side by side with the layout's gaps.
void Form3DMsgBox::SizeButtonsToCaptions()
{
    const ButtonSet set = ChooseButtonSet(Message3DState);
    QSize needed;
    // Takes the largest width and the largest height over all captions, so the buttons share one
    // size: 60 x 16 and 48 x 18 pixels give 60 x 18. TextShowMnemonic leaves the & of a shortcut
    // out of the measure.
    for (int i = 0; i < set.count; ++i)
        needed = needed.expandedTo(m_buttons[0]->fontMetrics().size(Qt::TextShowMnemonic, set.captions[i]));
    m_buttonRoom = MsgBoxLayout::ButtonSize(QSize(twipsX(needed.width()), twipsY(needed.height())), ButtonHeight);
    // m_minWidth is an outer width, while the buttons need inner width, so the frame's share is
    // added. Buttons no wider than the standard ones do not raise the minimum here.
    const int frame = FormGeometry::frame(this).width() - FormGeometry::innerWidth(this);
    if (m_buttonRoom.width() > MsgBoxLayout::ButtonWidth)
        m_minWidth = std::max(m_minWidth, MsgBoxLayout::InnerWidthForButtons(set.count, m_buttonRoom.width()) + frame);
}

void Form3DMsgBox::SizeMessageAndForm()
{
    // Keeps resizeEvent from moving buttons or enforcing a minimum while the sizes below are half
    // worked out. It must be cleared again on the way out, or the box would stop answering
    // resizes.
    m_layoutBusy = true;
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (const QString &line : Message3DState.MessageText.split(QChar(13)))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Word wrapping leaves room for glyphs that reach past their advance; without it
    // the last word of the widest line would wrap.
    if (widest > 0)
        widest -= std::min(0.0, metrics.minRightBearing());
    // The widest line now includes any overhang: 200 pixels with a right bearing of -1.5 became
    // 201.5, which twipsX rounds up to 202.
    const int width = MsgBoxLayout::MessageWidth(twipsX(widest), Twips::screenWidth());
    const int lineHeight = twipsY(metrics.height());

    // The label keeps its width and grows downwards to the wrapped text.
    FormGeometry::setControl(m_labelBox, QRect(FormGeometry::control(m_labelBox).topLeft(), QSize(width, lineHeight)));
    setLabelCaption(Message3DState.MessageText);
    // heightForWidth works in pixels and needs the final text already in the label. The result is
    // held to at least one line, so an empty message still has a height.
    const int wrapped = m_labelBox->heightForWidth(Twips::toPixelsX(width));
    const int labelHeight = std::max(lineHeight, Twips::fromPixelsY(wrapped));
    const QSize label(width, labelHeight);

    const int iconWidth = m_icon != 0 ? FormGeometry::control(m_pictures.value(m_icon)).width() : 0;
    const QSize form = MsgBoxLayout::FormSize(iconWidth, label, m_buttonRoom.height(), m_minWidth);
    setOuterSize(form.width(), form.height());
    // The size the window really took, to the pixel, is the smallest it may become.
    m_minWidth = FormGeometry::frame(this).width();
    m_minHeight = FormGeometry::frame(this).height();

    // Positions come from the inner size the window really has, so they wait until after the
    // resize. The icon is then placed against the label, and the 3-D panel takes over the label's
    // rectangle, which is why both follow it.
    const QSize inner(FormGeometry::innerWidth(this), FormGeometry::innerHeight(this));
    FormGeometry::setControl(m_labelBox,
                             QRect(MsgBoxLayout::LabelPosition(inner, label, m_buttonRoom.height()), label));
    PlaceIcon();
    Apply3DText();
    m_layoutBusy = false;
}

void Form3DMsgBox::PlaceIcon()
{
    PictureBox *picture = m_pictures.value(m_icon);
    if (!picture)
        return;
    const QRect icon = FormGeometry::control(picture);
    // The picture's size and present left edge go into the calculation, so its starting position
    // still counts.
    const QPoint at = MsgBoxLayout::IconPosition(FormGeometry::control(m_labelBox), icon.size(), icon.left());
    FormGeometry::setControl(picture, QRect(at, icon.size()));
}

void Form3DMsgBox::Apply3DText()
{
    const int style = Message3DState.Message3DStyle;
    if (style == 0)
        return;
    const QString text = m_labelBox->text();
    m_panel3DBox->setCaption(text);
    // Read back from the panel, which may hold fewer characters than it was given. In that case
    // the user is warned and the plain label stays, showing the whole message.
    const int kept = int(m_panel3DBox->caption().size());
    if (kept < text.size()) {
        QMessageBox warning(QMessageBox::Warning, TooLongTitle(), TooLongText(int(text.size()), kept), QMessageBox::Ok,
                            parentWidget());
        warning.setObjectName(QStringLiteral("Message3DTooLong"));
        warning.exec();
        return;
    }
    FormGeometry::setControl(m_panel3DBox, FormGeometry::control(m_labelBox));
    // Label alignments 0, 1 and 2 become panel values 1, 4 and 7.
    m_panel3DBox->setAlignment(m_labelAlignment * 3 + 1);
    QFont font = m_panel3DBox->font();
    font.setFamily(m_labelBox->font().family());
    font.setPointSizeF(m_labelBox->font().pointSizeF());
    font.setBold(m_labelBox->font().bold());
    font.setItalic(m_labelBox->font().italic());
    m_panel3DBox->setFont(font);
    m_panel3DBox->setFont3D(style);
    // Hidden, not discarded: the label still holds the text and rectangle that DrawFrames and the
    // About display use.
    m_labelBox->hide();
    m_panel3DBox->show();
}

// Copies button 0 as it stands, so its font, style and size must be settled first. The index is
// captured by value, and so each button reports its own number to onButtonClicked.
SSCommand *Form3DMsgBox::copyOfButton0(int index)
{
    SSCommand *first = m_buttons[0];
    auto *copy = new SSCommand(this);
    copy->setObjectName(QStringLiteral("Command3DCommand_%1").arg(index));
    copy->setFont(first->font());
    copy->setFont3D(first->font3D());
    copy->setText(first->text());
    copy->setAutoDefault(true);
    copy->setFocusPolicy(first->focusPolicy());
    copy->setGeometry(first->geometry());
    copy->installEventFilter(this);
    connect(copy, &QPushButton::clicked, this, [this, index] { onButtonClicked(index); });
    return copy;
}

void Form3DMsgBox::CreateButtons()
{
    SSCommand *first = m_buttons[0];
    first->hide();
    // Button 0 gets its final size before the layout, because LayoutButtons reads the common
    // height from it.
    QRect rect = FormGeometry::control(first);
    rect.setSize(m_buttonRoom);
    FormGeometry::setControl(first, rect);
    m_buttonCount = 1;
    m_cancelCapable = false;

    const ButtonSet set = ChooseButtonSet(Message3DState);
    m_buttonCount = set.count;
    for (int i = 1; i < set.count; ++i)
        m_buttons[i] = copyOfButton0(i);
    LayoutButtons();
    for (int i = 0; i < set.count; ++i) {
        m_buttons[i]->setText(set.captions[i]);
        m_buttons[i]->show();
    }
    m_results = set.results;
    m_cancelCapable = set.cancelCapable;

    // Chains neighbours in the given order and focuses the first: an order of 1, 2, 0 links 1 to 2
    // and 2 to 0 and starts on button 1. A single button needs no link, and the loop then does
    // nothing.
    const auto order = ButtonTabOrder(set.count, Message3DState.FlagDefButton2, Message3DState.FlagDefButton3);
    for (int i = 0; i + 1 < set.count; ++i)
        setTabOrder(m_buttons[order[i]], m_buttons[order[i + 1]]);
    m_buttons[order[0]]->setFocus(Qt::TabFocusReason);
}

void Form3DMsgBox::LayoutButtons()
{
    // Works from the present inner size, so the same code serves the first layout and every later
    // resize.
    const QSize inner(FormGeometry::innerWidth(this), FormGeometry::innerHeight(this));
    const auto rects = MsgBoxLayout::ButtonRects(m_buttonCount, inner, FormGeometry::control(m_buttons[0]).height(),
                                                 m_buttonRoom.width());
    for (int i = 0; i < m_buttonCount; ++i) {
        if (m_buttons[i])
            FormGeometry::setControl(m_buttons[i], rects[i]);
    }
}

void Form3DMsgBox::DrawFrames()
{
    // The frames of the last layout go first, or they would stay beside the new ones after a
    // resize.
    WindowDrawing::of(this)->clear();
    Draw3DFormFrame(this, false, 8);
    Draw3DControlFrame(this, m_labelBox, true, 50);
}

// Gives null outside 0 to 2. A slot in range can be empty too when the box has fewer buttons, so
// callers check the result.
SSCommand *Form3DMsgBox::button(int index) const
{
    return index >= 0 && index < 3 ? m_buttons[index] : nullptr;
}

void Form3DMsgBox::setLabelAlignment(int alignment)
{
    // The plain code is kept beside the label's Qt alignment, because the 3-D panel and the About
    // display need it back.
    m_labelAlignment = alignment;
    m_labelBox->setAlignment(labelQtAlignment(alignment));
}

void Form3DMsgBox::setLabelCaption(const QString &text)
{
    m_labelBox->setText(displayText(text));
}

void Form3DMsgBox::setOuterSize(int width, int height)
{
    FormGeometry::resizeFrame(this, width, height);
}

void Form3DMsgBox::applyMinimumSize()
{
    // The window manager keeps the box at its laid-out size; the About display may be smaller.
    if (m_aboutMode) {
        setMinimumSize(0, 0);
        return;
    }
    // The stored minimum is the outer size in twips, while Qt's minimum leaves the frame out. At
    // 15 twips to the pixel, 3000 is 200 pixels, and with frame margins of 4 on each side the
    // minimum set is 192.
    setMinimumSize(
        QSize(Twips::toPixelsX(m_minWidth), Twips::toPixelsY(m_minHeight)).shrunkBy(FormGeometry::frameMargins(this)));
}

void Form3DMsgBox::ToggleAbout()
{
    if (m_aboutMode)
        LeaveAbout();
    else
        EnterAbout();
}

void Form3DMsgBox::EnterAbout()
{
    // Set before anything is resized: resizeEvent then leaves the About layout alone, and
    // applyMinimumSize lifts the minimum. All values are saved before the first control they
    // describe is changed.
    m_aboutMode = true;
    AboutSaved &s = m_saved;
    // isHidden asks for the panel's own state, so the answer holds even while the box itself is
    // not on screen.
    s.panelVisible = !m_panel3DBox->isHidden();
    if (s.panelVisible) {
        m_panel3DBox->hide();
        m_labelBox->show();
    }
    SSCommand *first = m_buttons[0];
    s.formCaption = windowTitle();
    s.labelCaption = m_labelBox->text();
    s.labelAlignment = m_labelAlignment;
    s.labelFont = m_labelBox->font();
    s.buttonCaption = first->text();
    s.buttonRect = FormGeometry::control(first);
    s.buttonFont = first->font();
    s.buttonFont3D = first->font3D();
    s.formRect = FormGeometry::frame(this);
    s.labelRect = FormGeometry::control(m_labelBox);
    if (PictureBox *icon = m_pictures.value(m_icon))
        s.iconPos = FormGeometry::control(icon).topLeft();
    s.focus = focusWidget();

    first->setText(DefaultCaption::OK());
    for (int i : {1, 2}) {
        if (m_buttons[i])
            m_buttons[i]->hide();
    }
    // Without lifting the minimum first, a box laid out larger than the About display could not
    // shrink to it.
    applyMinimumSize();
    setOuterSize(5340, 3320);
    CenterForm(this, 0, 0);
    FormGeometry::setControl(m_labelBox, QRect(997, 180, 3200, 1965));
    FormGeometry::setControl(first, QRect(1997, 2362, 1200, s.buttonRect.height()));
    if (PictureBox *icon = m_pictures.value(m_icon))
        icon->hide();
    // The box's own icon may be this same picture. It is therefore hidden first and shown here
    // afterwards, at the About position.
    PictureBox *information = m_pictures.value(MessageStyle::MB_ICONINFORMATION);
    FormGeometry::setControl(information, QRect(QPoint(150, 907), FormGeometry::control(information).size()));
    information->show();

    setLabelCaption(AboutText(Clock::today().year()));
    setLabelAlignment(2);
    QFont font(AboutFontName);
    font.setPointSizeF(9.5);
    font.setBold(true);
    font.setItalic(false);
    m_labelBox->setFont(font);
    // Where the font is stood in for by a larger one, it shrinks until the notice line shows.
    while (font.pointSizeF() > 6 && m_labelBox->heightForWidth(m_labelBox->width()) > m_labelBox->height()) {
        // Quarter-point steps from 9.5 reach the floor of 6 after at most 14 rounds, so the loop
        // ends even when the text still does not fit. The OK button then takes the size it ended
        // on.
        font.setPointSizeF(font.pointSizeF() - 0.25);
        m_labelBox->setFont(font);
    }
    first->setFont(font);
    first->setFont3D(2);
    setWindowTitle(AboutCaption());
    first->setFocus(Qt::OtherFocusReason);
    DrawFrames();
}

void Form3DMsgBox::LeaveAbout()
{
    const AboutSaved &s = m_saved;
    SSCommand *first = m_buttons[0];
    if (s.panelVisible) {
        m_labelBox->hide();
        m_panel3DBox->show();
    }
    setWindowTitle(s.formCaption);
    // The saved text already has its line breaks as LF, so it goes back without setLabelCaption.
    m_labelBox->setText(s.labelCaption);
    setLabelAlignment(s.labelAlignment);
    m_labelBox->setFont(s.labelFont);
    first->setText(s.buttonCaption);
    first->setFont(s.buttonFont);
    first->setFont3D(s.buttonFont3D);
    FormGeometry::setControl(first, s.buttonRect);
    for (int i : {1, 2}) {
        if (m_buttons[i])
            m_buttons[i]->show();
    }
    setOuterSize(s.formRect.width(), s.formRect.height());
    FormGeometry::move(this, s.formRect.left(), s.formRect.top());
    FormGeometry::setControl(m_labelBox, s.labelRect);
    PictureBox *information = m_pictures.value(MessageStyle::MB_ICONINFORMATION);
    // Hidden before the box's own icon is restored; if both are the same picture, it comes back at
    // its saved position.
    information->hide();
    if (PictureBox *icon = m_pictures.value(m_icon)) {
        FormGeometry::setControl(icon, QRect(s.iconPos, FormGeometry::control(icon).size()));
        icon->show();
    }
    if (s.focus)
        s.focus->setFocus(Qt::OtherFocusReason);
    DrawFrames();
    // Cleared only once the old geometry is back, so that the resizing above does not set off a
    // new layout. The minimum follows, as it depends on this flag.
    m_aboutMode = false;
    applyMinimumSize();
}

void Form3DMsgBox::onButtonClicked(int index)
{
    // In the About display OK only leads back to the message; no result is stored and the box
    // stays open.
    if (m_aboutMode) {
        if (index == 0)
            LeaveAbout();
        return;
    }
    // Stored before done, so the result is in place when the caller goes on.
    Message3DState.Result = m_results[index];
    done(QDialog::Accepted);
}

void Form3DMsgBox::onPicturePressed(int, Qt::MouseButton button)
{
    // Any mouse button on the picture leaves the About display, but only the right one opens it.
    if (m_aboutMode)
        LeaveAbout();
    else if (button == Qt::RightButton)
        EnterAbout();
}

void Form3DMsgBox::reject()
{
    // Esc, Alt+F4 and the Close command; only a box with a Cancel button gives way.
    if (!m_cancelCapable)
        return;
    // No button was clicked on this path, so the result is set here and not taken from m_results.
    Message3DState.Result = MessageStyle::IDCANCEL;
    ModalDialog::done(QDialog::Rejected);
}

bool Form3DMsgBox::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true uses the key up; on false the watched button or the box handles it in its
    // usual way.
    if (event->type() == QEvent::KeyPress && (watched == this || qobject_cast<SSCommand *>(watched)))
        return handleKey(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

bool Form3DMsgBox::handleKey(QKeyEvent *event)
{
    // The keypad bit is dropped and the rest compared whole, so F4 closes with Alt alone and not
    // with Ctrl+Alt.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Arrows walk the tab order that CreateButtons set up, like Tab and Shift+Tab.
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return true;
    case Qt::Key_F1:
        return true;
    case Qt::Key_F12:
        ToggleAbout();
        return true;
    case Qt::Key_F4:
        if (modifiers == Qt::AltModifier) {
            reject();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        reject();
        return true;
    // The focused button presses itself on these.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    // A key that carries text is used up here; one without, such as Shift alone, is passed on.
    default:
        // Typing never reaches the buttons.
        return !event->text().isEmpty();
    }
}

void Form3DMsgBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The About display has its own layout, and m_inResize stops the setOuterSize below from
    // starting this handler again inside itself.
    if (m_layoutBusy || m_aboutMode || m_inResize)
        return;
    m_inResize = true;
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Each side is raised on its own: with a minimum of 3000 x 1800, a frame of 2700 x 2000
        // becomes 3000 x 2000. A minimised, maximised or full-screen window keeps the size it was
        // given.
        const QRect frame = FormGeometry::frame(this);
        if (frame.width() < m_minWidth || frame.height() < m_minHeight)
            setOuterSize(std::max(frame.width(), m_minWidth), std::max(frame.height(), m_minHeight));
    }
    // Follows the correction, so buttons and frames are set against the final size.
    LayoutButtons();
    DrawFrames();
    m_inResize = false;
}

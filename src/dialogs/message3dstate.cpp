/*
 * Holds the record that describes the current message, and the rules that turn a style word, raw
 * text and custom captions into what a message box shows. ShowMessage3D decodes the style into the
 * shared record and stores the normalized text there before it makes the box. Button set and icon
 * are chosen from the decoded flags, so decoding has to come first. Those choices read the record
 * they are given, not the shared one.
 */
#include "dialogs/message3dstate.h"

#include <QCoreApplication>

#include <utility>

Message3DRecord Message3DState;

void ResetMessage3DState()
{
    // Drops everything at once, custom captions and Result included, whereas decoding a style
    // clears the flags alone.
    Message3DState = Message3DRecord{};
}

void DecodeMessageStyle(Message3DRecord &s, int style)
{
    const auto has = [style](int value) { return (style & value) == value; };

    // The record outlives a message, so flags left from the previous one would otherwise mix with
    // the new ones.
    s.FlagOK = s.FlagOKCancel = s.FlagAbortRetryIgnore = s.FlagYesNoCancel = s.FlagYesNo = s.FlagRetryCancel = false;
    s.FlagStop = s.FlagQuestion = s.FlagExclamation = s.FlagInformation = false;
    s.FlagDefButton1 = s.FlagDefButton2 = s.FlagDefButton3 = false;
    s.FlagApplModal = s.FlagSystemModal = false;

    using namespace MessageStyle;
    // MB_OK is 0 and matches every style, so FlagOK stays true only if no later button test clears
    // it.
    if (has(MB_OK))
        s.FlagOK = true;
    if (has(MB_OKCANCEL)) {
        s.FlagOK = false;
        s.FlagOKCancel = true;
    }
    if (has(MB_ABORTRETRYIGNORE)) {
        s.FlagOK = false;
        s.FlagAbortRetryIgnore = true;
    }
    // Style 3 is 1 + 2, so the OK/Cancel and Abort/Retry/Ignore tests have matched as well. Left
    // set, FlagOKCancel would win in ChooseButtonSet.
    if (has(MB_YESNOCANCEL)) {
        s.FlagOK = s.FlagOKCancel = s.FlagAbortRetryIgnore = false;
        s.FlagYesNoCancel = true;
    }
    if (has(MB_YESNO)) {
        s.FlagOK = false;
        s.FlagYesNo = true;
    }
    // Style 5 is 4 + 1: Yes/No and OK/Cancel matched first and are taken back here. FlagOK is
    // already false.
    if (has(MB_RETRYCANCEL)) {
        s.FlagOKCancel = s.FlagYesNo = false;
        s.FlagRetryCancel = true;
    }

    if (has(MB_ICONSTOP))
        s.FlagStop = true;
    if (has(MB_ICONQUESTION))
        s.FlagQuestion = true;
    // 48 is 16 + 32, so the stop and question tests have both matched; this test must follow them.
    if (has(MB_ICONEXCLAMATION)) {
        s.FlagStop = s.FlagQuestion = false;
        s.FlagExclamation = true;
    }
    if (has(MB_ICONINFORMATION))
        s.FlagInformation = true;

    if (has(MB_DEFBUTTON1))
        s.FlagDefButton1 = true;
    if (has(MB_DEFBUTTON2)) {
        s.FlagDefButton1 = false;
        s.FlagDefButton2 = true;
    }
    if (has(MB_DEFBUTTON3)) {
        s.FlagDefButton1 = false;
        s.FlagDefButton3 = true;
    }

    if (has(MB_APPLMODAL))
        s.FlagApplModal = true;
    if (has(MB_SYSTEMMODAL))
        s.FlagSystemModal = true;
}

void DecodeMessageStyle(int style)
{
    DecodeMessageStyle(Message3DState, style);
}

// Reduces CR LF, LF CR and a lone LF to a single CR. Lone LFs are changed first, then the pairs
// are folded; text without breaks comes back as it is.
QString NormalizeLineBreaks(const QString &text)
{
    const QChar cr(13);
    const QChar lf(10);
    if (!text.contains(cr) && !text.contains(lf))
        return text;

    QString out = text;
    bool afterCr = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // With no LF from here on, the rest needs no change.
        if (out.indexOf(lf, i) < 0)
            break;
        const QChar c = out.at(i);
        if (c == cr) {
            afterCr = true;
        } else if (c == lf) {
            // An LF that opens an LF CR pair is left for the pair pass below, so
            // that LF CR counts as one break, as CR LF does.
            const bool opensPair = i + 1 < out.size() && out.at(i + 1) == cr;
            if (!afterCr && !opensPair)
                out[i] = cr;
        } else {
            afterCr = false;
        }
    }
    const QString lfCr = QStringLiteral("\n\r");
    const QString crLf = QStringLiteral("\r\n");
    // Folding LF CR first keeps the count right for repeated CR LF: CR LF CR LF becomes CR CR LF
    // here, and CR CR in the next loop, still two breaks. Each replacement shortens the text, so
    // both loops end.
    for (qsizetype at = out.indexOf(lfCr); at >= 0; at = out.indexOf(lfCr))
        out.replace(at, 2, cr);
    for (qsizetype at = out.indexOf(crLf); at >= 0; at = out.indexOf(crLf))
        out.replace(at, 2, cr);
    return out;
}

// A caption of blanks alone counts as not set; any other is used untrimmed.
QString ButtonCaption(const QString &custom, const QString &fallback)
{
    return custom.trimmed().isEmpty() ? fallback : custom;
}

ButtonSet ChooseButtonSet(const Message3DRecord &s)
{
    using namespace MessageStyle;
    const QString ok = ButtonCaption(s.CaptionOK, DefaultCaption::OK());
    const QString cancel = ButtonCaption(s.CaptionCancel, DefaultCaption::Cancel());
    const QString abort = ButtonCaption(s.CaptionAbort, DefaultCaption::Abort());
    const QString retry = ButtonCaption(s.CaptionRetry, DefaultCaption::Retry());
    const QString ignore = ButtonCaption(s.CaptionIgnore, DefaultCaption::Ignore());
    const QString yes = ButtonCaption(s.CaptionYes, DefaultCaption::Yes());
    const QString no = ButtonCaption(s.CaptionNo, DefaultCaption::No());

    ButtonSet set;
    // The first true flag wins, so the order matters if several are set. The closing bool is true
    // just for the sets that contain IDCANCEL.
    if (s.FlagOK)
        set = {1, {ok, {}, {}}, {IDOK, 0, 0}, false};
    else if (s.FlagOKCancel)
        set = {2, {ok, cancel, {}}, {IDOK, IDCANCEL, 0}, true};
    else if (s.FlagYesNo)
        set = {2, {yes, no, {}}, {IDYES, IDNO, 0}, false};
    else if (s.FlagRetryCancel)
        set = {2, {retry, cancel, {}}, {IDRETRY, IDCANCEL, 0}, true};
    else if (s.FlagAbortRetryIgnore)
        set = {3, {abort, retry, ignore}, {IDABORT, IDRETRY, IDIGNORE}, false};
    else if (s.FlagYesNoCancel)
        set = {3, {yes, no, cancel}, {IDYES, IDNO, IDCANCEL}, true};
    else
        // Nothing decoded: one button without a result, as an untouched form would show.
        set = {1, {ok, {}, {}}, {0, 0, 0}, false};
    return set;
}

// Returns the button indexes in tab order, the default button first. A default that the count
// doesn't provide for, such as the third of two, leaves 0, 1, 2.
std::array<int, 3> ButtonTabOrder(int count, bool defButton2, bool defButton3)
{
    std::array<int, 3> order{0, 1, 2};
    // Giving a control tab index 0 puts it first and shifts the others back.
    const auto toFront = [&order](int button) {
        // The search has no end check: button must be 0, 1 or 2.
        int at = 0;
        while (order[at] != button)
            ++at;
        for (; at > 0; --at)
            std::swap(order[at], order[at - 1]);
    };
    if (count == 2 && defButton2) {
        toFront(1);
    } else if (count == 3) {
        if (defButton2) {
            // 0,1,2 becomes 2,0,1 and then 1,2,0, so tabbing goes on from the second button and
            // wraps round.
            toFront(2);
            toFront(1);
        } else if (defButton3) {
            // The steps give 1,0,2, then 0,1,2, then 2,0,1.
            toFront(1);
            toFront(0);
            toFront(2);
        }
    }
    return order;
}

int IconIndexFor(const Message3DRecord &s)
{
    using namespace MessageStyle;
    // A system modal message gets no stop icon; it ends at 0 unless another icon flag is set.
    if (s.FlagStop && !s.FlagSystemModal)
        return MB_ICONSTOP;
    if (s.FlagQuestion)
        return MB_ICONQUESTION;
    if (s.FlagExclamation)
        return MB_ICONEXCLAMATION;
    if (s.FlagInformation)
        return MB_ICONINFORMATION;
    return 0;
}

namespace {
QString applicationTitle;
} // namespace

QString ApplicationTitle()
{
    return applicationTitle;
}

void SetApplicationTitle(const QString &title)
{
    applicationTitle = title;
}

// The applicationTitle parameter hides the stored title of the same name, so callers must pass
// that title in.
QString BoxCaption(const QString &title, const QString &applicationTitle, const QString &programName)
{
    if (!title.isEmpty())
        return title;
    if (!applicationTitle.isEmpty())
        return applicationTitle;
    return programName;
}

QString TooLongTitle()
{
    return QCoreApplication::translate("Message3D", "Can't display entire Message - Will use a non-3D Font");
}

// Each arg call fills the lowest marker left, so the calls must stay in this order, though a
// translation may move the markers.
QString TooLongText(int length, int kept)
{
    //: %1 the message's length, %2 the characters over the limit, %3 the characters kept.
    return QCoreApplication::translate("Message3D",
                                       "The %1 character Message is too long to display using a 3D Font by %2 "
                                       "characters, and would be truncated by %3 characters.  This a ThreeD.Vbx "
                                       "SSPanel restriction.")
        .arg(length)
        .arg(length - kept)
        .arg(kept);
}

namespace DefaultCaption {
// The captions are functions so that the translation is looked up at each call, not once at
// program start.
QString OK()
{
    return QCoreApplication::translate("Message3D", "&OK");
}
QString Cancel()
{
    return QCoreApplication::translate("Message3D", "&Cancel");
}
QString Abort()
{
    return QCoreApplication::translate("Message3D", "&Abort");
}
QString Retry()
{
    return QCoreApplication::translate("Message3D", "&Retry");
}
QString Ignore()
{
    return QCoreApplication::translate("Message3D", "&Ignore");
}
QString Yes()
{
    return QCoreApplication::translate("Message3D", "&Yes");
}
QString No()
{
    return QCoreApplication::translate("Message3D", "&No");
}
} // namespace DefaultCaption

QString AboutCaption()
{
    return QCoreApplication::translate("About", "%1, Version %2, %3")
        .arg(QStringLiteral("Corvelle"), QStringLiteral("2.03"), QCoreApplication::translate("About", "June 1994"));
}

QString AboutText(int year)
{
    // CR is the break that NormalizeLineBreaks produces too.
    const QString br(QChar(13));
    const char *const contact[] = {"Corvelle 3-D Message Box", "Orvan Facilities Software", "14 Harbour Row",
                                   "Orvan Bay"};
    QString text = br;
    for (const char *line : contact)
        text += QString::fromLatin1(line) + br;
    text += QCoreApplication::translate("About", "Telephone %1").arg(QStringLiteral("555-0142")) + br;
    text += QStringLiteral("support@orvan.example") + br;
    text += br;
    // The year is padded to four digits: 94 would give 0094.
    text += QCoreApplication::translate("About", "Copyright %1")
                .arg(QString::number(year).rightJustified(4, QLatin1Char('0')));
    return text;
}

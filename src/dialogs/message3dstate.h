#pragma once

#include <QString>

#include <array>

// Style words and result codes of the standard message box; callers of the
// 3-D message box pass and receive exactly these.
namespace MessageStyle {
constexpr int MB_OK = 0;
constexpr int MB_OKCANCEL = 1;
constexpr int MB_ABORTRETRYIGNORE = 2;
constexpr int MB_YESNOCANCEL = 3;
constexpr int MB_YESNO = 4;
constexpr int MB_RETRYCANCEL = 5;
constexpr int MB_ICONSTOP = 16;
constexpr int MB_ICONQUESTION = 32;
constexpr int MB_ICONEXCLAMATION = 48;
constexpr int MB_ICONINFORMATION = 64;
constexpr int MB_DEFBUTTON1 = 0;
constexpr int MB_DEFBUTTON2 = 256;
constexpr int MB_DEFBUTTON3 = 512;
constexpr int MB_APPLMODAL = 0;
constexpr int MB_SYSTEMMODAL = 4096;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
} // namespace MessageStyle

// The buttons' captions in the user's language.
namespace DefaultCaption {
[[nodiscard]] QString OK();
[[nodiscard]] QString Cancel();
[[nodiscard]] QString Abort();
[[nodiscard]] QString Retry();
[[nodiscard]] QString Ignore();
[[nodiscard]] QString Yes();
[[nodiscard]] QString No();
} // namespace DefaultCaption

// The request of one message box and the answer to it. Callers may set the
// appearance fields beforehand; each call sets the flags and texts; the box
// writes Result, which is never reset before a call.
struct Message3DRecord
{
    bool FlagOK = false;
    bool FlagOKCancel = false;
    bool FlagAbortRetryIgnore = false;
    bool FlagYesNoCancel = false;
    bool FlagYesNo = false;
    bool FlagRetryCancel = false;
    bool FlagStop = false;
    bool FlagQuestion = false;
    bool FlagExclamation = false;
    bool FlagInformation = false;
    bool FlagDefButton1 = false;
    bool FlagDefButton2 = false;
    bool FlagDefButton3 = false;
    bool FlagApplModal = false;
    bool FlagSystemModal = false;

    QString MessageText;
    QString TitleText;
    int Result = 0;

    QString CaptionOK;
    QString CaptionCancel;
    QString CaptionAbort;
    QString CaptionRetry;
    QString CaptionIgnore;
    QString CaptionYes;
    QString CaptionNo;

    int MessageAlignment = 0; // 0 left, 1 right, 2 centre
    QString MessageFontName;
    double MessageFontSize = 0;
    int MessageNotBold = 0;
    int MessageItalic = 0;
    int Message3DStyle = 0;

    QString ButtonFontName;
    double ButtonFontSize = 0;
    int ButtonNotBold = 0;
    int ButtonNotItalic = 0;
    int ButtonFont3D = 0;
    int ButtonsFlat = 0;
};

extern Message3DRecord Message3DState;

// Back to the zero defaults (for tests and a fresh start).
void ResetMessage3DState();

// Sets the fifteen flags of the record from a style word. The tests overlap on
// purpose: style 6 leaves both Abort/Retry/Ignore and Yes/No set.
void DecodeMessageStyle(Message3DRecord &state, int style);
void DecodeMessageStyle(int style);

// Every line break (LF, CR LF, LF CR, CR LF LF) becomes one CR; LF LF stays two breaks.
[[nodiscard]] QString NormalizeLineBreaks(const QString &text);

// The buttons a decoded request asks for, with their captions and result codes.
struct ButtonSet
{
    int count = 1;
    std::array<QString, 3> captions;
    std::array<int, 3> results{};
    bool cancelCapable = false;
};

[[nodiscard]] ButtonSet ChooseButtonSet(const Message3DRecord &state);

// The caller's caption unless it is empty or blank.
[[nodiscard]] QString ButtonCaption(const QString &custom, const QString &fallback);

// Button indexes in tab order; the first one has the focus when the box opens.
[[nodiscard]] std::array<int, 3> ButtonTabOrder(int count, bool defButton2, bool defButton3);

// 16, 32, 48 or 64 for the icon the request shows, 0 for none. A system-modal box shows no stop icon.
[[nodiscard]] int IconIndexFor(const Message3DRecord &state);

// The title of the program as a whole ("Orvan Calendar"), which boxes without a
// title of their own show. Kept apart from the application name, which is the
// window class the desktop matches against the program's desktop entry.
[[nodiscard]] QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

// The title, else the application's title, else the program's name.
[[nodiscard]] QString BoxCaption(const QString &title, const QString &applicationTitle, const QString &programName);

// The warning shown when the 3-D panel keeps only `kept` of `length` characters.
[[nodiscard]] QString TooLongTitle();
[[nodiscard]] QString TooLongText(int length, int kept);

// The hidden About display of the box.
[[nodiscard]] QString AboutCaption();
[[nodiscard]] QString AboutText(int year);

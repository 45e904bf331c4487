/*
 * Checks the rules behind the message box without opening a window: style number to flags, flags
 * to buttons and icon, line breaks, tab order, title and fixed wordings. In the style cases
 * DecodeMessageStyle must run first, because it fills the Message3DRecord that ChooseButtonSet and
 * IconIndexFor then read; a decoding error can therefore show up again in the buttons or the icon.
 * Style and line break cases are rows of expected results, so a new case is a new row. The tab
 * order, title and text functions take plain values and are compared directly.
 */
#include "dialogs/message3dstate.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString flagNames(const Message3DRecord &s)
{
    QStringList names;
    // The order of this table is the order of the names in the result, so the expected strings
    // must follow it: buttons, icon, default button, modality. Style 32 + 4 + 256 gives "YesNo
    // Question Def2 Appl", although the question part comes first in the sum.
    const std::pair<bool, const char *> flags[] = {
        {s.FlagOK, "OK"},
        {s.FlagOKCancel, "OKCancel"},
        {s.FlagAbortRetryIgnore, "AbortRetryIgnore"},
        {s.FlagYesNoCancel, "YesNoCancel"},
        {s.FlagYesNo, "YesNo"},
        {s.FlagRetryCancel, "RetryCancel"},
        {s.FlagStop, "Stop"},
        {s.FlagQuestion, "Question"},
        {s.FlagExclamation, "Exclamation"},
        {s.FlagInformation, "Information"},
        {s.FlagDefButton1, "Def1"},
        {s.FlagDefButton2, "Def2"},
        {s.FlagDefButton3, "Def3"},
        {s.FlagApplModal, "Appl"},
        {s.FlagSystemModal, "System"},
    };
    for (const auto &[set, name] : flags) {
        if (set)
            names << QString::fromLatin1(name);
    }
    return names.join(QLatin1Char(' '));
}

struct StyleCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits or underscores.
    const char *name;
    int style;
    const char *flags;
    const char *captions; // the buttons shown, in order
    bool cancelCapable;
    // 0 stands for no icon; otherwise it is the icon's own part of the style, such as 48.
    int icon;
};

class DecodeStyle : public testing::TestWithParam<StyleCase>
{};

} // namespace

TEST_P(DecodeStyle, SetsFlagsAndChoosesButtons)
{
    const StyleCase &c = GetParam();
    Message3DRecord state;
    state.FlagInformation = true; // left over from an earlier call; cleared by every decode
    DecodeMessageStyle(state, c.style);
    EXPECT_EQ(flagNames(state), QString::fromLatin1(c.flags));

    // One set is chosen even where two button flags are on. Style 6 is 4 + 2 and sets YesNo and
    // AbortRetryIgnore, yet Yes and No are shown; style 7 sets YesNoCancel and RetryCancel, and
    // Retry and Cancel are shown.
    const ButtonSet set = ChooseButtonSet(state);
    QStringList shown;
    // Entries from count onwards belong to no button, so they are left out of the comparison.
    for (int i = 0; i < set.count; ++i)
        shown << set.captions[i];
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QString::fromLatin1(c.captions));
    EXPECT_EQ(set.cancelCapable, c.cancelCapable);
    // The icon does not simply mirror the icon flags. Style 80 is 64 + 16 and sets both Stop and
    // Information, but the result is 16. Style 4096 + 16 sets Stop as well, but on a system modal
    // box the result is 0.
    EXPECT_EQ(IconIndexFor(state), c.icon);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Styles, DecodeStyle, testing::Values(
    StyleCase{"Ok",                 0,           "OK Def1 Appl",                             "&OK",                 false, 0},
    StyleCase{"OkCancel",           1,           "OKCancel Def1 Appl",                       "&OK &Cancel",         true,  0},
    StyleCase{"AbortRetryIgnore",   2,           "AbortRetryIgnore Def1 Appl",               "&Abort &Retry &Ignore", false, 0},
    StyleCase{"YesNoCancel",        3,           "YesNoCancel Def1 Appl",                    "&Yes &No &Cancel",    true,  0},
    StyleCase{"YesNo",              4,           "YesNo Def1 Appl",                          "&Yes &No",            false, 0},
    StyleCase{"RetryCancel",        5,           "RetryCancel Def1 Appl",                    "&Retry &Cancel",      true,  0},
    StyleCase{"SixShowsYesNo",      6,           "AbortRetryIgnore YesNo Def1 Appl",         "&Yes &No",            false, 0},
    StyleCase{"SevenShowsRetry",    7,           "YesNoCancel RetryCancel Def1 Appl",        "&Retry &Cancel",      true,  0},
    StyleCase{"Stop",               16,          "OK Stop Def1 Appl",                        "&OK",                 false, 16},
    StyleCase{"Question",           32,          "OK Question Def1 Appl",                    "&OK",                 false, 32},
    StyleCase{"Exclamation",        48,          "OK Exclamation Def1 Appl",                 "&OK",                 false, 48},
    StyleCase{"Information",        64,          "OK Information Def1 Appl",                 "&OK",                 false, 64},
    StyleCase{"StopAndInformation", 80,          "OK Stop Information Def1 Appl",            "&OK",                 false, 16},
    StyleCase{"DefButton2",         256,         "OK Def2 Appl",                             "&OK",                 false, 0},
    StyleCase{"DefButton3",         512,         "OK Def3 Appl",                             "&OK",                 false, 0},
    StyleCase{"SystemModalStop",    4096 + 16,   "OK Stop Def1 Appl System",                 "&OK",                 false, 0},
    StyleCase{"QuestionYesNoDef2",  32 + 4 + 256, "YesNo Question Def2 Appl",                "&Yes &No",            false, 32},
    StyleCase{"YesNoCancelDef3",    48 + 3 + 512, "YesNoCancel Exclamation Def3 Appl",       "&Yes &No &Cancel",    true,  48}),
    [](const testing::TestParamInfo<StyleCase> &info) { return std::string(info.param.name); });
// clang-format on

struct BreakCase
{
    const char *name;
    const char *text;
    const char *expected;
};

class LineBreaks : public testing::TestWithParam<BreakCase>
{};

// The cases fix how neighbouring breaks are grouped. CR LF and LF CR each count as one break, so
// CR LF CR LF gives two CRs. A further LF straight after CR LF is absorbed and gives one CR in
// all, while two bare LFs stay two breaks.
TEST_P(LineBreaks, BecomeOneCrEach)
{
    EXPECT_EQ(NormalizeLineBreaks(QString::fromLatin1(GetParam().text)), QString::fromLatin1(GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, LineBreaks, testing::Values(
    BreakCase{"None",          "one line",          "one line"},
    BreakCase{"Empty",         "",                  ""},
    BreakCase{"LfOnly",        "a\nb\nc",           "a\rb\rc"},
    BreakCase{"CrLf",          "a\r\nb\r\nc",       "a\rb\rc"},
    BreakCase{"LfCr",          "a\n\rb\n\rc",       "a\rb\rc"},
    BreakCase{"CrOnly",        "a\rb",              "a\rb"},
    BreakCase{"CrLfLf",        "a\r\n\nb",          "a\rb"},
    BreakCase{"LfLf",          "a\n\nb",            "a\r\rb"},
    BreakCase{"CrLfCrLf",      "a\r\n\r\nb",        "a\r\rb"},
    BreakCase{"TrailingLf",    "a\n",               "a\r"},
    BreakCase{"LeadingCrLf",   "\r\na",             "\ra"}),
    [](const testing::TestParamInfo<BreakCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(ButtonCaptions, BlankOrEmptyFallsBackToTheDefault)
{
    Message3DRecord state;
    DecodeMessageStyle(state, MessageStyle::MB_YESNOCANCEL);
    // The captions are set after the decode, so nothing it does to the record can replace them.
    // Blanks and a null string must both give way to the default of their own button.
    state.CaptionYes = QStringLiteral("   ");
    state.CaptionNo = QStringLiteral("&Later");
    state.CaptionCancel = QString();
    const ButtonSet set = ChooseButtonSet(state);
    EXPECT_EQ(set.captions[0], QStringLiteral("&Yes"));
    EXPECT_EQ(set.captions[1], QStringLiteral("&Later"));
    EXPECT_EQ(set.captions[2], QStringLiteral("&Cancel"));
    // A result belongs to the button's place and not to its caption: the button renamed "&Later"
    // still returns IDNO.
    EXPECT_EQ(set.results[0], MessageStyle::IDYES);
    EXPECT_EQ(set.results[1], MessageStyle::IDNO);
    EXPECT_EQ(set.results[2], MessageStyle::IDCANCEL);
}

// The arguments are the number of buttons and the bits for the second and third default button.
// The result lists button indices in tab order, starting at the default and wrapping round: {1, 2,
// 0} goes from the second button to the third and then to the first.
TEST(ButtonTabOrder, DefaultButtonComesFirst)
{
    using Order = std::array<int, 3>;
    EXPECT_EQ(ButtonTabOrder(1, true, false), (Order{0, 1, 2}));
    EXPECT_EQ(ButtonTabOrder(2, false, false), (Order{0, 1, 2}));
    EXPECT_EQ(ButtonTabOrder(2, true, false), (Order{1, 0, 2}));
    // A default bit for a button that is not shown leaves the order unchanged, as for one button
    // above. All three entries are filled even when fewer buttons exist.
    EXPECT_EQ(ButtonTabOrder(2, false, true), (Order{0, 1, 2}));
    EXPECT_EQ(ButtonTabOrder(3, true, false), (Order{1, 2, 0}));
    EXPECT_EQ(ButtonTabOrder(3, false, true), (Order{2, 0, 1}));
    // With both bits the second button wins, as the flags are tested in that order.
    EXPECT_EQ(ButtonTabOrder(3, true, true), (Order{1, 2, 0}));
}

// The first three calls empty one more source each time, so each fallback is reached in turn.
TEST(BoxCaption, FallsBackToApplicationTitleThenProgramName)
{
    EXPECT_EQ(BoxCaption("Delete", "Orvan Calendar", "OrvClndr"), QStringLiteral("Delete"));
    EXPECT_EQ(BoxCaption("", "Orvan Calendar", "OrvClndr"), QStringLiteral("Orvan Calendar"));
    EXPECT_EQ(BoxCaption("", "", "OrvClndr"), QStringLiteral("OrvClndr"));
    // A title of blanks is a title.
    EXPECT_EQ(BoxCaption(" ", "Orvan Calendar", "OrvClndr"), QStringLiteral(" "));
}

TEST(TooLongWarning, CountsTheCharactersInDecimal)
{
    // The function works out the excess itself: 300 - 255 = 45.
    EXPECT_EQ(TooLongText(300, 255),
              QStringLiteral("The 300 character Message is too long to display using a 3D Font by 45 characters, "
                             "and would be truncated by 255 characters.  This a ThreeD.Vbx SSPanel restriction."));
}

TEST(AboutDisplay, NamesTheComponentAndTheYear)
{
    EXPECT_EQ(AboutCaption(), QStringLiteral("Corvelle, Version 2.03, June 1994"));
    // The text is one string with CR (13) between its lines. Nine lines therefore mean eight CRs,
    // and the empty first line means that the text begins with one.
    const QStringList lines = AboutText(1994).split(QChar(13));
    // Ends the test on a wrong count, because lines[7] below needs at least eight lines.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines.first().isEmpty());
    EXPECT_TRUE(lines[7].isEmpty());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" 1994")));
}

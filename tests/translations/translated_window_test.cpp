// The calendar window in German and French: its own texts translated, every
// status text a linked program reads byte for byte the English one.
#include "calendar/navigationfixture.h"

#include "calendar/controls/skipimage.h"
#include "settings/filelocations.h"
#include "support/translators.h"

#include <QMenu>
#include <QSet>

namespace {

struct LanguageCase
{
    const char *name;
    const char *locale;
    const char *today;
    const char *headings;
};

const LanguageCase Languages[] = {
    {"German", "de_DE", "&Heute\tT", "SoMoDiMiDoFrSa"},
    {"French", "fr_FR", "Au&jourd'hui\tT", "DiLuMaMeJeVeSa"},
};

class TranslatedWindow : public NavigationTest, public testing::WithParamInterface<LanguageCase>
{
protected:
    void SetUp() override
    {
        const QLocale locale(QString::fromLatin1(GetParam().locale));
        QLocale::setDefault(locale);
        // The catalogues beside the built programs, where the programs find them.
        const QString bin = QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR")) + QLatin1Char('/');
        // The catalogue installed last answers first, so each case gets its own language.
        ASSERT_TRUE(InstallTranslators(LocateProgramFiles(bin).translationDirectory, locale));
        NavigationTest::SetUp();
    }

    void TearDown() override
    {
        NavigationTest::TearDown();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
};

// Within one menu no two items share an accelerator, or the key would pick the wrong one.
void expectDistinctAccelerators(QMenu *menu)
{
    QSet<QChar> seen;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        const int amp = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << "no accelerator in " << text.toStdString();
        const QChar key = text.at(amp + 1).toLower();
        EXPECT_FALSE(seen.contains(key)) << text.toStdString() << " in " << menu->objectName().toStdString();
        seen.insert(key);
        if (action->menu())
            expectDistinctAccelerators(action->menu());
    }
}

TEST_P(TranslatedWindow, OwnTextsTranslatedStatusTextsEnglish)
{
    EXPECT_EQ(menu()->item(CalendarMenu::ItemToday)->text(), QString::fromUtf8(GetParam().today));
    QString headings;
    for (int i = 1; i <= 7; ++i)
        headings += window->dayName(i)->text();
    EXPECT_EQ(headings, QString::fromLatin1(GetParam().headings));
    expectDistinctAccelerators(menu()->menu());

    QTest::keyClick(window.get(), Qt::Key_PageUp);
    QTest::mouseClick(window->dayBox(10), Qt::LeftButton);
    QTest::mousePress(window->skipForwardMonth(), Qt::LeftButton);
    QTest::mouseRelease(window->skipForwardMonth(), Qt::LeftButton);
    QTest::mousePress(window->skipBackYear(), Qt::LeftButton);
    QTest::mouseRelease(window->skipBackYear(), Qt::LeftButton);
    menu()->previousItem(3)->trigger();
    QStringList statuses;
    for (const QString &write : writes) {
        if (write.startsWith(status(QString())))
            statuses << write;
    }
    EXPECT_EQ(statuses,
              (QStringList{status(QStringLiteral("Date Changed by Key or Menu")),
                           status(QStringLiteral("Date Changed by Mouse Click")),
                           status(QStringLiteral("Next Month Button Clicked")),
                           status(QStringLiteral("Prior Year Button Clicked")),
                           status(QStringLiteral("Date Changed by Key or Menu"))}));
}

INSTANTIATE_TEST_SUITE_P(Translations, TranslatedWindow, testing::ValuesIn(Languages),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
